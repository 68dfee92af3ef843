#include "registry_store.h"

#include "ascii.h"
#include "registry_seams.h"

#include "posix/file_descriptor.h"
#include "posix/trust.h"
#include "win/registry_store_access.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winshim::registry {

using posixio::FileDescriptor;
using posixio::fileCause;
using posixio::systemCause;
using posixio::typeProblem;
using posixio::writeAll;

// ---- key tree -------------------------------------------------------------

bool NameOrder::operator()(std::string_view a, std::string_view b) const {
    seams::countNameComparison();
    // Byte by byte, where bytes that are equal as they are need no folding.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        const auto x = static_cast<unsigned char>(lowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(lowerAscii(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

namespace {

// The most names a list holds without an index: a search reads them all.
constexpr std::size_t kUnindexed = 7;

const std::string& nameOf(const Value& value) { return value.name; }
const std::string& nameOf(const Key& key) { return key.name(); }

bool sameName(std::string_view a, std::string_view b) {
    seams::countNameComparison();
    return equalIgnoringAsciiCase(a, b);
}

// Where a name goes in an index: at the end when it orders after every name
// there (a list written in order costs one comparison a name), else at its
// lower bound; found tells whether the index holds it already.
template <typename Index>
typename Index::iterator placeOf(Index& index, std::string_view name, bool& found) {
    found = false;
    if (index.empty() || NameOrder{}(index.rbegin()->first, name)) return index.end();
    const auto place = index.lower_bound(name);
    found = !NameOrder{}(name, place->first);
    return place;
}

}  // namespace

template <typename Entry>
Entry* NamedList<Entry>::find(std::string_view name) {
    if (m_index) {
        const auto found = m_index->find(name);
        return found == m_index->end() ? nullptr : &m_entries[found->second];
    }
    for (Entry& entry : m_entries) {
        if (sameName(nameOf(entry), name)) return &entry;
    }
    return nullptr;
}

template <typename Entry>
template <typename... Args>
Entry& NamedList<Entry>::findOrAdd(std::string_view name, bool& added, Args&&... args) {
    added = false;
    bool found = false;
    typename Index::iterator place;
    if (m_index) {
        place = placeOf(*m_index, name, found);
        if (found) return m_entries[place->second];
    } else if (Entry* entry = find(name)) {
        return *entry;
    }
    m_entries.emplace_back(std::forward<Args>(args)...);
    try {
        if (m_index) {
            m_index->emplace_hint(place, nameOf(m_entries.back()), m_entries.size() - 1);
        } else if (m_entries.size() > kUnindexed) {
            auto index = std::make_unique<Index>();
            for (std::size_t at = 0; at < m_entries.size(); ++at) index->emplace(nameOf(m_entries[at]), at);
            m_index = std::move(index);
        }
    } catch (...) {
        m_entries.pop_back();
        throw;
    }
    added = true;
    return m_entries.back();
}

template <typename Entry>
bool NamedList<Entry>::remove(std::string_view name) {
    const Entry* entry = find(name);
    if (!entry) return false;
    const auto place = static_cast<std::size_t>(entry - m_entries.data());
    if (m_index) {
        m_index->erase(m_index->find(name));
        for (auto& [other, at] : *m_index) {
            if (at > place) --at;
        }
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(place));
    return true;
}

template <typename Entry>
std::vector<Entry> NamedList<Entry>::take() {
    m_index.reset();
    return std::exchange(m_entries, {});
}

template class NamedList<Value>;
template class NamedList<Key>;

Key::~Key() {
    // The keys below move into one list, each giving up its own subkeys to
    // it before it is destroyed, so no destructor goes deeper than this one.
    if (m_subkeys.entries().empty()) return;
    std::vector<Key> below = m_subkeys.take();
    while (!below.empty()) {
        if (below.back().subkeys().empty()) {
            below.pop_back();
            continue;
        }
        Key last = std::move(below.back());
        below.pop_back();
        for (Key& subkey : last.m_subkeys.take()) below.push_back(std::move(subkey));
    }
}

Key& Key::subkeyOrAdd(std::string_view keyName, bool& added) {
    return m_subkeys.findOrAdd(keyName, added, keyName);
}

Key& Key::addSubkey(std::string keyName) {
    bool added = false;
    return subkeyOrAdd(keyName, added);
}

void Key::setValue(std::string_view valueName, DWORD type, std::string data) {
    bool added = false;
    Value& value = m_values.findOrAdd(valueName, added, std::string(valueName));
    value.type = type;
    value.data = std::move(data);
}

bool Key::addValue(Value value) {
    bool added = false;
    m_values.findOrAdd(value.name, added, std::move(value));
    return added;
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
constexpr std::string_view kDamaged = "not a registry store, or damaged";

// Why a store is refused, in the words of its causes.
std::string tooLarge() {
    return "larger than a registry store may be (" + std::to_string(kMaxStoreSize >> 20) + " MiB)";
}

std::string tooDeep() {
    return "deeper than a registry store may be (" + std::to_string(kMaxKeyDepth) + " levels of keys)";
}

std::string tooManyKeys() {
    return "more keys and values than a registry store may hold (" + std::to_string(kMaxEntries) + ")";
}

// Counts the bytes of a text instead of writing them, so that the writer
// reserves what its text takes.
class TextSize {
public:
    std::size_t size() const { return m_size; }
    TextSize& operator+=(char) {
        ++m_size;
        return *this;
    }
    TextSize& operator+=(std::string_view text) {
        m_size += text.size();
        return *this;
    }
    void append(const char*, std::size_t count) { m_size += count; }
    void appendHex(std::string_view bytes) { m_size += 2 * bytes.size(); }

private:
    std::size_t m_size = 0;
};

template <typename Out>
void appendQuoted(Out& out, std::string_view text) {
    out += '"';
    // The bytes written as they are go in by runs, the others each as %XX.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '%') continue;
        out += text.substr(run, i - run);
        const char escaped[] = {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
        out.append(escaped, sizeof escaped);
        run = i + 1;
    }
    out += text.substr(run);
    out += '"';
}

template <typename Out>
void appendHex(Out& out, std::string_view bytes) {
    out += 'x';
    if constexpr (std::is_same_v<Out, TextSize>) {
        out.appendHex(bytes);
    } else {
        std::size_t at = out.size();
        out.resize(at + 2 * bytes.size());
        for (char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            out[at++] = kHexDigits[byte >> 4];
            out[at++] = kHexDigits[byte & 0x0F];
        }
    }
}

// A key's K line, with the names of the keys on its path, and its V lines.
template <typename Out>
void appendKey(Out& out, std::size_t& records, int root, const std::vector<const std::string*>& path,
               const Key& key) {
    out += 'K';
    out += ' ';
    out += kRootTokens[root];
    for (const std::string* name : path) {
        out += ' ';
        appendQuoted(out, *name);
    }
    out += '\n';
    ++records;
    for (const Value& value : key.values()) {
        out += "V ";
        appendQuoted(out, value.name);
        out += ' ';
        out += std::string_view(std::to_string(value.type));
        out += ' ';
        appendHex(out, value.data);
        out += '\n';
        ++records;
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
    bool escaped = false;  // quoted with a %XX in it: its text is decoded
    std::string decoded;
    std::string_view raw;  // the token as the line has it, without quotes

    std::string_view text() const { return escaped ? std::string_view(decoded) : raw; }
};

// Splits a line into tokens separated by single blanks; past limit tokens
// it stops, with limit + 1 in tokens, so a line too long for any record
// costs no more than one that fits.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::size_t limit) {
    std::size_t i = 0;
    while (i < line.size() && tokens.size() <= limit) {
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            const std::size_t start = ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '%') {
                    if (!token.escaped) token.decoded.assign(line.substr(start, i - start));
                    token.escaped = true;
                    char byte = 0;
                    if (i + 2 >= line.size() || !decodeByte(line[i + 1], line[i + 2], byte)) return false;
                    token.decoded += byte;
                    i += 3;
                } else {
                    if (token.escaped) token.decoded += line[i];
                    ++i;
                }
            }
            if (i == line.size()) return false;  // no closing quote
            token.raw = line.substr(start, i - start);
            ++i;
        } else {
            const std::size_t end = std::min(line.find(' ', i), line.size());
            token.raw = line.substr(i, end - i);
            if (token.raw.empty()) return false;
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
    bytes.resize(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!decodeByte(text[2 * i + 1], text[2 * i + 2], bytes[i])) return false;
    }
    return true;
}

bool validKeyName(std::string_view name) {
    return !name.empty() && name.find('\\') == std::string_view::npos;
}

// The most tokens of a record: K, the root and the path of the deepest key.
constexpr std::size_t kMaxTokens = 2 + kMaxKeyDepth;

struct ParseState {
    Store store;
    Key* current = nullptr;  // the key the V lines belong to
    bool rootSeen[kRootCount] = {};
    std::size_t entries = 0;  // keys below the roots (those named on a path included) and values
    std::vector<std::string_view> path;  // of the K line read last
    // The keys on that line's path, below the root it names.
    int chainRoot = -1;
    std::vector<Key*> chain;
};

// What reading a record, or a whole store, came to.
enum class Record { Read, Damaged, TooDeep, TooManyEntries, TooLarge };

std::string refusal(Record record) {
    switch (record) {
    case Record::TooDeep: return tooDeep();
    case Record::TooManyEntries: return tooManyKeys();
    case Record::TooLarge: return tooLarge();
    default: return std::string(kDamaged);
    }
}

// One K or V line.
Record parseRecord(const std::vector<Token>& tokens, ParseState& state) {
    Key*& current = state.current;
    const std::string_view kind = tokens[0].text();
    if (tokens[0].quoted) return Record::Damaged;
    if (kind == "K") {
        if (tokens.size() < 2 || tokens[1].quoted) return Record::Damaged;
        int root = 0;
        while (root < kRootCount && tokens[1].text() != kRootTokens[root]) ++root;
        if (root == kRootCount) return Record::Damaged;
        if (tokens.size() > kMaxTokens) return Record::TooDeep;
        std::vector<std::string_view>& path = state.path;
        path.clear();
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            if (!tokens[i].quoted || !validKeyName(tokens[i].text())) return Record::Damaged;
            path.push_back(tokens[i].text());
        }
        // The keys that this line's path shares with the last one, name for
        // name in the same bytes, are those of the last line, found without
        // a lookup; the keys below them are only added to since.
        std::vector<Key*>& chain = state.chain;
        std::size_t level = 0;
        Key* key = &state.store.roots[root];
        if (state.chainRoot == root) {
            while (level < path.size() && level < chain.size() && chain[level]->name() == path[level]) {
                key = chain[level++];
            }
        }
        chain.resize(level);
        state.chainRoot = root;
        // Each key is written once, after its root; the keys its path names
        // count toward the bound as it is made, so no more are ever made.
        std::size_t made = 0;
        for (; level < path.size(); ++level) {
            bool added = false;
            key = &key->subkeyOrAdd(path[level], added);
            made += added;
            chain.push_back(key);
        }
        current = key;
        if (path.empty()) return std::exchange(state.rootSeen[root], true) ? Record::Damaged : Record::Read;
        state.entries += made;
        if (state.entries > kMaxEntries) return Record::TooManyEntries;
        return made > 0 && state.rootSeen[root] ? Record::Read : Record::Damaged;
    }
    if (kind == "V") {
        if (!current || tokens.size() != 4 || !tokens[1].quoted || tokens[2].quoted || tokens[3].quoted) {
            return Record::Damaged;
        }
        std::size_t type = 0;
        Value value;
        if (!parseNumber(tokens[2].text(), type) || type > 0xFFFFFFFFu) return Record::Damaged;
        if (!parseHex(tokens[3].text(), value.data)) return Record::Damaged;
        value.name = tokens[1].text();
        value.type = static_cast<DWORD>(type);
        if (!current->addValue(std::move(value))) return Record::Damaged;
        return ++state.entries > kMaxEntries ? Record::TooManyEntries : Record::Read;
    }
    return Record::Damaged;
}

}  // namespace

namespace {

// The text of a store, or its size; false once it grows past kMaxStoreSize.
template <typename Out>
bool writeText(const Store& store, Out& out) {
    out += kHeader;
    out += '\n';
    std::size_t records = 0;
    // Depth first, parents before children, without recursion: the keys on
    // the way down with the place of the next subkey of each, and their names.
    struct Visit {
        const Key* key;
        std::size_t next;
    };
    std::vector<Visit> way;
    std::vector<const std::string*> path;
    for (int root = 0; root < kRootCount; ++root) {
        appendKey(out, records, root, path, store.roots[root]);
        way.push_back({&store.roots[root], 0});
        while (!way.empty()) {
            if (out.size() > kMaxStoreSize) return false;
            Visit& top = way.back();
            if (top.next == top.key->subkeys().size()) {
                way.pop_back();
                if (!way.empty()) path.pop_back();
                continue;
            }
            const Key& subkey = top.key->subkeys()[top.next++];
            path.push_back(&subkey.name());
            appendKey(out, records, root, path, subkey);
            way.push_back({&subkey, 0});
        }
    }
    out += std::string_view("E " + std::to_string(records) + '\n');
    return out.size() <= kMaxStoreSize;
}

}  // namespace

bool serialize(const Store& store, std::string& out) {
    out.clear();
    // The text is counted first, so that it takes the memory it needs.
    TextSize size;
    if (!writeText(store, size)) return false;
    out.reserve(size.size());
    return writeText(store, out);
}

namespace {

// Reads a store's text: the header, the records, and the end line, in one
// pass.
Record read(std::string_view text, Store& store) {
    store = Store{};
    if (text.empty() || text.back() != '\n') return Record::Damaged;
    text.remove_suffix(1);

    const std::size_t headerEnd = text.find('\n');
    const std::size_t lastStart = text.rfind('\n');
    if (headerEnd == std::string_view::npos || text.substr(0, headerEnd) != kHeader) return Record::Damaged;
    ParseState state;
    std::size_t records = 0;
    std::vector<Token> tokens;
    for (std::size_t start = headerEnd + 1; start <= lastStart; ++records) {
        const std::size_t end = text.find('\n', start);
        tokens.clear();
        if (!tokenize(text.substr(start, end - start), tokens, kMaxTokens) || tokens.empty()) return Record::Damaged;
        if (const Record record = parseRecord(tokens, state); record != Record::Read) return record;
        start = end + 1;
    }
    std::vector<Token> end;
    std::size_t counted = 0;
    if (!tokenize(text.substr(lastStart + 1), end, kMaxTokens) || end.size() != 2 || end[0].quoted ||
        end[0].text() != "E" || end[1].quoted || !parseNumber(end[1].text(), counted) || counted != records) {
        return Record::Damaged;
    }
    store = std::move(state.store);
    return Record::Read;
}

}  // namespace

LONG parse(std::string_view text, Store& store, std::string* problem) {
    const Record record = read(text, store);
    if (record == Record::Read) return ERROR_SUCCESS;
    if (problem) *problem = refusal(record);
    return ERROR_BADDB;
}

LONG fileText(Store&& store, std::string& text, std::string* problem) {
    const bool fits = serialize(store, text);
    store = Store{};  // its memory, before the text is read back
    Store readBack;
    const Record record = fits ? read(text, readBack) : Record::TooLarge;
    if (record == Record::Read) return ERROR_SUCCESS;
    if (problem) *problem = (record == Record::TooManyEntries ? "the write would give it " : "the write would make it ") +
                            refusal(record);
    return record == Record::TooLarge || record == Record::TooManyEntries ? ERROR_DISK_FULL : ERROR_BADDB;
}

// ---- the store file -------------------------------------------------------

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
    case EFBIG:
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
// The characters that mkostemp puts in place of a name's six Xs.
constexpr std::size_t kTemporarySuffixLength = 6;
bool temporarySuffixCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether an entry belongs to root or this process's user, as every entry
// on a path that passed the judge does.
bool ownEntry(const struct stat& status) { return status.st_uid == 0 || status.st_uid == ::geteuid(); }

// Makes the store's folder where it is missing, once it is judged: from the
// last folder of its path that exists, each missing folder made exclusively
// and opened through no link, one name at a time; the folders that exist
// are passed as the judge passed them. A name that another user made since
// the judge (a folder, or a link where it leads) is not gone into: the
// making stops there, and the judge that follows names it. A failure names
// the store and the folder that could not be made.
LONG makeFolder(const std::string& path, std::string& cause) {
    const std::string folder = directoryOf(path);
    seams::beforeMakingFolder(folder.c_str());
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    FileDescriptor at(::open(folder.front() == '/' ? "/" : ".", kFlags));
    std::string reached = folder.front() == '/' ? "" : ".";
    const auto fail = [&](int error) {
        const LONG result = errorFromErrno(error, reached.empty() ? "/" : reached, cause);
        cause = path + ": its folder cannot be made (" + cause + ")";
        return result;
    };
    if (!at.valid()) return fail(errno);
    for (std::size_t start = 0; start < folder.size();) {
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        const std::string name = folder.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == ".") continue;
        reached += '/' + name;
        if (reached.starts_with("./")) reached.erase(0, 2);
        FileDescriptor next(::openat(at.get(), name.c_str(), kFlags));
        bool made = false;
        if (!next.valid() && errno == ENOENT) {
            made = ::mkdirat(at.get(), name.c_str(), 0700) == 0;
            if (!made && errno != EEXIST) return fail(errno);
            next.reset(::openat(at.get(), name.c_str(), made ? kFlags | O_NOFOLLOW : kFlags));
        }
        if (!next.valid()) return fail(errno);
        struct stat entry {};
        struct stat reachedThrough {};
        if (!made && (::fstatat(at.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !ownEntry(entry) ||
                      ::fstat(next.get(), &reachedThrough) != 0 || !ownEntry(reachedThrough))) {
            return ERROR_SUCCESS;
        }
        at = std::move(next);
    }
    return ERROR_SUCCESS;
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

// Whether a folder, as walked, is missing and would be made in a sticky
// folder that others can write, as in /tmp, the way there passing the rule. The rule
// refuses such a place, as another user could make the folder first; the
// store may use it, because the store makes its folder itself, exclusively:
// what it makes is its user's own, and no one else can rename or remove it
// there, and a name that another user made first is theirs, refused when
// what was made is judged again.
bool missingInStickyFolder(const posixio::PathWalk& walk) {
    return !walk.whole && walk.cause.empty() && S_ISDIR(walk.status.st_mode) && (walk.status.st_mode & S_ISVTX);
}

// A store is kept only in a folder that no other user can write, by the
// rule that judges the trial program's places (posix/trust.h): another user
// could otherwise put a store of theirs, or a link, where this one is read
// and written. A folder that is not there is judged where it would be made,
// before a write makes it: a missing folder in a sticky folder passes, and
// holds an empty store, until it is made; made is the judge after making,
// which it no longer passes.
LONG checkFolder(const std::string& path, std::string& cause, bool made = false) {
    const std::string folder = directoryOf(path);
    const posixio::PathWalk walk = posixio::walkPath(folder);
    const std::string problem = posixio::othersCanWriteIn(folder, walk);
    if (problem.empty() || (!made && missingInStickyFolder(walk))) return ERROR_SUCCESS;
    cause = path + ": another user can write in its folder " + problem +
            " (DTM_REGISTRY_FILE may name a store in a folder of your own)";
    return ERROR_ACCESS_DENIED;
}

// The store names the module a host loads, so a store file that another
// user owns or can write is neither believed nor written, by the same rule.
LONG checkStoreFile(const std::string& path, std::string& cause) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return ERROR_SUCCESS;
    const posixio::PathWalk walk = posixio::walkPath(path);
    if (walk.cause.empty()) return ERROR_SUCCESS;
    cause = path + ": another user can change the store: " + walk.cause;
    return ERROR_ACCESS_DENIED;
}

// Where a store is read and written: its path, with its folder and its file
// judged.
LONG trustedStorePath(std::string& path, std::string& cause) {
    if (const LONG result = storePath(path); result != ERROR_SUCCESS) return result;
    if (const LONG result = checkFolder(path, cause); result != ERROR_SUCCESS) return result;
    return checkStoreFile(path, cause);
}

// A file-size limit fails a write with EFBIG, like a full disk, instead of
// ending the process with SIGXFSZ, while it lives: the signal is blocked in
// this thread, and one that a write raised meanwhile is taken from the
// thread's pending signals before the thread's mask is put back. The
// process's dispositions, which are its host's, stay as they are.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        ::sigemptyset(&m_fileSize);
        ::sigaddset(&m_fileSize, SIGXFSZ);
        m_restore = ::pthread_sigmask(SIG_BLOCK, &m_fileSize, &m_previous) == 0;
    }
    ~FileSizeSignalHeld() {
        if (!m_restore) return;
        sigset_t pending;
        if (!::sigismember(&m_previous, SIGXFSZ) && ::sigpending(&pending) == 0 && ::sigismember(&pending, SIGXFSZ)) {
            const timespec now{};
            while (::sigtimedwait(&m_fileSize, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t m_fileSize {};
    sigset_t m_previous {};
    bool m_restore = false;
};

// Writes the new store beside the old one with the old one's mode, syncs it
// and renames it over the old one, so that a reader sees either store whole.
// The new file is made exclusively, so no link is followed. A trial stops
// before the rename. A failure names the store (the new file is gone by
// then) or, when no file can be made beside it, its folder.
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
    TemporaryFile temporary(name, made);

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

// Temporary files of writes that never reached their rename, as far as the
// file system tells that a writer of this user made them: named as a write
// names them, regular files of this effective user without a second name.
// Only called under the writers' lock, when no other write is under way.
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

// The store file a write replaces, and the mode its new file gets: a
// symbolic link is refused (renaming over it would replace the link, not
// write where it leads), as is a store file that is marked read-only (no
// write permission for anyone, which binds root too) or that this process
// may not write (renaming over it would otherwise succeed and drop the
// mark). The new file keeps the old one's mode; a new store is 0600.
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

// Opens the writers' lock file without following a link: made exclusively
// when there is none, else the one there, which must be a regular file of
// this user or of root (one of another user's would let that user hold
// every write off).
LONG openLock(const std::string& lockPath, FileDescriptor& lock, std::string& cause) {
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor file;
    int error = 0;
    // A lock file that is removed between the two opens is made again.
    for (int tries = 0; tries < 3 && !file.valid(); ++tries) {
        file.reset(::open(lockPath.c_str(), kFlags | O_CREAT | O_EXCL, 0600));
        error = errno;
        if (file.valid() || error != EEXIST) break;
        file.reset(::open(lockPath.c_str(), kFlags));
        error = errno;
        if (!file.valid() && error != ENOENT) break;
    }
    if (!file.valid()) {
        struct stat status {};
        if (error == ELOOP && ::lstat(lockPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            cause = lockPath + ": is a symbolic link, which the writers' lock is never opened through";
            return ERROR_ACCESS_DENIED;
        }
        return errorFromErrno(error, lockPath, cause);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return errorFromErrno(errno, lockPath, cause);
    if (const std::string problem = typeProblem(status.st_mode); !problem.empty()) {
        cause = lockPath + ": " + problem;
        return ERROR_ACCESS_DENIED;
    }
    if (status.st_uid != ::geteuid() && status.st_uid != 0) {
        cause = lockPath + ": owned by user ID " + std::to_string(status.st_uid) + ", neither this user nor root";
        return ERROR_ACCESS_DENIED;
    }
    lock = std::move(file);
    return ERROR_SUCCESS;
}

// The writers' lock: an advisory lock on a file beside the store, held from
// reading the store to replacing it. A lock that another process holds
// longer than the wait is a failure that says so, and one that shared, when
// given, keeps.
LONG lockStore(const std::string& path, std::chrono::milliseconds wait, LockWait* shared, FileDescriptor& lock,
               std::string& cause) {
    const std::string lockPath = path + ".lock";
    FileDescriptor file;
    if (const LONG result = openLock(lockPath, file, cause); result != ERROR_SUCCESS) return result;
    const auto start = seams::now();
    for (auto step = std::chrono::milliseconds(1); ::flock(file.get(), LOCK_EX | LOCK_NB) != 0;) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errorFromErrno(errno, lockPath, cause);
        const auto left = wait - std::chrono::duration_cast<std::chrono::milliseconds>(seams::now() - start);
        if (left <= std::chrono::milliseconds(0)) {
            if (shared) shared->settle(false);
            cause = lockPath + ": another process holds the writers' lock (a write waits " +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLockWait).count()) +
                    " s for it at most)";
            return ERROR_LOCK_VIOLATION;
        }
        seams::pause(std::min(step, left));
        step = std::min(step * 2, std::chrono::milliseconds(50));
    }
    if (shared) shared->settle(true);
    lock = std::move(file);
    return ERROR_SUCCESS;
}

}  // namespace

void report(LONG code, const std::string& cause) {
    if (const auto collector = reinterpret_cast<decltype(&winshim_registry_failure_v1)>(
            ::dlsym(RTLD_DEFAULT, "winshim_registry_failure_v1"))) {
        collector(code, cause.c_str());
    }
}

namespace {

LONG readStore(Store& store, std::string& cause) {
    std::string path;
    if (const LONG result = trustedStorePath(path, cause); result != ERROR_SUCCESS) return result;
    return loadStore(path, store, cause);
}

// Reports a failure that has a cause (or is a key deleted meanwhile).
LONG reported(LONG result, const std::string& cause) {
    if (result != ERROR_SUCCESS && (!cause.empty() || result == ERROR_KEY_DELETED)) report(result, cause);
    return result;
}

}  // namespace

LONG readStore(Store& store) {
    std::string cause;
    return reported(readStore(store, cause), cause);
}

std::string readProblem() {
    Store store;
    std::string cause;
    readStore(store, cause);
    return cause;
}

LONG StoreChange::begin(LockWait* wait, bool trial, std::string& cause) {
    if (const LONG result = trustedStorePath(m_path, cause); result != ERROR_SUCCESS) return result;
    if (const LONG result = makeFolder(m_path, cause); result != ERROR_SUCCESS) return result;
    if (const LONG result = checkFolder(m_path, cause, true); result != ERROR_SUCCESS) return result;
    const std::chrono::milliseconds waitFor = trial ? std::chrono::milliseconds(0) : wait ? wait->left() : kLockWait;
    if (const LONG result = lockStore(m_path, waitFor, wait, m_lock, cause); result != ERROR_SUCCESS) return result;
    // Judged again under the lock: the file may have been put there since.
    if (const LONG result = checkStoreFile(m_path, cause); result != ERROR_SUCCESS) return result;
    if (const LONG result = checkReplaceable(m_path, m_mode, cause); result != ERROR_SUCCESS) return result;
    return loadStore(m_path, m_store, cause);
}

LONG StoreChange::open(LockWait* wait) {
    std::string cause;
    return reported(begin(wait, false, cause), cause);
}

LONG StoreChange::write(bool trial, std::string& cause) {
    if (const LONG result = checkReplaceable(m_path, m_mode, cause); result != ERROR_SUCCESS) return result;
    std::string text;
    std::string problem;
    if (const LONG result = fileText(std::move(m_store), text, &problem); result != ERROR_SUCCESS) {
        cause = m_path + ": " + problem;
        return result;
    }
    removeLeftovers(m_path);
    return replaceFile(m_path, text, m_mode, trial, cause);
}

LONG StoreChange::commit() {
    std::string cause;
    LONG result = m_failure;
    if (result == ERROR_SUCCESS && m_edited && m_lock.valid()) result = reported(write(false, cause), cause);
    m_store = Store{};
    m_lock.reset();
    m_edited = false;
    return result;
}

LONG updateStore(const Change& change, LockWait* wait) {
    StoreChange open;
    if (const LONG result = open.open(wait); result != ERROR_SUCCESS) return result;
    bool changed = false;
    if (const LONG result = change(open.store(), changed); result != ERROR_SUCCESS) {
        reported(result, {});
        return result;
    }
    if (changed) open.edited();
    return open.commit();
}

std::string writeProblem() {
    StoreChange trial;
    std::string cause;
    LONG result = trial.begin(nullptr, true, cause);
    if (result == ERROR_SUCCESS) result = trial.write(true, cause);
    if (result == ERROR_SUCCESS) return {};
    return cause.empty() ? "error " + std::to_string(result) : cause;
}

}  // namespace winshim::registry
