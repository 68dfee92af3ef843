// The module file name and the directory search.
#include "ascii.h"
#include "handle_table.h"

#include "win/code_page.h"
#include "win/windows.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char g_invalidHandle;

// Each thread's last error, as the value of a key of the threads library:
// no thread storage (which asks the loader for static TLS, or takes memory
// at a thread's first access and ends the process when there is none), and
// nothing shared between threads. The code itself is the value, so a thread
// starts with none, and a key made again in the place of a deleted one
// reads as none. The key is made as this copy of the code is loaded (which
// takes no memory) and deleted as it is unloaded. Where no key can be had,
// or a thread's value cannot be kept (past the library's first block of
// keys, a thread's first value takes memory), the thread reads none.
constexpr long kNoKey = -1;
std::atomic<long> g_errorKey{kNoKey};

// Before the static objects, which may fail a call as they are made.
[[gnu::constructor(101)]] void makeErrorKey() {
    pthread_key_t key;
    if (::pthread_key_create(&key, nullptr) == 0) g_errorKey.store(static_cast<long>(key), std::memory_order_release);
}

[[gnu::destructor]] void deleteErrorKey() {
    const long key = g_errorKey.exchange(kNoKey, std::memory_order_acq_rel);
    if (key != kNoKey) ::pthread_key_delete(static_cast<pthread_key_t>(key));
}

void setLastError(DWORD code) {
    const long key = g_errorKey.load(std::memory_order_acquire);
    if (key < 0) return;
    const int kept = ::pthread_setspecific(static_cast<pthread_key_t>(key),
                                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(code)));
    static_cast<void>(kept);  // not kept: the thread had no value for the key, and reads none
}

DWORD lastError() {
    const long key = g_errorKey.load(std::memory_order_acquire);
    if (key < 0) return ERROR_SUCCESS;
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(::pthread_getspecific(static_cast<pthread_key_t>(key))));
}

// A failed call's answer, with its code kept for GetLastError.
template <class Answer>
Answer failing(Answer answer, LONG code) {
    setLastError(static_cast<DWORD>(code));
    return answer;
}

// An open search; it holds nothing beyond its one answer, already given.
struct Search {};

// Made as the program or module is loaded.
winshim::HandleTable<Search> g_searches;

winshim::HandleTable<Search>& searches() { return g_searches; }

std::string programPath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The absolute name of the file mapped at the address, as the kernel keeps it.
std::string mappedFilePath(const void* address) {
    std::unique_ptr<FILE, int (*)(FILE*)> maps(std::fopen("/proc/self/maps", "re"), std::fclose);
    if (!maps && errno == ENOMEM) throw std::bad_alloc();
    if (!maps) return {};
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    char* line = nullptr;
    std::size_t capacity = 0;
    std::string path;
    errno = 0;
    while (::getline(&line, &capacity, maps.get()) > 0) {
        unsigned long start = 0;
        unsigned long end = 0;
        int pathStart = 0;
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &pathStart) < 2) continue;
        if (wanted < start || wanted >= end || line[pathStart] != '/') continue;
        path = line + pathStart;
        if (!path.empty() && path.back() == '\n') path.pop_back();
        break;
    }
    const bool outOfMemory = path.empty() && errno == ENOMEM;
    std::free(line);
    if (outOfMemory) throw std::bad_alloc();
    return path;
}

// The file of the loaded object whose base address is given: the program's
// own file for the program, the loader's name when it is absolute, the name
// of the mapped file otherwise.
std::string loadedObjectPath(const void* base) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!::dladdr1(base, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map ||
        info.dli_fbase != base) {
        return {};
    }
    if (!map->l_prev) return programPath();
    if (map->l_name && map->l_name[0] == '/') return map->l_name;
    return mappedFilePath(base);
}

// The one entry of the directory whose name matches case-insensitively.
std::string onlyEntryLike(const std::string& directoryPath, std::string_view name) {
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(directoryPath.c_str()), ::closedir);
    if (!directory) return {};
    std::string found;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (!winshim::equalIgnoringAsciiCase(entry->d_name, name)) continue;
        if (!found.empty()) return {};
        found = entry->d_name;
    }
    return found;
}

// The path as the file system holds it: each component that is not there as
// written stands for the one entry of its directory that matches it without
// regard to case. Empty when some component has no such entry.
std::string resolveIgnoringCase(std::string_view path) {
    std::string resolved = path.front() == '/' ? "/" : "";
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        const std::string directory = resolved.empty() ? "." : resolved;
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        struct stat status {};
        if (::lstat((resolved + std::string(component)).c_str(), &status) == 0) {
            resolved += component;
            continue;
        }
        const std::string entry = onlyEntryLike(directory, component);
        if (entry.empty()) return {};
        resolved += entry;
    }
    return resolved;
}

}  // namespace

HANDLE const INVALID_HANDLE_VALUE = &g_invalidHandle;

DWORD GetLastError() { return lastError(); }

void SetLastError(DWORD code) { setLastError(code); }

DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size) {
    if (!fileName || size == 0) return failing(DWORD{0}, ERROR_INVALID_PARAMETER);
    std::string path;
    try {
        path = module ? loadedObjectPath(module) : programPath();
        path = winshim::fileNameToCodePage(path);
    } catch (const std::bad_alloc&) {
        fileName[0] = '\0';
        return failing(DWORD{0}, ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        path.clear();
    }
    if (path.empty()) {
        fileName[0] = '\0';
        return failing(DWORD{0}, ERROR_INVALID_HANDLE);
    }
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

HANDLE FindFirstFileA(const char* fileName, WIN32_FIND_DATAA* findData) {
    if (!fileName || !*fileName || !findData) return failing(INVALID_HANDLE_VALUE, ERROR_INVALID_PARAMETER);
    try {
        // The name in the code page, as the file system holds it.
        const std::string path = winshim::cp1252ToUtf8(fileName);
        if (path.back() == '/') return failing(INVALID_HANDLE_VALUE, ERROR_FILE_NOT_FOUND);
        std::string found;
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0) {
            found = path;
        } else {
            found = resolveIgnoringCase(path);
            if (found.empty() || ::lstat(found.c_str(), &status) != 0) return failing(INVALID_HANDLE_VALUE, ERROR_FILE_NOT_FOUND);
        }
        const std::string name = winshim::fileNameToCodePage(found.substr(found.rfind('/') + 1));
        if (name.size() >= MAX_PATH) return failing(INVALID_HANDLE_VALUE, ERROR_FILE_NOT_FOUND);

        struct stat target {};
        const bool isDirectory = ::stat(found.c_str(), &target) == 0 ? S_ISDIR(target.st_mode) : S_ISDIR(status.st_mode);
        HANDLE search = searches().add(std::make_unique<Search>());
        *findData = WIN32_FIND_DATAA{};
        findData->dwFileAttributes = isDirectory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        std::memcpy(findData->cFileName, name.c_str(), name.size() + 1);
        return search;
    } catch (const std::bad_alloc&) {
        return failing(INVALID_HANDLE_VALUE, ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        return failing(INVALID_HANDLE_VALUE, ERROR_FILE_NOT_FOUND);
    }
}

BOOL FindClose(HANDLE find) {
    return find && find != INVALID_HANDLE_VALUE && searches().remove(find) ? TRUE : FALSE;
}
