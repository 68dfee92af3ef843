#include "registry_store_format.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace winshim::registry {

std::string tooLarge() {
    return "larger than a registry store may be (" + std::to_string(kMaxStoreSize >> 20) + " MiB)";
}

// The format:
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

}  // namespace winshim::registry
