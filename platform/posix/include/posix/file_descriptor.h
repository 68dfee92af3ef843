// What the stand-ins, the frame and its programs share of the system's file
// calls: an open file descriptor, closed with its owner, a write of all of a
// buffer, the words every message uses for why a file cannot be used, and
// memory that ran out in a call of std::filesystem.
#pragma once

#include <sys/types.h>

#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace posixio {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        close();
        m_fd = fd;
    }
    // Closes now; answers errno of a failing close, 0 otherwise.
    int close();

private:
    int m_fd;
};

// Writes all of bytes on fd, through interrupted and partial writes;
// answers 0, or errno of the write that failed.
int writeAll(int fd, std::string_view bytes);

// The system's words for an errno value ("Permission denied").
std::string systemCause(int error);

// Why a call on a path failed, in words of its own where the system's would
// mislead or differ between messages ("no such file", "is a directory", "its
// symbolic links loop (...)"); the system's words otherwise.
std::string fileCause(int error);

// Why stat finds no file at a path: as fileCause, and permission denied is
// a directory on the way (stat needs no right on the file itself).
std::string pathCause(int error);

// Why a file of this type is not read ("is a FIFO, not a regular file"), or
// empty for a regular file.
std::string typeProblem(mode_t mode);

// Throws std::bad_alloc where error says that memory ran out: the calls of
// std::filesystem that take an error_code answer it so, as a failure like
// any other of the call.
inline void throwIfOutOfMemory(const std::error_code& error)
{
    if (error == std::errc::not_enough_memory) throw std::bad_alloc();
}

}  // namespace posixio
