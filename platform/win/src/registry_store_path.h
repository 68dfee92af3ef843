// Where the store is kept: its path, its folder judged and made, and its file
// judged, by the rule that a file is trusted only where no other user can
// change it (posix/trust.h).
#pragma once

#include "win/windows.h"

#include <string>

namespace winshim::registry {

// The store's path: DTM_REGISTRY_FILE, else tvq-dtm/registry in the user's
// state folder.
LONG storePath(std::string& path);

// The folder that a path names its file in: "." for a bare name.
std::string directoryOf(const std::string& path);

// The last name of a path.
std::string baseNameOf(const std::string& path);

// Makes the store's folder where it is missing, once it is judged: from the
// last folder of its path that exists, each missing folder made exclusively
// and opened through no link, one name at a time; the folders that exist
// are passed as the judge passed them. A name that another user made since
// the judge (a folder, or a link where it leads) is not gone into: the
// making stops there, and the judge that follows names it. A failure names
// the store and the folder that could not be made.
LONG makeFolder(const std::string& path, std::string& cause);

// A store is kept only in a folder that no other user can write, by the
// rule that judges the trial program's places (posix/trust.h): another user
// could otherwise put a store of theirs, or a link, where this one is read
// and written. The folder's path is judged whole, as the kernel will
// resolve it once its missing folders are made, before a write makes any:
// each missing folder where it would be made, and what the path reaches
// past it ("new/../../shared/made" passes through shared). A missing folder
// in a sticky folder passes, and holds an empty store, until it is made
// (exclusively, its maker's alone); made is the judge after making, which
// it no longer passes.
LONG checkFolder(const std::string& path, std::string& cause, bool made = false);

// The store names the module a host loads, so a store file that another
// user owns or can write is neither believed nor written, by the same rule:
// the path here, the file read again as it is open (loadStore), each cause
// after the store's path and this. What is there and is no regular file (a
// folder, a FIFO) is refused too, before anything is made for a write.
constexpr const char* kOthersCanChange = "another user can change the store: ";
LONG checkStoreFile(const std::string& path, std::string& cause);

// Where a store is read and written: its path, with its folder and its file
// judged; a path that names a folder by its form (ending in '/', "." or
// "..") is refused before anything is made.
LONG trustedStorePath(std::string& path, std::string& cause);

}  // namespace winshim::registry
