#include "registry_store.h"

#include "ascii.h"

#include "posix/file_descriptor.h"
#include "win/registry_hooks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winshim {

namespace {
std::atomic<RegistryWriteHook> g_writeHook{nullptr};
}

void setRegistryWriteHook(RegistryWriteHook hook) { g_writeHook.store(hook); }

}  // namespace winshim

namespace winshim::registry {

using posixio::FileDescriptor;
using posixio::fileCause;
using posixio::systemCause;
using posixio::typeProblem;
using posixio::writeAll;

// ---- key tree -------------------------------------------------------------

namespace {

template <typename Item>
Item* findByName(std::vector<Item>& items, std::string_view name) {
    for (Item& item : items) {
        if (sameName(item.name, name)) return &item;
    }
    return nullptr;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) { return equalIgnoringAsciiCase(a, b); }

Key* Key::subkey(std::string_view keyName) { return findByName(subkeys, keyName); }
const Key* Key::subkey(std::string_view keyName) const {
    return const_cast<Key*>(this)->subkey(keyName);
}
Value* Key::value(std::string_view valueName) { return findByName(values, valueName); }
const Value* Key::value(std::string_view valueName) const {
    return const_cast<Key*>(this)->value(valueName);
}

Key* Store::find(Root root, const Path& path) {
    Key* key = &roots[static_cast<int>(root)];
    for (const std::string& name : path) {
        key = key->subkey(name);
        if (!key) return nullptr;
    }
    return key;
}

const Key* Store::find(Root root, const Path& path) const {
    return const_cast<Store*>(this)->find(root, path);
}

Key& Store::create(Root root, const Path& path, bool& created) {
    created = false;
    Key* key = &roots[static_cast<int>(root)];
    for (const std::string& name : path) {
        Key* next = key->subkey(name);
        if (!next) {
            key->subkeys.push_back(Key{name, {}, {}});
            next = &key->subkeys.back();
            created = true;
        } else {
            created = false;
        }
        key = next;
    }
    return *key;
}

// ---- file format ----------------------------------------------------------
//
//   tvq-registry 1
//   K LM "SOFTWARE" "Tessvar"          a key: root, then its path
//   V "DLLPATH" 1 x2f6f70742f6d00      a value of the key above: name, type, data
//   E 2                                 end: the number of K and V lines
//
// Names are quoted; bytes outside printable ASCII and the characters " and %
// are written as %XX. Data is hex after an "x". Every key is written, parents
// before children, so empty keys survive.

namespace {

constexpr std::string_view kHeader = "tvq-registry 1";
constexpr const char* kRootTokens[kRootCount] = {"LM", "CU"};
constexpr char kHexDigits[] = "0123456789abcdef";

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || c == '"' || c == '%') {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendHex(std::string& out, std::string_view bytes) {
    out += 'x';
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

void appendKey(std::string& out, std::size_t& records, int root, Path& path, const Key& key) {
    out += 'K';
    out += ' ';
    out += kRootTokens[root];
    for (const std::string& name : path) {
        out += ' ';
        appendQuoted(out, name);
    }
    out += '\n';
    ++records;
    for (const Value& value : key.values) {
        out += "V ";
        appendQuoted(out, value.name);
        out += ' ';
        out += std::to_string(value.type);
        out += ' ';
        appendHex(out, value.data);
        out += '\n';
        ++records;
    }
    for (const Key& subkey : key.subkeys) {
        path.push_back(subkey.name);
        appendKey(out, records, root, path, subkey);
        path.pop_back();
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool decodeByte(char high, char low, char& out) {
    const int h = hexValue(high);
    const int l = hexValue(low);
    if (h < 0 || l < 0) return false;
    out = static_cast<char>(h * 16 + l);
    return true;
}

struct Token {
    bool quoted = false;
    std::string text;  // decoded for quoted tokens
};

// Splits a line into tokens separated by single blanks.
bool tokenize(std::string_view line, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < line.size()) {
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '%') {
                    char byte = 0;
                    if (i + 2 >= line.size() || !decodeByte(line[i + 1], line[i + 2], byte)) return false;
                    token.text += byte;
                    i += 3;
                } else {
                    token.text += line[i++];
                }
            }
            if (i == line.size()) return false;  // no closing quote
            ++i;
        } else {
            const std::size_t end = std::min(line.find(' ', i), line.size());
            token.text.assign(line.substr(i, end - i));
            if (token.text.empty()) return false;
            i = end;
        }
        tokens.push_back(std::move(token));
        if (i < line.size()) {
            if (line[i] != ' ' || i + 1 == line.size()) return false;
            ++i;
        }
    }
    return true;
}

bool parseNumber(std::string_view text, std::size_t& number) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseHex(std::string_view text, std::string& bytes) {
    if (text.empty() || text[0] != 'x' || text.size() % 2 != 1) return false;
    for (std::size_t i = 1; i < text.size(); i += 2) {
        char byte = 0;
        if (!decodeByte(text[i], text[i + 1], byte)) return false;
        bytes += byte;
    }
    return true;
}

bool validKeyName(std::string_view name) {
    return !name.empty() && name.find('\\') == std::string_view::npos;
}

struct ParseState {
    Store store;
    Key* current = nullptr;  // the key the V lines belong to
    bool rootSeen[kRootCount] = {};
};

// One K or V line.
bool parseRecord(const std::vector<Token>& tokens, ParseState& state) {
    Key*& current = state.current;
    const std::string& kind = tokens[0].text;
    if (tokens[0].quoted) return false;
    if (kind == "K") {
        if (tokens.size() < 2 || tokens[1].quoted) return false;
        int root = 0;
        while (root < kRootCount && tokens[1].text != kRootTokens[root]) ++root;
        if (root == kRootCount) return false;
        Path path;
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            if (!tokens[i].quoted || !validKeyName(tokens[i].text)) return false;
            path.push_back(tokens[i].text);
        }
        // Each key is written once, after its parent.
        bool created = false;
        current = &state.store.create(static_cast<Root>(root), path, created);
        if (path.empty()) return !std::exchange(state.rootSeen[root], true);
        return created && state.rootSeen[root];
    }
    if (kind == "V") {
        if (!current || tokens.size() != 4 || !tokens[1].quoted || tokens[2].quoted || tokens[3].quoted) {
            return false;
        }
        std::size_t type = 0;
        Value value;
        if (!parseNumber(tokens[2].text, type) || type > 0xFFFFFFFFu) return false;
        if (!parseHex(tokens[3].text, value.data)) return false;
        if (current->value(tokens[1].text)) return false;
        value.name = tokens[1].text;
        value.type = static_cast<DWORD>(type);
        current->values.push_back(std::move(value));
        return true;
    }
    return false;
}

}  // namespace

std::string serialize(const Store& store) {
    std::string out;
    out += kHeader;
    out += '\n';
    std::size_t records = 0;
    for (int root = 0; root < kRootCount; ++root) {
        Path path;
        appendKey(out, records, root, path, store.roots[root]);
    }
    out += "E " + std::to_string(records) + '\n';
    return out;
}

LONG parse(std::string_view text, Store& store) {
    store = Store{};
    if (text.empty() || text.back() != '\n') return ERROR_BADDB;
    text.remove_suffix(1);

    // The header, the records, and the end line, read in one pass.
    const std::size_t headerEnd = text.find('\n');
    const std::size_t lastStart = text.rfind('\n');
    if (headerEnd == std::string_view::npos || text.substr(0, headerEnd) != kHeader) return ERROR_BADDB;
    ParseState state;
    std::size_t records = 0;
    std::vector<Token> tokens;
    for (std::size_t start = headerEnd + 1; start <= lastStart; ++records) {
        const std::size_t end = text.find('\n', start);
        tokens.clear();
        if (!tokenize(text.substr(start, end - start), tokens) || tokens.empty()) return ERROR_BADDB;
        if (!parseRecord(tokens, state)) return ERROR_BADDB;
        start = end + 1;
    }
    std::vector<Token> end;
    std::size_t counted = 0;
    if (!tokenize(text.substr(lastStart + 1), end) || end.size() != 2 || end[0].quoted || end[0].text != "E" ||
        end[1].quoted || !parseNumber(end[1].text, counted) || counted != records) {
        return ERROR_BADDB;
    }
    store = std::move(state.store);
    return ERROR_SUCCESS;
}

// ---- the store file -------------------------------------------------------

namespace {

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return m_path; }
    void keep() { m_path.clear(); }

private:
    std::string m_path;
};

// The error code of a failed step of a store write; cause gets the system's
// cause with the file it concerned.
LONG errorFromErrno(int error, const std::string& file, std::string& cause) {
    cause = file + ": " + fileCause(error);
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
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_WRITE_FAULT;
    }
}

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

LONG storePath(std::string& path) {
    if (const char* file = nonEmptyEnv("DTM_REGISTRY_FILE")) {
        path = file;
        return ERROR_SUCCESS;
    }
    if (const char* state = nonEmptyEnv("XDG_STATE_HOME"); state && state[0] == '/') {
        path = std::string(state) + "/tvq-dtm/registry";
        return ERROR_SUCCESS;
    }
    const char* home = nonEmptyEnv("HOME");
    if (!home) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir) {
            home = user->pw_dir;
        }
    }
    if (!home) return ERROR_PATH_NOT_FOUND;
    path = std::string(home) + "/.local/state/tvq-dtm/registry";
    return ERROR_SUCCESS;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryPrefix(const std::string& path) { return path + ".tmp."; }

// Makes the store's folder and those above it; a failure names the store
// and the folder that could not be made.
LONG makeDirectories(const std::string& path, std::string& cause) {
    const std::string directory = directoryOf(path);
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string prefix = directory.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            const LONG result = errorFromErrno(errno, prefix, cause);
            cause = path + ": its folder cannot be made (" + cause + ")";
            return result;
        }
        if (slash == std::string::npos) return ERROR_SUCCESS;
    }
}

// Reads the store file whole, in one pass, into memory of about its size; a
// failure's cause, with the file, goes to cause. The open cannot wait (a
// FIFO, a device); anything but a regular file, and a file larger than a
// store may be, is refused before it is read.
LONG readFile(const std::string& path, std::string& text, bool& exists, std::string& cause) {
    text.clear();
    exists = false;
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
    exists = true;
    const auto tooLarge = [&] {
        cause = path + ": larger than a registry store may be (" + std::to_string(kMaxStoreSize >> 20) + " MiB)";
        return ERROR_BADDB;
    };
    if (static_cast<std::uint64_t>(status.st_size) > kMaxStoreSize) return tooLarge();
    // One byte more than the size read, to see a file that grew meanwhile.
    text.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (text.size() > kMaxStoreSize) return tooLarge();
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

LONG loadStore(const std::string& path, Store& store, std::string& cause) {
    std::string text;
    bool exists = false;
    if (const LONG result = readFile(path, text, exists, cause); result != ERROR_SUCCESS) return result;
    if (!exists) {
        store = Store{};
        return ERROR_SUCCESS;
    }
    const LONG result = parse(text, store);
    if (result != ERROR_SUCCESS)
        cause = path + (text.empty() ? ": an empty file, not a registry store" : ": not a registry store, or damaged");
    return result;
}

// Writes the new store beside the old one, syncs it and renames it over the
// old one, so that a reader sees either store whole. A trial stops before
// the rename. A failure names the store (the new file is gone by then) or,
// when no file can be made beside it, its folder.
LONG replaceFile(const std::string& path, std::string_view contents, bool trial, std::string& cause) {
    std::string name = temporaryPrefix(path) + "XXXXXX";
    FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.valid()) {
        const int error = errno;
        return errorFromErrno(error, directoryOf(path), cause);
    }
    TemporaryFile temporary(name);

    if (::fchmod(file.get(), 0600) != 0) return errorFromErrno(errno, path, cause);
    if (const int error = writeAll(file.get(), contents)) return errorFromErrno(error, path, cause);
    if (::fsync(file.get()) != 0) return errorFromErrno(errno, path, cause);
    if (const int error = file.close()) return errorFromErrno(error, path, cause);
    if (trial) return ERROR_SUCCESS;

    if (const RegistryWriteHook hook = g_writeHook.load()) hook(temporary.path().c_str());

    if (::rename(temporary.path().c_str(), path.c_str()) != 0) return errorFromErrno(errno, path, cause);
    temporary.keep();

    FileDescriptor directory(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
    return ERROR_SUCCESS;
}

// Temporary files of writes that never reached their rename. Only called
// under the writers' lock, when no other write is under way.
void removeLeftovers(const std::string& path) {
    const std::string directoryPath = directoryOf(path);
    const std::string prefix = baseNameOf(temporaryPrefix(path));
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(directoryPath.c_str()), ::closedir);
    if (!directory) return;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (std::string_view(entry->d_name).starts_with(prefix)) {
            ::unlinkat(::dirfd(directory.get()), entry->d_name, 0);
        }
    }
}

// A store file that is marked read-only (no write permission for anyone,
// which binds root too) or that this process may not write is not
// replaced: renaming over it would otherwise succeed and drop the mark.
LONG checkWritable(const std::string& path, std::string& cause) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? ERROR_SUCCESS : errorFromErrno(errno, path, cause);
    if ((status.st_mode & 0222) == 0) {
        cause = path + ": marked read-only";
        return ERROR_ACCESS_DENIED;
    }
    if (::access(path.c_str(), W_OK) != 0) return errorFromErrno(errno, path, cause);
    return ERROR_SUCCESS;
}

// The writers' lock: an advisory lock on a file beside the store, held from
// reading the store to replacing it. A lock that another process holds
// longer than the wait is a failure that says so.
LONG lockStore(const std::string& path, std::chrono::milliseconds wait, FileDescriptor& lock, std::string& cause) {
    const std::string lockPath = path + ".lock";
    FileDescriptor file(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!file.valid()) return errorFromErrno(errno, lockPath, cause);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (auto pause = std::chrono::milliseconds(1); ::flock(file.get(), LOCK_EX | LOCK_NB) != 0;) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errorFromErrno(errno, lockPath, cause);
        if (std::chrono::steady_clock::now() >= deadline) {
            cause = lockPath + ": another process holds the writers' lock (a write waits " +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLockWait).count()) +
                    " s for it at most)";
            return ERROR_LOCK_VIOLATION;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    lock = std::move(file);
    return ERROR_SUCCESS;
}

}  // namespace

namespace {

LONG readStore(Store& store, std::string& cause) {
    std::string path;
    if (const LONG result = storePath(path); result != ERROR_SUCCESS) return result;
    return loadStore(path, store, cause);
}

}  // namespace

LONG readStore(Store& store) {
    std::string cause;
    return readStore(store, cause);
}

std::string readProblem() {
    Store store;
    std::string cause;
    readStore(store, cause);
    return cause;
}

namespace {

// A write of the store from start to end; a trial writes the new store's
// file but leaves the store as it was. A failed step's system cause goes to
// cause.
LONG writeStore(const Change& change, bool trial, std::string& cause) {
    std::string path;
    if (const LONG result = storePath(path); result != ERROR_SUCCESS) return result;
    if (const LONG result = makeDirectories(path, cause); result != ERROR_SUCCESS) return result;

    FileDescriptor lock;
    if (const LONG result = lockStore(path, trial ? std::chrono::milliseconds(0) : kLockWait, lock, cause);
        result != ERROR_SUCCESS)
        return result;

    Store store;
    if (const LONG result = loadStore(path, store, cause); result != ERROR_SUCCESS) return result;
    bool changed = false;
    if (const LONG result = change(store, changed); result != ERROR_SUCCESS || !changed) return result;

    if (const LONG result = checkWritable(path, cause); result != ERROR_SUCCESS) return result;
    removeLeftovers(path);
    return replaceFile(path, serialize(store), trial, cause);
}

}  // namespace

LONG updateStore(const Change& change) {
    std::string cause;
    return writeStore(change, false, cause);
}

std::string writeProblem() {
    std::string cause;
    const LONG result = writeStore(
        [](Store&, bool& changed) {
            changed = true;
            return ERROR_SUCCESS;
        },
        true, cause);
    if (result == ERROR_SUCCESS) return {};
    return cause.empty() ? "error " + std::to_string(result) : cause;
}

}  // namespace winshim::registry
