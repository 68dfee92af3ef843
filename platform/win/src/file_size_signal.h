// A write's file-size limit seen as a full disk, not as the end of the
// process.
#pragma once

#include <signal.h>

namespace winshim::registry {

// A file-size limit fails a write with EFBIG, like a full disk, instead of
// ending the process with SIGXFSZ, while it lives: the signal is blocked in
// this thread, and one that a write raised meanwhile is taken from the
// thread's pending signals before the thread's mask is put back. The
// process's dispositions, which are its host's, stay as they are.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld();
    ~FileSizeSignalHeld();
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t m_fileSize {};
    sigset_t m_previous {};
    bool m_restore = false;
};

}  // namespace winshim::registry
