// A path as the kernel reads its '.' and '..', for a path that is shown and
// then used: a lexically normal path can name another file (with l a link
// to /srv/b, /tmp/x/l/../c is /srv/c to the kernel, /tmp/x/c lexically).
#pragma once

#include <filesystem>

namespace posixio {

// The path with its part up to its last '.' or '..' resolved as the kernel
// resolves it (links followed, made absolute), the rest as written; as
// written where that part does not resolve or there is none. A repeated
// '/' is made one.
std::filesystem::path withDotsResolved(const std::filesystem::path& path);

}  // namespace posixio
