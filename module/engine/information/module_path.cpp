// The module path, worked out where it is asked for.
#include "engine/information/module_path.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "engine/attribute_calculation.h"
#include "engine/information/attr_calc_app.h"

// Each component is looked up by the prefix of the original name that ends with it: for "/a/b.so"
// the finder gets "/a", then "/a/b.so". Its answers are collected separately in path, so a miss
// can still return the name untouched.
CStrPP expandModulePath(const char* name, char separator, std::size_t start, const PathComponentFinder& find)
{
    const std::string whole = name != nullptr ? name : "";
    const char separatorText[] = {separator, '\0'};

    // A start beyond the end is cut to the length, which then counts as finding no separator.
    std::size_t i = std::min(start, whole.size());
    while (i < whole.size() && whole[i] != separator) ++i;
    if (i == whole.size()) return CStrPP(whole.c_str());

    CStrPP path(whole.substr(0, i));
    while (i < whole.size() && whole[i] == separator) {
        ++i;
        std::size_t j = i;
        while (j < whole.size() && whole[j] != separator) ++j;
        std::string longName;
        if (!find(whole.substr(0, j).c_str(), longName)) return CStrPP(whole.c_str());
        path = path + separatorText;
        path = path + longName.c_str();
        i = j;
    }
    return path;
}

CStrPP modulePathBase(const CStrPP& path, char separator)
{
    const char separatorText[] = {separator, '\0'};
    const int dot = path.FindLast(CStrPP("."));
    // A dot before the last separator belongs to a directory: "/v1.2/mod" comes back whole, while
    // "/v1.2/mod.so" becomes "/v1.2/mod".
    if (dot < 0 || dot < path.FindLast(CStrPP(separatorText))) return path;
    return path.Left(dot);
}

namespace {

bool findOnDisk(const char* prefix, std::string& longName)
{
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(prefix, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    // Closes the search on every way out, also when the assignment below throws for lack of
    // memory.
    std::unique_ptr<void, decltype(&FindClose)> closer(search, &FindClose);
    longName.assign(found.cFileName, strnlen(found.cFileName, sizeof found.cFileName));
    return true;
}

}  // namespace

CStrPP modulePath()
{
    // Paths here are often longer than the 260 characters of the original
    // buffer; the name is read whole up to PATH_MAX and always ended.
    char fileName[PATH_MAX] = {};
    const DWORD length = GetModuleFileNameA(AfxGetInstanceHandle(), fileName, sizeof fileName);
    if (length == 0) {
        // Lack of memory is told apart from other failures, which give an empty path;
        // registerModule takes that as a failed registration.
        if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
        return CStrPP();
    }
    // A name that fills the buffer is cut, and its last byte gives way to the ending zero.
    fileName[length < sizeof fileName ? length : sizeof fileName - 1] = '\0';
    return expandModulePath(fileName, '/', 0, findOnDisk);
}

CStrPP moduleBasePath() { return modulePathBase(modulePath(), '/'); }
