#include "descendants.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "processes/child_code.h"

// Every function here but children() makes the kernel's calls alone and
// allocates nothing: the trial program calls them where its worker may
// have left it nothing to spare.
namespace dtmframe::trial {

namespace {

constexpr const char* kProc = "/proc";

// A path built in place: no allocation.
class PathText {
public:
    explicit PathText(const char* start) { add(start); }
    PathText& add(const char* text)
    {
        for (; *text && m_length + 1 < sizeof m_text; ++text) m_text[m_length++] = *text;
        m_text[m_length] = '\0';
        return *this;
    }
    const char* get() const { return m_text; }

private:
    char m_text[512] = {};
    std::size_t m_length = 0;
};

// A number in text from at, digits alone up to the first that is not one;
// -1 where there is none.
long long numberAt(const char* text, std::size_t length, std::size_t& at)
{
    if (at >= length || text[at] < '0' || text[at] > '9') return -1;
    long long value = 0;
    for (; at < length && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (value > (1LL << 40)) return -1;
        value = value * 10 + (text[at] - '0');
    }
    return value;
}

int openPath(const char* path, int flags) { return int(::syscall(SYS_openat, AT_FDCWD, path, flags | O_CLOEXEC)); }
void closeFile(int file) { ::syscall(SYS_close, file); }

// A file of /proc read at once into buffer, at most its size; -1 when it
// cannot be read (its process or thread ended meanwhile, say).
ssize_t readFile(const char* path, char* buffer, std::size_t size)
{
    const int file = openPath(path, O_RDONLY);
    if (file < 0) return -1;
    std::size_t got = 0;
    while (got < size) {
        const long read = ::syscall(SYS_read, file, buffer + got, size - got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            closeFile(file);
            return -1;
        }
        if (read == 0) break;
        got += std::size_t(read);
    }
    closeFile(file);
    return ssize_t(got);
}

// The entries of the folder at path, each name given to each (false stops);
// false when it cannot be read.
template <typename Each>
bool eachEntry(const char* path, Each each)
{
    const int folder = openPath(path, O_RDONLY | O_DIRECTORY);
    if (folder < 0) return false;
    alignas(8) char entries[4096];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            closeFile(folder);
            return got == 0;
        }
        for (long at = 0; at < got;) {
            dirent64 entry;
            std::memcpy(&entry, entries + at, offsetof(dirent64, d_name));
            const char* name = entries + at + offsetof(dirent64, d_name);
            at += entry.d_reclen;
            if (name[0] == '.') continue;
            if (!each(name)) {
                closeFile(folder);
                return true;
            }
        }
    }
}

// Adds the number to the list while there is room.
void add(pid_t pid, pid_t* list, std::size_t room, std::size_t& count)
{
    if (count < room) list[count] = pid;
    ++count;
}

// From the kernel's lists of each thread's children; false when one cannot
// be read.
bool listedChildren(pid_t* list, std::size_t room, std::size_t& count)
{
    bool whole = true;
    const bool read = eachEntry(taskFolder(), [&](const char* task) {
        char text[4096];
        const ssize_t got = readFile(PathText(taskFolder()).add("/").add(task).add("/children").get(), text, sizeof text);
        if (got < 0) return whole = false;
        // A list longer than the buffer: the numbers read whole, the rest
        // at the next round.
        for (std::size_t at = 0; at < std::size_t(got); ++at) {
            const long long pid = numberAt(text, std::size_t(got), at);
            if (pid > 0 && at < std::size_t(got)) add(pid_t(pid), list, room, count);
        }
        return true;
    });
    return read && whole;
}

// The parent that /proc/NAME/stat names: "PID (NAME) STATE PARENT ...",
// whose name may hold any character, ends at the last parenthesis; -1 where
// it cannot be read.
long long parentOf(const char* name)
{
    char stat[1024];
    const ssize_t got = readFile(PathText(kProc).add("/").add(name).add("/stat").get(), stat, sizeof stat);
    if (got <= 0) return -1;
    const std::size_t length = std::size_t(got);
    std::size_t at = length;
    while (at > 0 && stat[at - 1] != ')') --at;
    if (at == 0 || at + 3 > length) return -1;
    at += 3;  // past ") S "
    return numberAt(stat, length, at);
}

// The process number a /proc entry names, or -1 for another entry.
long long processNumber(const char* name)
{
    std::size_t at = 0;
    const long long pid = numberAt(name, std::strlen(name), at);
    return pid > 0 && name[at] == '\0' ? pid : -1;
}

// From the parent of each process in /proc.
bool childrenByParent(pid_t* list, std::size_t room, std::size_t& count)
{
    const pid_t self = pid_t(::syscall(SYS_getpid));
    return eachEntry(kProc, [&](const char* name) {
        const long long pid = processNumber(name);
        if (pid > 0 && parentOf(name) == self) add(pid_t(pid), list, room, count);
        return true;
    });
}

// The children this process killed and has not reaped yet, by number (a
// child's until it is reaped here), so that how a reaped one ended tells
// whether that kill ended it. Past its room kills are not told apart: a
// child that ends by SIGKILL counts as killed here then.
class Signalled {
public:
    void add(pid_t pid)
    {
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_pids[i] == pid) return;
        if (m_count < kRoom) m_pids[m_count++] = pid;
        else m_full = true;
    }
    // Whether the child reaped now was killed here; it is let go.
    bool take(pid_t pid)
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_pids[i] != pid) continue;
            m_pids[i] = m_pids[--m_count];
            return true;
        }
        return m_full;
    }

private:
    static constexpr std::size_t kRoom = 256;
    pid_t m_pids[kRoom] = {};
    std::size_t m_count = 0;
    bool m_full = false;
};

}  // namespace

bool ownProc()
{
    constexpr long kProcMagic = 0x9fa0;  // PROC_SUPER_MAGIC
    struct statfs system {};
    if (::syscall(SYS_statfs, kProc, &system) != 0 || long(system.f_type) != kProcMagic) return false;
    const long long self = ::syscall(SYS_getpid);
    char link[32];
    const long linked = ::syscall(SYS_readlinkat, AT_FDCWD, "/proc/self", link, sizeof link);
    if (linked <= 0 || std::size_t(linked) >= sizeof link) return false;
    std::size_t at = 0;
    if (numberAt(link, std::size_t(linked), at) != self || at != std::size_t(linked)) return false;
    // "NSpid:\tOUTER\t...\tOWN": its own number alone where /proc is this
    // namespace's.
    char status[4096];
    const ssize_t got = readFile("/proc/self/status", status, sizeof status);
    constexpr char kField[] = "\nNSpid:";
    for (std::size_t line = 0; got > 0 && line + sizeof kField - 1 < std::size_t(got); ++line) {
        if (std::memcmp(status + line, kField, sizeof kField - 1) != 0) continue;
        std::size_t next = line + sizeof kField - 1;
        while (next < std::size_t(got) && (status[next] == '\t' || status[next] == ' ')) ++next;
        const long long pid = numberAt(status, std::size_t(got), next);
        return pid == self && next < std::size_t(got) && status[next] == '\n';
    }
    return false;
}

long listChildren(pid_t* list, std::size_t room)
{
    if (!ownProc()) return -1;
    std::size_t count = 0;
    if (listedChildren(list, room, count)) return long(count);
    count = 0;
    if (childrenByParent(list, room, count)) return long(count);
    return -1;
}

std::optional<std::vector<pid_t>> children()
{
    std::vector<pid_t> found(64);
    for (;;) {
        const long count = listChildren(found.data(), found.size());
        if (count < 0) return std::nullopt;
        if (std::size_t(count) <= found.size()) {
            found.resize(std::size_t(count));
            return found;
        }
        found.resize(std::size_t(count) * 2);
    }
}

EndedDescendants endDescendants(std::int64_t endBy, pid_t spared)
{
    // SIGCHLD blocked, to wait for a child's end within the bound.
    const std::uint64_t childEnded = std::uint64_t(1) << (SIGCHLD - 1);
    std::uint64_t before = 0;
    ::syscall(SYS_rt_sigprocmask, SIG_BLOCK, &childEnded, &before, sizeof childEnded);
    Signalled signalled;
    bool stayed = false;
    const auto ended = [&](int answer) {
        ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &before, nullptr, sizeof before);
        return EndedDescendants{answer, stayed};
    };
    // A child reaped was left running where the kill of this process ended it.
    const auto reaped = [&](const siginfo_t& end) {
        if (signalled.take(end.si_pid) && end.si_code == CLD_KILLED && end.si_status == SIGKILL) stayed = true;
    };
    for (;;) {
        // Each child that has ended, whatever signal it ends with; once
        // none is left, every descendant has ended. Where one is spared,
        // the others are reaped by their numbers below.
        bool any = false;
        while (spared == 0) {
            siginfo_t info{};
            if (::syscall(SYS_waitid, P_ALL, 0, &info, WEXITED | WNOHANG | __WALL, nullptr) != 0) {
                if (errno == EINTR) continue;
                return ended(errno == ECHILD ? 0 : errno);
            }
            if (info.si_pid == 0) break;
            reaped(info);
            any = true;
        }
        if (any) continue;
        // Those left are reaped where they have ended, else killed by
        // their numbers, which are theirs until they are reaped here.
        pid_t left[256];
        const long count = listChildren(left, sizeof left / sizeof *left);
        if (count < 0) return ended(ENOENT);
        // Those past the list's room count as running.
        long running = std::max<long>(count - long(sizeof left / sizeof *left), 0);
        for (long i = 0; i < count && std::size_t(i) < sizeof left / sizeof *left; ++i) {
            if (left[i] == spared) continue;
            siginfo_t end{};
            if (::syscall(SYS_waitid, P_PID, left[i], &end, WEXITED | WNOHANG | __WALL, nullptr) != 0) continue;
            if (end.si_pid == left[i]) {
                reaped(end);
                continue;
            }
            ++running;
            if (::syscall(SYS_kill, left[i], SIGKILL) == 0) signalled.add(left[i]);
        }
        if (spared != 0 && running == 0) return ended(0);
        // One that came since it was listed is seen at the next round.
        const std::int64_t now = child::monotonicNow();
        if (now >= endBy) return ended(ETIMEDOUT);
        const std::int64_t wait = running == 0 ? 1'000'000 : std::min<std::int64_t>(endBy - now, 100'000'000);
        const timespec time{time_t(wait / 1'000'000'000), long(wait % 1'000'000'000)};
        ::syscall(SYS_rt_sigtimedwait, &childEnded, nullptr, &time, sizeof childEnded);
    }
}

}  // namespace dtmframe::trial
