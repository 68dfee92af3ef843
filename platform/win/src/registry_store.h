// The registry's key tree and the one file that holds it.
#pragma once

#include "win/windows.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace winshim::registry {

enum class Root { LocalMachine, CurrentUser };
constexpr int kRootCount = 2;

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;  // the bytes as given
};

struct Key {
    std::string name;
    std::vector<Value> values;  // in the order they were first written
    std::vector<Key> subkeys;   // in the order they were created

    Key* subkey(std::string_view keyName);
    const Key* subkey(std::string_view keyName) const;
    Value* value(std::string_view valueName);
    const Value* value(std::string_view valueName) const;
};

using Path = std::vector<std::string>;

// The largest store file that is read; a larger one is refused unread.
constexpr std::size_t kMaxStoreSize = std::size_t{16} << 20;
// How long a write waits for another process's writers' lock.
constexpr std::chrono::milliseconds kLockWait = std::chrono::seconds(10);

struct Store {
    Key roots[kRootCount];

    Key* find(Root root, const Path& path);
    const Key* find(Root root, const Path& path) const;
    // Creates the key and any missing key above it; created tells whether the
    // key itself is new.
    Key& create(Root root, const Path& path, bool& created);
};

// Key and value names compare like the Windows registry: ASCII letters
// without regard to case, every other byte as it is.
bool sameName(std::string_view a, std::string_view b);

// The store's file format (versioned text; every name and every data byte is
// escaped, so any byte survives).
std::string serialize(const Store& store);
// ERROR_BADDB for anything that is not a complete store of this format.
LONG parse(std::string_view text, Store& store);

// The current store; a store file that does not exist yet is an empty store.
LONG readStore(Store& store);

// Why the store cannot be read now: the cause with the file it concerns
// ("/x/registry: is a directory", "/x/registry: an empty file, not a
// registry store"), or an empty text when it can (or when no file is to
// blame: no store path at all).
std::string readProblem();

// Reads the store under the writers' lock, lets change apply its edit and,
// when change succeeds and reports a change, replaces the store file
// atomically. The answer is change's or the first failure on the way.
using Change = std::function<LONG(Store& store, bool& changed)>;
LONG updateStore(const Change& change);

// Goes through a write that changes nothing, stopping before it would
// replace the store: the system's cause of the first step that fails, with
// the file it concerns, or an empty text when a write would succeed now.
std::string writeProblem();

}  // namespace winshim::registry
