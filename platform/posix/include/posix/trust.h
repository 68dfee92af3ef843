// Whether another user can change what a path reaches: the rule by which
// the frame library runs its trial program, and by which a file is kept
// only where no one else can replace it. Another user is any but root and
// this process's effective user. Judged by what the file system says of
// each entry (its owner, its mode, its group, an access control list),
// never by listing users: a group that can write lets no one else write
// only where it is its owner's private group, as umask 002 leaves a user's
// files (the owner's primary group, named as the owner, listing no member
// but the owner), since a group may be granted where no database lists it.
// A refusal names the entry, who else can write it and by what mode (a
// group by number and name), and what this process can do about it: as
// root, the chown or chmod that leaves it to its owner; as another user, a
// chmod of its own entry, else a folder of its own.
#pragma once

#include <sys/stat.h>

#include <string>

namespace posixio {

// A path walked one name at a time as the kernel resolves it, links
// followed, so that every folder and link it passes through is looked at,
// not only where it ends; a relative path from the working folder.
struct PathWalk {
    std::string reached;    // the path resolved, as far as it exists
    bool whole = false;     // false: reached is the last folder that exists
    struct stat status {};  // of reached
    // The first entry on the way that another user can replace, and why:
    // one of another user's ("the folder /srv belongs to user 1001 (bob);
    // chown root /srv leaves it to root"), or one that another user can
    // write (a folder that is not sticky, a file: "...; chmod go-w /srv
    // leaves it to its owner"), or the working folder that cannot be known.
    std::string cause;
};
PathWalk walkPath(const std::string& path);

// Why another user could put, replace or change what a path names, which
// may be missing, or empty: the path passes walkPath, and where it is
// missing no other user may write the last folder of its path that exists
// (and make it there), sticky or not. The answer starts with the path as
// given and reads after a verb ("it loads " + answer): "P: " and walkPath's
// cause, "P, which is missing and can be made in /tmp, writable by others
// (mode 1777)".
std::string othersCanPlace(const std::string& path);
// The same of a path already walked.
std::string othersCanPlace(const std::string& path, const PathWalk& walked);

// Why another user could add, replace or remove an entry in the folder, or
// empty: othersCanPlace, and no other user may write the folder, sticky or
// not ("F, which is writable by others (mode 1777)").
std::string othersCanWriteIn(const std::string& folder);
std::string othersCanWriteIn(const std::string& folder, const PathWalk& walked);

}  // namespace posixio
