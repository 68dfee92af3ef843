/*
 * Groups errno values into five Windows error codes, and keeps the detail this loses in the cause
 * text.
 */
#include "registry_errors.h"

#include "posix/file_descriptor.h"

#include <cerrno>

namespace winshim::registry {

LONG errorFromErrno(int error, const std::string& file, std::string& cause) {
    cause = file + ": " + posixio::fileCause(error);
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        // Any other errno, such as EIO or even 0, ends here, so the result is never ERROR_SUCCESS.
        return ERROR_WRITE_FAULT;
    }
}

}  // namespace winshim::registry
