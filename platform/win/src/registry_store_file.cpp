#include "registry_store_file.h"

#include "file_size_signal.h"
#include "registry_errors.h"
#include "registry_seams.h"
#include "registry_store_format.h"
#include "registry_store_path.h"

#include "posix/file_descriptor.h"
#include "posix/trust.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winshim::registry {

using posixio::FileDescriptor;
using posixio::fileCause;
using posixio::systemCause;
using posixio::typeProblem;
using posixio::writeAll;

namespace {

// The temporary file that a write made, removed unless it was renamed into
// place, and only while its name still leads to that file.
class TemporaryFile {
public:
    TemporaryFile(std::string path, const struct stat& made)
        : m_path(std::move(path)), m_device(made.st_dev), m_inode(made.st_ino) {}
    ~TemporaryFile() {
        struct stat status {};
        if (!m_path.empty() && ::lstat(m_path.c_str(), &status) == 0 && status.st_dev == m_device &&
            status.st_ino == m_inode) {
            ::unlink(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return m_path; }
    void keep() { m_path.clear(); }

private:
    std::string m_path;
    dev_t m_device;
    ino_t m_inode;
};

std::string temporaryPrefix(const std::string& path) { return path + ".tmp."; }
// The characters that mkostemp puts in place of a name's six Xs.
constexpr std::size_t kTemporarySuffixLength = 6;
bool temporarySuffixCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Reads the store file whole, in one pass, into memory of about its size; a
// failure's cause, with the file, goes to cause. The open cannot wait (a
// FIFO, a device); anything but a regular file, a file that another user
// owns or can write (as the open file is: one put at the path since the
// path was judged is not believed), and a file larger than a store may be,
// is refused before it is read.
LONG readFile(const std::string& path, std::string& text, bool& exists, std::string& cause) {
    text.clear();
    exists = false;
    seams::beforeReadingStore(path.c_str());
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.valid()) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return ERROR_SUCCESS;
        cause = path + ": " + fileCause(error);
        return error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_BADDB;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        cause = path + ": " + systemCause(errno);
        return ERROR_BADDB;
    }
    if (const std::string problem = typeProblem(status.st_mode); !problem.empty()) {
        cause = path + ": " + problem;
        return ERROR_BADDB;
    }
    if (const std::string problem = posixio::othersCanChange(file.get(), path); !problem.empty()) {
        cause = path + ": " + kOthersCanChange + problem;
        return ERROR_ACCESS_DENIED;
    }
    exists = true;
    const auto refuse = [&] {
        cause = path + ": " + tooLarge();
        return ERROR_BADDB;
    };
    if (static_cast<std::uint64_t>(status.st_size) > kMaxStoreSize) return refuse();
    // One byte more than the size read, to see a file that grew meanwhile.
    text.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (text.size() > kMaxStoreSize) return refuse();
            text.resize(std::min(text.size() * 2, kMaxStoreSize + 1));
        }
        const ssize_t count = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            cause = path + ": " + systemCause(errno);
            return ERROR_BADDB;
        }
        filled += static_cast<std::size_t>(count);
    }
    text.resize(filled);
    return ERROR_SUCCESS;
}

}  // namespace

LONG loadStore(const std::string& path, Store& store, std::string& cause) {
    std::string text;
    bool exists = false;
    if (const LONG result = readFile(path, text, exists, cause); result != ERROR_SUCCESS) return result;
    if (!exists) {
        store = Store{};
        return ERROR_SUCCESS;
    }
    std::string problem;
    const LONG result = parse(text, store, &problem);
    if (result != ERROR_SUCCESS) cause = path + ": " + (text.empty() ? "an empty file, not a registry store" : problem);
    return result;
}

LONG replaceFile(const std::string& path, std::string_view contents, mode_t mode, bool trial, std::string& cause) {
    std::string name = temporaryPrefix(path) + "XXXXXX";
    FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.valid()) {
        const int error = errno;
        return errorFromErrno(error, directoryOf(path), cause);
    }
    struct stat made {};
    if (::fstat(file.get(), &made) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        return errorFromErrno(error, path, cause);
    }
    // The name is moved, not copied: nothing that may run out of memory
    // comes between making the file and owning it.
    TemporaryFile temporary(std::move(name), made);

    const FileSizeSignalHeld fileSizeLimit;
    if (const int error = writeAll(file.get(), contents)) return errorFromErrno(error, path, cause);
    if (::fchmod(file.get(), mode) != 0) return errorFromErrno(errno, path, cause);
    if (::fsync(file.get()) != 0) return errorFromErrno(errno, path, cause);
    if (const int error = file.close()) return errorFromErrno(error, path, cause);
    if (trial) return ERROR_SUCCESS;

    // Named before the rename, so that nothing after it can fail a write
    // that is done.
    const std::string folder = directoryOf(path);
    seams::beforeRename(temporary.path().c_str());

    if (::rename(temporary.path().c_str(), path.c_str()) != 0) return errorFromErrno(errno, path, cause);
    temporary.keep();

    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
    return ERROR_SUCCESS;
}

void removeLeftovers(const std::string& path) {
    const std::string directoryPath = directoryOf(path);
    const std::string prefix = baseNameOf(temporaryPrefix(path));
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(directoryPath.c_str()), ::closedir);
    if (!directory) return;
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporarySuffixLength ||
            !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         temporarySuffixCharacter)) {
            continue;
        }
        struct stat status {};
        if (::fstatat(::dirfd(directory.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == user && status.st_nlink == 1) {
            ::unlinkat(::dirfd(directory.get()), entry->d_name, 0);
        }
    }
}

LONG checkReplaceable(const std::string& path, mode_t& mode, std::string& cause) {
    mode = 0600;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? ERROR_SUCCESS : errorFromErrno(errno, path, cause);
    }
    if (S_ISLNK(status.st_mode)) {
        cause = path + ": is a symbolic link, which a write would replace instead of writing where it leads";
        return ERROR_ACCESS_DENIED;
    }
    if ((status.st_mode & 0222) == 0) {
        cause = path + ": marked read-only";
        return ERROR_ACCESS_DENIED;
    }
    if (::access(path.c_str(), W_OK) != 0) return errorFromErrno(errno, path, cause);
    mode = status.st_mode & 0777;
    return ERROR_SUCCESS;
}


}  // namespace winshim::registry
