#include "process_token.h"

#include "registry_seams.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace winshim {

namespace {

constexpr std::size_t kTokenPageSize = 4096;

// This process's token, 0 until it is made, alone in a page that a forked
// child finds zeroed (MADV_WIPEONFORK). Zero-initialised, it lies in .bss
// past the file's data, which the loader maps anonymous; each copy of the
// stand-ins (the program's, a module's) has its own, fresh as it is loaded.
struct alignas(kTokenPageSize) TokenPage {
    std::atomic<std::uint32_t> token;
    unsigned char rest[kTokenPageSize - sizeof(std::atomic<std::uint32_t>)];
};
static_assert(sizeof(TokenPage) == kTokenPageSize);
constinit TokenPage g_tokenPage{};

// The last token made, in the memory a child is forked with: a child's is
// made after it, so it differs from every ancestor's (until 2^30 tokens
// have been made along one line of forks, when they start again at 1).
constinit std::atomic<std::uint32_t> g_lastToken{0};

// Marks the token's page to be zeroed in a forked child, before any token
// is written to it.
void adviseTokenPage() noexcept {
    if (::getpagesize() == static_cast<int>(kTokenPageSize) &&
        ::madvise(&g_tokenPage, sizeof g_tokenPage, MADV_WIPEONFORK) == 0) {
        return;
    }
    // Refused (before Linux 4.14, or pages of another size): a child is
    // forked with its parent's token, so it takes a lock that a thread of
    // its parent held for one of its own threads' and waits for it. A lock
    // is never held by two threads of one process, but a child forked while
    // its parent's thread held one waits for it: a write 10 s, then it
    // fails; any other call for good.
}

std::uint32_t makeToken() noexcept {
    adviseTokenPage();
    registry::seams::beforeMakingProcessToken();
    std::uint32_t last = g_lastToken.load(std::memory_order_relaxed);
    std::uint32_t made = 0;
    do {
        made = last == kLargestProcessToken ? 1 : last + 1;
    } while (!g_lastToken.compare_exchange_weak(last, made, std::memory_order_relaxed));
    // Threads that make it at once agree on the first one claimed; noted as
    // the last before it is claimed, so a child forked from here on makes
    // another.
    std::uint32_t claimed = 0;
    if (g_tokenPage.token.compare_exchange_strong(claimed, made, std::memory_order_release,
                                                  std::memory_order_acquire)) {
        return made;
    }
    return claimed;
}

}  // namespace

std::uint32_t processToken() noexcept {
    const std::uint32_t token = g_tokenPage.token.load(std::memory_order_acquire);
    return token != 0 ? token : makeToken();
}

}  // namespace winshim
