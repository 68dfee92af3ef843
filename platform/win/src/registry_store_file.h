// The store's file: read whole, and replaced whole by a new file beside it.
#pragma once

#include "registry_keys.h"

#include "win/windows.h"

#include <sys/types.h>

#include <string>
#include <string_view>

namespace winshim::registry {

// Reads the store in the file at path; a file that does not exist is an
// empty store. The file is judged as it is open, by the rule that judged
// its path (checkStoreFile), and refused as that refuses it. A failure's
// cause, with the file, goes to cause.
LONG loadStore(const std::string& path, Store& store, std::string& cause);

// Writes the new store beside the old one with the old one's mode, syncs it
// and renames it over the old one, so that a reader sees either store whole.
// The new file is made exclusively, so no link is followed. A trial stops
// before the rename. A failure names the store (the new file is gone by
// then) or, when no file can be made beside it, its folder.
LONG replaceFile(const std::string& path, std::string_view contents, mode_t mode, bool trial, std::string& cause);

// Temporary files of writes that never reached their rename, as far as the
// file system tells that a writer of this user made them: named as a write
// names them, regular files of this effective user without a second name.
// Only called under the writers' lock, when no other write is under way.
void removeLeftovers(const std::string& path);

// The store file a write replaces, and the mode its new file gets: a
// symbolic link is refused (renaming over it would replace the link, not
// write where it leads), as is a store file that is marked read-only (no
// write permission for anyone, which binds root too) or that this process
// may not write (renaming over it would otherwise succeed and drop the
// mark). The new file keeps the old one's mode; a new store is 0600.
LONG checkReplaceable(const std::string& path, mode_t& mode, std::string& cause);

}  // namespace winshim::registry
