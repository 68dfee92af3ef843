// An access control list that lets another user write a file.
#pragma once

#include <sys/types.h>
#include <sys/xattr.h>

#include <cstdint>
#include <string>

namespace test_support {

// Lets user write the entry at path as its owner does; false where the file
// system keeps no access control lists.
inline bool letWrite(const std::string& path, uid_t user)
{
    struct Entry {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    };
    struct List {
        std::uint32_t version = 2;
        Entry entries[5];
    } const list{2, {{0x01, 7, ~0u}, {0x02, 7, user}, {0x04, 5, ~0u}, {0x10, 7, ~0u}, {0x20, 5, ~0u}}};
    return ::setxattr(path.c_str(), "system.posix_acl_access", &list, sizeof list, 0) == 0;
}

}  // namespace test_support
