#include "process_token.h"

#include "registry_seams.h"

#include <atomic>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace winshim {

namespace {

// The last token made, in the memory a child is forked with: a child's is
// made after it, so it differs from every ancestor's (until 2^30 tokens
// have been made along one line of forks, when they start again at 1).
constinit std::atomic<std::uint32_t> g_lastToken{0};

std::uint32_t nextToken() noexcept {
    std::uint32_t last = g_lastToken.load(std::memory_order_relaxed);
    std::uint32_t made = 0;
    do {
        made = last == kLargestProcessToken ? 1 : last + 1;
    } while (!g_lastToken.compare_exchange_weak(last, made, std::memory_order_relaxed));
    return made;
}

// This process's token, 0 until it is made, alone in a page of the
// system's size that a forked child finds zeroed (MADV_WIPEONFORK). The
// page is mapped and advised as this copy of the stand-ins is loaded,
// before any token is written in it, and unmapped as it is unloaded; a call
// that comes before (a constructor of another file run first) makes it,
// and of threads that make it at once the first to publish its page wins
// (the others unmap theirs; a child forked meanwhile makes its own, the
// page its parent's thread was making left unused there).
struct TokenPage {
    std::atomic<std::uint32_t> token{0};
};

// The page's address, or one of these.
constexpr std::uintptr_t kUnmade = 0;
constexpr std::uintptr_t kNoPage = 1;  // refused (before Linux 4.14), no memory, or unloaded
constinit std::atomic<std::uintptr_t> g_page{kUnmade};

// Where there is no page: the number of the process that made the token
// (high half) and the token (low half), 0 until one is made, in the memory
// a child is forked with. A process that finds another number there is a
// child of the one that made it, and makes its own: a take costs the
// getpid system call then. A process on the number of the ancestor whose
// token it was forked with, when none between them made one, cannot be
// told from it, and waits for the locks that ancestor's threads held: a
// pid namespace's first process (pid 1) forked, through a child, from
// another's, or one that took over an ended ancestor's number.
constinit std::atomic<std::uint64_t> g_numbered{0};

std::uintptr_t makePage() noexcept {
    const auto size = static_cast<std::size_t>(::getpagesize());
    void* const mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::uintptr_t made = kNoPage;
    if (mapped != MAP_FAILED) {
        if (::madvise(mapped, size, MADV_WIPEONFORK) == 0) {
            made = reinterpret_cast<std::uintptr_t>(new (mapped) TokenPage);
        } else {
            ::munmap(mapped, size);
        }
    }
    std::uintptr_t found = kUnmade;
    if (g_page.compare_exchange_strong(found, made, std::memory_order_acq_rel)) return made;
    if (made != kNoPage) ::munmap(mapped, size);
    return found;
}

[[gnu::constructor(101)]] void loadTokenPage() {
    if (g_page.load(std::memory_order_acquire) == kUnmade) makePage();
}

// The token made with the page is kept by number from here on, so that a
// call made after (a destructor of another file run later) finds it.
[[gnu::destructor(101)]] void unloadTokenPage() {
    const std::uintptr_t page = g_page.load(std::memory_order_acquire);
    if (page == kUnmade || page == kNoPage) return;
    const std::uint32_t token = reinterpret_cast<TokenPage*>(page)->token.load(std::memory_order_acquire);
    if (token != 0) g_numbered.store(std::uint64_t(std::uint32_t(::getpid())) << 32 | token, std::memory_order_release);
    g_page.store(kNoPage, std::memory_order_release);
    ::munmap(reinterpret_cast<void*>(page), static_cast<std::size_t>(::getpagesize()));
}

std::uint32_t tokenInPage(TokenPage& page) noexcept {
    const std::uint32_t token = page.token.load(std::memory_order_acquire);
    if (token != 0) return token;
    registry::seams::beforeMakingProcessToken();
    // Threads that make it at once agree on the first one claimed; noted as
    // the last before it is claimed, so a child forked from here on makes
    // another.
    const std::uint32_t made = nextToken();
    std::uint32_t claimed = 0;
    if (page.token.compare_exchange_strong(claimed, made, std::memory_order_release, std::memory_order_acquire)) {
        return made;
    }
    return claimed;
}

std::uint32_t tokenByNumber() noexcept {
    const std::uint64_t number = std::uint32_t(::getpid());
    std::uint64_t seen = g_numbered.load(std::memory_order_acquire);
    while (seen >> 32 != number || std::uint32_t(seen) == 0) {
        // Of threads that make it at once, the first to claim it wins.
        registry::seams::beforeMakingProcessToken();
        const std::uint64_t made = number << 32 | nextToken();
        if (g_numbered.compare_exchange_strong(seen, made, std::memory_order_acq_rel, std::memory_order_acquire)) {
            return std::uint32_t(made);
        }
    }
    return std::uint32_t(seen);
}

}  // namespace

std::uint32_t processToken() noexcept {
    std::uintptr_t page = g_page.load(std::memory_order_acquire);
    if (page == kUnmade) page = makePage();
    return page == kNoPage ? tokenByNumber() : tokenInPage(*reinterpret_cast<TokenPage*>(page));
}

}  // namespace winshim
