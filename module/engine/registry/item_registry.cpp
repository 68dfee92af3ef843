// The lookup of items by name, and the check that the rows are in order.
#include "engine/registry/item_registry.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The rows are written in ascending ID without gaps, so a record's index is
// its ID; checked here once, at compile time. A missing row leaves a record
// with ID 0 at the end; a surplus row does not compile.
constexpr bool rowsAreIndexedById()
{
    for (DDLong id = 0; id < kItemTableSize; ++id) {
        if (g_itemRegistry[id].id != id) return false;
    }
    return true;
}
static_assert(rowsAreIndexedById(), "items.def must list IDs 1 to 1051 in ascending order");

// Item IDs sorted by name, built on first use.
const std::array<DDLong, kHighestItemId>& idsByName()
{
    static const std::array<DDLong, kHighestItemId> index = [] {
        std::array<DDLong, kHighestItemId> ids{};
        for (DDLong id = 1; id <= kHighestItemId; ++id) ids[id - 1] = id;
        std::sort(ids.begin(), ids.end(), [](DDLong a, DDLong b) {
            return std::strcmp(g_itemRegistry[a].name, g_itemRegistry[b].name) < 0;
        });
        return ids;
    }();
    return index;
}

}  // namespace

const ItemRecord* findItem(const char* name)
{
    if (name == nullptr) return nullptr;
    const auto& ids = idsByName();
    auto it = std::lower_bound(ids.begin(), ids.end(), name,
                               [](DDLong id, const char* key) { return std::strcmp(g_itemRegistry[id].name, key) < 0; });
    if (it == ids.end() || std::strcmp(g_itemRegistry[*it].name, name) != 0) return nullptr;
    return &g_itemRegistry[*it];
}
