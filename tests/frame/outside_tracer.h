// A tracer outside the trial: a process of the test's own that traces
// another (PTRACE_SEIZE). The kernel tells a traced process's end to its
// tracer first, and to its parent only once the tracer lets it go: this
// one holds it until it is let go, then ends, which hands the end on.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <tuple>

namespace frame_test {

class OutsideTracer {
public:
    OutsideTracer()
    {
        if (::pipe(m_told) != 0 || ::pipe(m_answer) != 0) return;
        m_pid = ::fork();
        if (m_pid != 0) return;
        ::close(m_told[1]);
        ::close(m_answer[0]);
        pid_t traced = 0;
        if (::read(m_told[0], &traced, sizeof traced) != ssize_t(sizeof traced)) ::_exit(0);
        const char seized = ::ptrace(PTRACE_SEIZE, traced, nullptr, nullptr) == 0 ? 'y' : 'n';
        if (::write(m_answer[1], &seized, 1) != 1) ::_exit(1);
        // Until it is let go (a byte, or every writing end closed).
        char go = 0;
        while (::read(m_told[0], &go, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ~OutsideTracer()
    {
        letGo();
        for (const int end : {m_told[0], m_told[1], m_answer[0], m_answer[1]})
            if (end >= 0) ::close(end);
    }
    OutsideTracer(const OutsideTracer&) = delete;
    OutsideTracer& operator=(const OutsideTracer&) = delete;

    // Has it trace pid: whether it may (the system may let no process trace
    // another but its descendants, yama). From any process that holds it,
    // as a fork of the test's does.
    bool trace(pid_t pid) const
    {
        char seized = 0;
        return m_pid > 0 && ::write(m_told[1], &pid, sizeof pid) == ssize_t(sizeof pid) &&
               ::read(m_answer[0], &seized, 1) == 1 && seized == 'y';
    }
    // Lets what it traces go: it ends. From any process that holds it.
    void release() const
    {
        const char go = 'g';
        if (m_pid > 0) std::ignore = ::write(m_told[1], &go, 1);
    }

private:
    // From the test's process, its parent: it ends and is reaped.
    void letGo()
    {
        if (m_pid <= 0) return;
        release();
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_told[2] = {-1, -1};
    int m_answer[2] = {-1, -1};
};

}  // namespace frame_test
