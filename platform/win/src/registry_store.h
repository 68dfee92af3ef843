// The registry's key tree and the one file that holds it.
#pragma once

#include "posix/file_descriptor.h"
#include "win/windows.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

private:
    using Index = std::map<std::string, std::size_t, NameOrder>;  // name -> place

    std::vector<Entry> m_entries;
    std::unique_ptr<Index> m_index;  // none while the list is short
};

// A key with its values and subkeys. A key frees the keys below it without
// recursion.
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

// The largest store file that is read; a larger one is refused unread.
constexpr std::size_t kMaxStoreSize = std::size_t{16} << 20;
// The most levels of keys below a root, as the system stood in for allows.
constexpr std::size_t kMaxKeyDepth = 512;
// The most keys and values below the roots that a store may make, the keys
// that its key lines name on their paths included: what its memory grows
// with, so that any store within the bounds is read and written in memory of
// a few hundred MB (scripts/measure-store.sh). A store that the writer writes
// (a key a line, with its whole path) meets the size first; one whose key
// lines name keys on their paths meets this.
constexpr std::size_t kMaxEntries = 2'000'000;
// How long a write waits for another process's writers' lock.
constexpr std::chrono::milliseconds kLockWait = std::chrono::seconds(10);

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

// The store's file format (versioned text; every name and every data byte is
// escaped, so any byte survives), in memory of its own size. False once the
// text would grow past kMaxStoreSize.
bool serialize(const Store& store, std::string& out);
// ERROR_BADDB for anything that is not a complete store of this format, or
// one deeper than kMaxKeyDepth or with more than kMaxEntries keys and values; problem then
// gets why, in the words of the store's causes ("deeper than a registry store
// may be (512 levels of keys)").
LONG parse(std::string_view text, Store& store, std::string* problem = nullptr);

// The text a write puts in the store's file, checked against every rule that
// the reader applies, so that no write leaves a store the reader refuses:
// ERROR_DISK_FULL for one larger than kMaxStoreSize or with more than
// kMaxEntries keys and values, ERROR_BADDB for any other rule, problem then getting why
// ("the write would make it deeper than a registry store may be (512 levels
// of keys)"). The store is freed before its text is read back.
LONG fileText(Store&& store, std::string& text, std::string* problem = nullptr);

// The current store; a store file that does not exist yet is an empty store.
LONG readStore(Store& store);

// Why the store cannot be read now: the cause with the file it concerns
// ("/x/registry: is a directory", "/x/registry: an empty file, not a
// registry store"), or an empty text when it can (or when no file is to
// blame: no store path at all).
std::string readProblem();

// The wait for another process's writers' lock that the writes through the
// keys of one connection share: once a write's wait has run out, the next
// ones try the lock once, without waiting, until one of them gets it; so a
// lock held throughout costs a run of writes one wait, not one each.
class LockWait {
public:
    std::chrono::milliseconds left() const { return m_ranOut ? std::chrono::milliseconds(0) : kLockWait; }
    void settle(bool locked) { m_ranOut = !locked; }

private:
    std::atomic<bool> m_ranOut{false};
};

// One change of the store: the writers' lock taken, the store read under it
// and edited in memory, then written in one write (the store file replaced
// atomically, unless the new store is one that the reader would refuse) and
// the lock let go. A change that is dropped, or whose edit failed, writes
// nothing. Failures go to the program's collector as they happen.
class StoreChange {
public:
    StoreChange() = default;
    StoreChange(const StoreChange&) = delete;
    StoreChange& operator=(const StoreChange&) = delete;
    ~StoreChange() = default;  // drops what is not committed

    // Takes the lock, waiting as long as wait has left (kLockWait without
    // one), and reads the store; the store's folder is judged, made where it
    // is missing, and judged again.
    LONG open(LockWait* wait);
    Store& store() { return m_store; }
    // Marks the store as edited, or the edit as failed: a failed edit is
    // answered by commit, and nothing is written.
    void edited() { m_edited = true; }
    void failed(LONG code) {
        if (m_failure == ERROR_SUCCESS) m_failure = code;
    }
    // Writes the store when it was edited and no edit failed, and lets the
    // lock go: the first failure, or ERROR_SUCCESS.
    LONG commit();

private:
    friend std::string writeProblem();
    // A trial does not wait for the lock, and its write stops before the
    // rename.
    LONG begin(LockWait* wait, bool trial, std::string& cause);
    LONG write(bool trial, std::string& cause);

    std::string m_path;
    posixio::FileDescriptor m_lock;
    mode_t m_mode = 0600;
    Store m_store;
    bool m_edited = false;
    LONG m_failure = ERROR_SUCCESS;
};

// One change that change edits: its answer, or the first failure on the way.
using Change = std::function<LONG(Store& store, bool& changed)>;
LONG updateStore(const Change& change, LockWait* wait = nullptr);

// Hands a failure to the program's collector (win/registry_store_access.h),
// when the program has one.
void report(LONG code, const std::string& cause);

// Goes through a write that changes nothing, stopping before it would
// replace the store: the system's cause of the first step that fails, with
// the file it concerns, or an empty text when a write would succeed now.
std::string writeProblem();

}  // namespace winshim::registry
