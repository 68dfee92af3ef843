/*
 * Finds the last dot name of a path, resolves everything up to it with std::filesystem::canonical
 * and appends the remaining names untouched, so a link after that point stays as written.
 */
#include "posix/resolved_path.h"

#include <system_error>

#include "posix/file_descriptor.h"

namespace posixio {

std::filesystem::path withDotsResolved(const std::filesystem::path& path)
{
    auto last = path.begin();
    bool dots = false;
    for (auto name = path.begin(); name != path.end(); ++name)
        if (*name == "." || *name == "..") {
            last = name;
            dots = true;
        }
    std::filesystem::path head;
    auto name = path.begin();
    if (dots) {
        for (; name != std::next(last); ++name) head /= *name;
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::canonical(head, error);
        throwIfOutOfMemory(error);
        // On failure, as with a missing folder, head keeps its unresolved names.
        if (!error) head = std::move(resolved);
    }
    for (; name != path.end(); ++name) head /= *name;
    return head;
}

}  // namespace posixio
