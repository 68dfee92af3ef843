// Waits of a test for its children and their pipes, each bounded: one that
// runs past the bound fails the test, naming what it waited for, instead of
// leaving the test to hang until CTest's limit names nothing.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// How long a test waits for a child of its own, or for its threads to get
// somewhere: a bound for a hang, far past what the busiest machine takes.
inline constexpr std::chrono::seconds kHangBound{240};

// Whether descriptor became readable (or its other end closed) within
// kHangBound; a failure of the test naming what was waited for when not.
inline bool readableInTime(int descriptor, const std::string& what)
{
    pollfd ready{descriptor, POLLIN, 0};
    int polled = 0;
    do {
        polled = poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kHangBound).count()));
    } while (polled < 0 && errno == EINTR);
    if (polled == 0) ADD_FAILURE() << "waited " << kHangBound.count() << " s for " << what;
    return polled > 0;
}

// Reads one byte from descriptor within kHangBound: false, with a failure
// of the test naming what, when none comes (the writer ended, or hangs).
inline bool readByte(int descriptor, const std::string& what)
{
    if (!readableInTime(descriptor, what)) return false;
    char byte = 0;
    if (read(descriptor, &byte, 1) == 1) return true;
    ADD_FAILURE() << "no byte came for " << what << ": its writer ended";
    return false;
}

// Waits for the child pid to end, kHangBound at most, and reaps it: its
// status, or -1 with a failure of the test naming what when it hangs (it
// is killed then).
inline int waitForChild(pid_t pid, const std::string& what)
{
    const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (descriptor >= 0) {
        const bool ended = readableInTime(descriptor, what);
        if (!ended) syscall(SYS_pidfd_send_signal, descriptor, SIGKILL, nullptr, 0);
        close(descriptor);
        int status = 0;
        waitpid(pid, &status, 0);
        return ended ? status : -1;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? status : -1;
}

// The exit code of a child's status, or -1 when it did not exit normally.
inline int exitCode(int status) { return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Ends the test program, naming what it waited for, when the scope it
// guards (threads of the test joined, say) has not ended within
// kHangBound: a wait that cannot be given a bound of its own.
class HangGuard {
public:
    explicit HangGuard(std::string what)
        : m_what(std::move(what)), m_watch([this] {
              std::unique_lock hold(m_mutex);
              if (m_ended.wait_for(hold, kHangBound, [this] { return m_done; })) return;
              std::fprintf(stderr, "waited %lld s for %s, which hangs: the test program ends\n",
                           static_cast<long long>(kHangBound.count()), m_what.c_str());
              std::_Exit(1);
          })
    {
    }
    ~HangGuard()
    {
        {
            const std::lock_guard hold(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_watch.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;  // last: it reads the others
};

}  // namespace test_support
