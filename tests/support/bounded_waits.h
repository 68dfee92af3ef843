// Waits of a test that end within a bound, so that a test that would hang
// ends itself and says what it waited for: a child's end (the child killed
// once the bound has passed), the rest of a pipe, a guard that kills a
// child when a wait of another kind (a tracer's) has not come by then, and
// one that ends the test program when threads of a test have not ended. A
// bound is a guard against a hang, never a measure: it is far beyond what
// the wait takes on a busy machine.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace test_support {

// The bound of a wait for a step that takes a moment: one child's work, a
// pipe's answer.
inline constexpr std::chrono::seconds kStepBound{30};

// The bound of a wait for a test's threads or a child that does a test's
// whole work.
inline constexpr std::chrono::seconds kHangBound{240};

// How long is left until until, in milliseconds for poll: 0 once it has
// passed.
inline int millisecondsLeft(std::chrono::steady_clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A descriptor of the process, which signals it only while it is this one
// (none where the kernel has no pidfd_open: -1).
inline int openProcess(pid_t process)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
}

// How a child of this process ended, waited for within bound.
struct ChildEnd {
    enum class How { Ended, Hung, NotAChild };
    How how = How::NotAChild;  // Hung: it had not ended by then, and was killed and reaped
    int status = 0;            // waitpid's status, once it ended
    bool inTime() const { return how == How::Ended; }
    int code() const
    {
        if (how != How::Ended) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    bool exitedWith(int expected) const { return how == How::Ended && WIFEXITED(status) && WEXITSTATUS(status) == expected; }
    std::string text() const
    {
        if (how == How::Hung) return "did not end within its bound (killed)";
        if (how == How::NotAChild) return "not a child of this process";
        if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
        return "status " + std::to_string(status);
    }
};

// Waits for the child to end, within bound; one that has not ended by then
// is killed (through its descriptor, so never another process on its
// number) and reaped.
inline ChildEnd waitChild(pid_t child, std::chrono::milliseconds bound = kStepBound)
{
    using How = ChildEnd::How;
    ChildEnd end;
    const auto until = std::chrono::steady_clock::now() + bound;
    const int descriptor = openProcess(child);
    if (descriptor >= 0) {
        pollfd ended{descriptor, POLLIN, 0};
        int ready = 0;
        while ((ready = ::poll(&ended, 1, millisecondsLeft(until))) < 0 && errno == EINTR) {
        }
        if (ready == 0) ::syscall(SYS_pidfd_send_signal, descriptor, SIGKILL, nullptr, 0);
        end.how = ready > 0 ? How::Ended : How::Hung;
        ::close(descriptor);
    } else if (errno == ESRCH) {
        return end;
    } else {
        // No descriptor: the child is looked at until it has ended.
        end.how = How::Hung;
        for (;;) {
            const pid_t got = ::waitpid(child, &end.status, WNOHANG);
            if (got == child) {
                end.how = How::Ended;
                return end;
            }
            if (got < 0 && errno != EINTR) return {How::NotAChild, 0};
            if (millisecondsLeft(until) == 0) break;
            ::usleep(10000);
        }
        ::kill(child, SIGKILL);
    }
    while (::waitpid(child, &end.status, 0) < 0) {
        if (errno != EINTR) return {How::NotAChild, 0};
    }
    return end;
}

// The rest of what the pipe's reading end gives until its writers close
// it; what came by the bound and timedOut where they did not close it by
// then.
struct PipeText {
    std::string text;
    bool timedOut = false;
};
inline PipeText readToEnd(int descriptor, std::chrono::milliseconds bound = kStepBound)
{
    PipeText read;
    const auto until = std::chrono::steady_clock::now() + bound;
    char buffer[512];
    for (;;) {
        pollfd readable{descriptor, POLLIN, 0};
        const int ready = ::poll(&readable, 1, millisecondsLeft(until));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            read.timedOut = true;
            return read;
        }
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got > 0) read.text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR) return read;
    }
}

// Reads exactly size bytes within bound: false where they did not all come.
inline bool readWithin(int descriptor, void* into, std::size_t size, std::chrono::milliseconds bound = kStepBound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        pollfd readable{descriptor, POLLIN, 0};
        const int ready = ::poll(&readable, 1, millisecondsLeft(until));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = ::read(descriptor, at, size);
        if (got == 0 || (got < 0 && errno != EINTR)) return false;
        if (got > 0) {
            at += got;
            size -= static_cast<std::size_t>(got);
        }
    }
    return true;
}

// Kills a child of this process (through its descriptor) once bound has
// passed, unless it is let off first (destroyed): the guard of a wait that
// cannot be bounded itself, such as a tracer's waitpid. fired() tells
// whether it killed it.
class KillAfter {
public:
    KillAfter(pid_t child, std::chrono::milliseconds bound) : m_descriptor(openProcess(child))
    {
        m_thread = std::thread([this, child, bound] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_condition.wait_for(lock, bound, [this] { return m_off; })) return;
            m_fired = true;
            if (m_descriptor >= 0) ::syscall(SYS_pidfd_send_signal, m_descriptor, SIGKILL, nullptr, 0);
            else ::kill(child, SIGKILL);
        });
    }
    ~KillAfter()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_off = true;
        }
        m_condition.notify_one();
        m_thread.join();
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    KillAfter(const KillAfter&) = delete;
    KillAfter& operator=(const KillAfter&) = delete;

    bool fired()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_fired;
    }

private:
    int m_descriptor;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_off = false;
    bool m_fired = false;
    std::thread m_thread;
};

// Reads one byte from descriptor within kHangBound: false, with a failure
// of the test naming what, when none comes (the writer ended, or hangs).
inline bool readByte(int descriptor, const std::string& what)
{
    char byte = 0;
    if (readWithin(descriptor, &byte, 1, kHangBound)) return true;
    ADD_FAILURE() << "no byte came for " << what << " (its writer ended, or wrote none within " << kHangBound.count()
                  << " s)";
    return false;
}

// The exit code of a child of this process that does a test's work, waited
// for within kHangBound: -1, with a failure of the test naming what, when
// it did not exit by then (it is killed), or did not exit normally.
inline int exitCodeOf(pid_t child, const std::string& what)
{
    const ChildEnd end = waitChild(child, kHangBound);
    if (end.how == ChildEnd::How::Hung) ADD_FAILURE() << "waited " << kHangBound.count() << " s for " << what << ": killed it";
    return end.inTime() && WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
}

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
