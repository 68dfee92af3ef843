// The module's path with every component in its long form, and the same
// path without its extension.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "ddlib/str.h"

// Looks up the path prefix given and, when it names something, stores the
// long form of its last component in longName and answers true.
using PathComponentFinder = std::function<bool(const char* prefix, std::string& longName)>;

// Walks the name from index start (the first separator at or after it begins
// the first component; what stands before it is kept as read) and replaces
// every component by the form the finder reports. When one component is not
// found, the name comes back exactly as given.
CStrPP expandModulePath(const char* name, char separator, std::size_t start, const PathComponentFinder& find);

// The module's own path, from the loader, with every component in its long
// form; and the same without its extension. Worked out at each call, as
// the file system finds it then; std::bad_alloc when memory runs out, empty
// when the path cannot be had otherwise.
CStrPP modulePath();
CStrPP moduleBasePath();

// The path up to, not including, the last "." of its file name (what follows
// the last separator); the whole path when the file name has no ".".
CStrPP modulePathBase(const CStrPP& path, char separator);
