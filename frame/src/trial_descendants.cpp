#include "trial_descendants.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <string>

#include "posix/file_descriptor.h"

namespace dtmframe::trial {

namespace {

// A file of /proc, read at once; nullopt when it cannot be read (its
// process or thread ended meanwhile, say).
std::optional<std::string> procFile(const std::filesystem::path& path)
{
    const posixio::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return text;
        text.append(buffer, std::size_t(got));
    }
}

// From the kernel's lists of each thread's children.
std::optional<std::vector<pid_t>> listedChildren()
{
    std::vector<pid_t> found;
    std::error_code error;
    for (std::filesystem::directory_iterator task(taskFolder(), error), end; !error && task != end; task.increment(error)) {
        const std::optional<std::string> list = procFile(task->path() / "children");
        if (!list) return std::nullopt;
        std::istringstream pids(*list);
        for (pid_t pid = 0; pids >> pid;) found.push_back(pid);
    }
    if (error) return std::nullopt;
    return found;
}

// The parent in a process's /proc/PID/stat, "PID (NAME) STATE PARENT ...",
// whose name may hold any character; nullopt when it is gone.
std::optional<pid_t> parentOf(const std::filesystem::path& process)
{
    const std::string stat = procFile(process / "stat").value_or("");
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 4 > stat.size()) return std::nullopt;
    const char* parent = stat.data() + nameEnd + 4;  // past ") S "
    pid_t pid = 0;
    if (std::from_chars(parent, stat.data() + stat.size(), pid).ec != std::errc()) return std::nullopt;
    return pid;
}

// From the parent of each process in /proc.
std::optional<std::vector<pid_t>> childrenByParent()
{
    const pid_t self = ::getpid();
    std::vector<pid_t> found;
    std::error_code error;
    for (std::filesystem::directory_iterator process("/proc", error), last; !error && process != last; process.increment(error)) {
        const std::string name = process->path().filename().string();
        pid_t pid = 0;
        const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (failed != std::errc() || end != name.data() + name.size()) continue;
        if (parentOf(process->path()) == self) found.push_back(pid);
    }
    if (error) return std::nullopt;
    return found;
}

}  // namespace

std::optional<std::vector<pid_t>> children()
{
    if (std::optional<std::vector<pid_t>> listed = listedChildren()) return listed;
    return childrenByParent();
}

int endDescendants()
{
    for (;;) {
        const std::optional<std::vector<pid_t>> left = children();
        if (!left) return ENOENT;
        for (const pid_t child : *left) ::kill(child, SIGKILL);
        // Waits only where every child was killed: one that came since is
        // seen at the next round.
        const pid_t reaped = ::waitpid(-1, nullptr, left->empty() ? WNOHANG : 0);
        if (reaped < 0 && errno == ECHILD) return 0;
        if (reaped < 0 && errno != EINTR) return errno;
    }
}

}  // namespace dtmframe::trial
