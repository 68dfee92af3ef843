// The registry's key tree: keys with their values and subkeys, found by name.
#pragma once

#include "win/windows.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winshim::registry {

enum class Root { LocalMachine, CurrentUser };
constexpr int kRootCount = 2;

// Key and value names compare like the Windows registry: ASCII letters
// without regard to case, every other byte as it is. This orders them so,
// for the index of a key's names.
struct NameOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;  // the bytes as given
};

// A key's values or its subkeys, in the order each was first written and
// found by name: a short list name by name, a longer one through an index of
// its names, so that a list of any length is searched in logarithmic time
// and the many keys with few names below them keep no index.
template <typename Entry>
class NamedList {
public:
    const std::vector<Entry>& entries() const { return m_entries; }
    Entry* find(std::string_view name);
    const Entry* find(std::string_view name) const { return const_cast<NamedList*>(this)->find(name); }
    // The entry of that name; one made of args, after the others, when there
    // is none (added then says so). args are read only to make one.
    template <typename... Args>
    Entry& findOrAdd(std::string_view name, bool& added, Args&&... args);
    // Removes the entry of that name, the others keeping their order; false
    // when there is none.
    bool remove(std::string_view name);
    // The entries, the list left empty.
    std::vector<Entry> take();
    // Holds entries, without an index, in an empty list (as a key being
    // freed carries the keys still to free).
    void hold(std::vector<Entry>&& entries) noexcept { m_entries = std::move(entries); }

private:
    using Index = std::map<std::string, std::size_t, NameOrder>;  // name -> place

    std::vector<Entry> m_entries;
    std::unique_ptr<Index> m_index;  // none while the list is short
};

// A key with its values and subkeys. A key frees the keys below it without
// recursion and without taking memory, which may have run out.
class Key {
public:
    Key() = default;
    explicit Key(std::string_view name) : m_name(name) {}
    ~Key();
    Key(Key&&) noexcept = default;
    Key& operator=(Key&&) noexcept = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    const std::string& name() const { return m_name; }
    const std::vector<Value>& values() const { return m_values.entries(); }
    const std::vector<Key>& subkeys() const { return m_subkeys.entries(); }

    Key* subkey(std::string_view keyName) { return m_subkeys.find(keyName); }
    const Key* subkey(std::string_view keyName) const { return m_subkeys.find(keyName); }
    const Value* value(std::string_view valueName) const { return m_values.find(valueName); }

    // A new subkey, after the others; keyName must be none of theirs.
    Key& addSubkey(std::string keyName);
    // The subkey of that name, made after the others when there is none
    // (added then says so).
    Key& subkeyOrAdd(std::string_view keyName, bool& added);
    // Removes the subkey of that name; false when there is none.
    bool removeSubkey(std::string_view keyName) { return m_subkeys.remove(keyName); }
    // Writes a value: one of that name keeps its name and its place.
    void setValue(std::string_view valueName, DWORD type, std::string data);
    // A new value, after the others; false (and nothing added) when one of
    // that name exists.
    bool addValue(Value value);
    // Removes the value of that name, the others keeping their order; false
    // when there is none.
    bool removeValue(std::string_view valueName) { return m_values.remove(valueName); }

private:
    std::string m_name;
    NamedList<Value> m_values;
    NamedList<Key> m_subkeys;
};

using Path = std::vector<std::string>;

struct Store {
    Key roots[kRootCount];

    Key* find(Root root, const Path& path);
    const Key* find(Root root, const Path& path) const;
    // Creates the key and any missing key above it; made gets how many keys
    // it made (none when the key exists). Names: a range of names
    // (std::string, string_view).
    template <typename Names>
    Key& create(Root root, const Names& path, std::size_t& made) {
        made = 0;
        Key* key = &roots[static_cast<int>(root)];
        for (const auto& name : path) {
            bool added = false;
            key = &key->subkeyOrAdd(name, added);
            made += added;
        }
        return *key;
    }
};

}  // namespace winshim::registry
