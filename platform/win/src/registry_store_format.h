// The store file's format: a key tree as text, and text read back as a key
// tree, within the bounds of a store.
#pragma once

#include "registry_keys.h"

#include "win/windows.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace winshim::registry {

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

// Why a store larger than kMaxStoreSize is refused, in the words of the
// store's causes.
std::string tooLarge();

}  // namespace winshim::registry
