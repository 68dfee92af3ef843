// An open file descriptor, closed with its owner, and a system error's cause.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>

namespace dtmframe {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

inline std::string systemCause(int error) { return std::strerror(error); }

}  // namespace dtmframe
