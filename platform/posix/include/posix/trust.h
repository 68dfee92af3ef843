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
// chmod of its own entry, a remove or rename of another user's file or
// link in a folder of its own, else a folder of its own.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

namespace posixio {

// A path walked one name at a time as the kernel resolves it, links
// followed, so that every folder and link it passes through is looked at,
// not only where it ends; a relative path from the working folder. Walked
// through what is missing (throughMissing), the path is walked as it will
// be once its missing folders are made: each missing name as an empty
// folder of this process's user, which a '..' leaves for the folder it
// would be made in, so that what the path reaches past it is looked at too.
struct PathWalk {
    std::string reached;    // the path resolved, as far as it exists (or would, made)
    bool whole = false;     // false: reached is the last folder that exists
    struct stat status {};  // of reached
    // Walked through what is missing: each folder in which a missing name
    // of the path would be made, with its status, in the path's order.
    struct Place {
        std::string folder;
        struct stat status {};
    };
    std::vector<Place> makeIn;
    // The first entry on the way that another user can replace, and why:
    // one of another user's ("the folder /srv belongs to user 1001 (bob);
    // chown root /srv leaves it to root"), or one that another user can
    // write (a folder that is not sticky, a file: "...; chmod go-w /srv
    // leaves it to its owner"), or the working folder that cannot be known.
    std::string cause;
};
PathWalk walkPath(const std::string& path, bool throughMissing = false);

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

// Why another user could add, replace or remove an entry in the folder once
// the folders that are missing of it are made, or empty, of the folder
// walked through what is missing: the walk's cause, a folder of its own
// that others can write, or a folder that others can write where a missing
// one would be made ("F, which is missing and can be made in /tmp, writable
// by others (mode 1777)"), unless it is sticky and stickyPasses: there a
// folder made exclusively is its maker's, which no one else can rename or
// remove.
std::string othersCanWriteOnceMade(const std::string& folder, const PathWalk& walked, bool stickyPasses);

// Why another user could change the file open on fd, which path names, or
// empty: the file as the open descriptor finds it (its owner, its mode and
// group, an access control list), so that what is read is what was judged,
// whatever was put at path since; in the words of walkPath's cause ("the
// file P belongs to user 1001 (bob)...").
std::string othersCanChange(int fd, const std::string& path);

}  // namespace posixio
