// The item table and its lookups.
#include "engine/registry/item_registry.h"

#include <algorithm>
#include <array>
#include <cstring>

// Row 0 is a placeholder with a null name, which makes an item's ID its index. The remaining rows
// come from items.def, expanded with macros that turn each entry into a record. Only variables
// bring a type and flags of their own; the other kinds get DDTypeFloat and 0 as fillers.
extern const ItemRecord g_itemRegistry[kItemTableSize] = {
    {0, nullptr, DDKindVariable, DDTypeFloat, 0},
#define DD_VARIABLE(id, name, type, flags) {id, #name, DDKindVariable, static_cast<enumDDVariableType>(type), flags},
#define DD_ITEM(id, name, kind) {id, #name, kind, DDTypeFloat, 0},
#define DD_COMMAND(id, name) DD_ITEM(id, name, DDKindCommand)
#define DD_MENU(id, name) DD_ITEM(id, name, DDKindMenu)
#define DD_METHOD(id, name) DD_ITEM(id, name, DDKindMethod)
#define DD_COLLECTION(id, name) DD_ITEM(id, name, DDKindCollection)
#define DD_UNIT(id, name) DD_ITEM(id, name, DDKindUnit)
#define DD_REFRESH(id, name) DD_ITEM(id, name, DDKindRefresh)
#define DD_BLOCK(id, name) DD_ITEM(id, name, DDKindBlock)
#include "engine/registry/items.def"
#undef DD_VARIABLE
#undef DD_ITEM
#undef DD_COMMAND
#undef DD_MENU
#undef DD_METHOD
#undef DD_COLLECTION
#undef DD_UNIT
#undef DD_REFRESH
#undef DD_BLOCK
};

namespace {

// The rows are written in ascending ID without gaps, so a record's index is
// its ID; checked here once, at compile time.
constexpr bool rowsAreIndexedById()
{
    // A second expansion of the same list, keeping only the IDs. The leading 0 stands for the
    // placeholder row.
    constexpr DDLong ids[] = {
        0,
#define DD_VARIABLE(id, name, type, flags) id,
#define DD_ITEM(id, name) id,
#define DD_COMMAND DD_ITEM
#define DD_MENU DD_ITEM
#define DD_METHOD DD_ITEM
#define DD_COLLECTION DD_ITEM
#define DD_UNIT DD_ITEM
#define DD_REFRESH DD_ITEM
#define DD_BLOCK DD_ITEM
#include "engine/registry/items.def"
#undef DD_VARIABLE
#undef DD_ITEM
#undef DD_COMMAND
#undef DD_MENU
#undef DD_METHOD
#undef DD_COLLECTION
#undef DD_UNIT
#undef DD_REFRESH
#undef DD_BLOCK
    };
    // A row missing at the end would leave the IDs consecutive but the table's tail zero-filled,
    // with null names that strcmp must not meet.
    if (std::size(ids) != static_cast<std::size_t>(kItemTableSize)) return false;
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        if (ids[i] != static_cast<DDLong>(i)) return false;
    }
    return true;
}
static_assert(rowsAreIndexedById(), "items.def must list IDs 1 to 1051 in ascending order");

// Item IDs sorted by name, built on first use.
const std::array<DDLong, kHighestItemId>& idsByName()
{
    // A local static is initialized once, even with several threads. ID 1 goes to slot 0, so the
    // nameless placeholder stays out of the sort.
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

// Gives null for an ID outside the table, and for 0, so the placeholder is not handed out.
const ItemRecord* findItem(DDLong id)
{
    if (id < 1 || id > kHighestItemId) return nullptr;
    return &g_itemRegistry[id];
}

const ItemRecord* findItem(const char* name)
{
    if (name == nullptr) return nullptr;
    const auto& ids = idsByName();
    auto it = std::lower_bound(ids.begin(), ids.end(), name,
                               [](DDLong id, const char* key) { return std::strcmp(g_itemRegistry[id].name, key) < 0; });
    // lower_bound stops at the first name not less than the key, which may be a different name,
    // hence the comparison. Case matters.
    if (it == ids.end() || std::strcmp(g_itemRegistry[*it].name, name) != 0) return nullptr;
    return &g_itemRegistry[*it];
}

// An unknown ID answers false for whatever kind is asked.
bool isItemOfKind(DDLong id, enumDDObjectKind kind)
{
    const ItemRecord* record = findItem(id);
    return record != nullptr && record->kind == kind;
}
