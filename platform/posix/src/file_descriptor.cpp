/*
 * Closes descriptors, writes whole buffers and turns errno values and file types into message
 * text. The wording functions build on each other: pathCause falls back to fileCause, and that to
 * systemCause.
 */
#include "posix/file_descriptor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace posixio {

int FileDescriptor::close()
{
    if (m_fd < 0) return 0;
    // The member becomes -1 before the call, so a failed close is not tried again by the
    // destructor, when the number may already belong to another file.
    const int result = ::close(std::exchange(m_fd, -1));
    return result == 0 ? 0 : errno;
}

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            // Interrupted before anything was written: the same bytes are tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        // After 4 of 10 bytes, the next round offers the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

std::string systemCause(int error) { return std::strerror(error); }

std::string fileCause(int error)
{
    switch (error) {
    case ENOENT: return "no such file";
    case ENOTDIR: return "no such file (a part of its path is not a directory)";
    case ELOOP: return "its symbolic links loop (or nest deeper than the system follows)";
    case ENAMETOOLONG: return "its name is too long";
    case EISDIR: return "is a directory";
    default: return systemCause(error);
    }
}

std::string pathCause(int error)
{
    return error == EACCES ? "a directory on its path cannot be searched (permission denied)" : fileCause(error);
}

std::string typeProblem(mode_t mode)
{
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return fileCause(EISDIR);
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode)) return "is a character device, not a regular file";
    if (S_ISBLK(mode)) return "is a block device, not a regular file";
    return "is not a regular file";
}

}  // namespace posixio
