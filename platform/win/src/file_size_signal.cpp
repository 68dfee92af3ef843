/*
 * Blocks SIGXFSZ in the constructing thread and puts that thread's earlier mask back on
 * destruction, so both must run on the same thread.
 */
#include "file_size_signal.h"

#include <cerrno>
#include <ctime>

namespace winshim::registry {

FileSizeSignalHeld::FileSizeSignalHeld() {
    ::sigemptyset(&m_fileSize);
    ::sigaddset(&m_fileSize, SIGXFSZ);
    m_restore = ::pthread_sigmask(SIG_BLOCK, &m_fileSize, &m_previous) == 0;
}

FileSizeSignalHeld::~FileSizeSignalHeld() {
    if (!m_restore) return;
    sigset_t pending;
    // Where the caller had the signal blocked already, a pending one may be its own and stays.
    if (!::sigismember(&m_previous, SIGXFSZ) && ::sigpending(&pending) == 0 && ::sigismember(&pending, SIGXFSZ)) {
        const timespec now{};
        // The zero timeout polls instead of waiting.
        while (::sigtimedwait(&m_fileSize, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

}  // namespace winshim::registry
