// The 1051 items of the device description: ID, name and kind. One table,
// read by every subsystem; the rows live in items.def.
#pragma once

#include <cstdint>

#include "ddlib/types.h"

constexpr DDLong kHighestItemId = 1051;
constexpr int kItemTableSize = kHighestItemId + 1;

struct ItemRecord {
    DDLong id;
    const char* name;
    enumDDObjectKind kind;
};

// Item IDs by name: item_id::phys_tag_desc is 76.
namespace item_id {
enum : DDLong {
#define DD_VARIABLE(id, name) name = id,
#define DD_COMMAND(id, name) name = id,
#define DD_MENU(id, name) name = id,
#define DD_METHOD(id, name) name = id,
#define DD_COLLECTION(id, name) name = id,
#define DD_UNIT(id, name) name = id,
#define DD_REFRESH(id, name) name = id,
#define DD_BLOCK(id, name) name = id,
#include "engine/registry/items.def"
};
}  // namespace item_id

// Indexed by item ID; entry 0 is empty (name null).
inline constexpr ItemRecord g_itemRegistry[kItemTableSize] = {
    {0, nullptr, DDKindVariable},
#define DD_ITEM(id, name, kind) {id, #name, kind},
#define DD_VARIABLE(id, name) DD_ITEM(id, name, DDKindVariable)
#define DD_COMMAND(id, name) DD_ITEM(id, name, DDKindCommand)
#define DD_MENU(id, name) DD_ITEM(id, name, DDKindMenu)
#define DD_METHOD(id, name) DD_ITEM(id, name, DDKindMethod)
#define DD_COLLECTION(id, name) DD_ITEM(id, name, DDKindCollection)
#define DD_UNIT(id, name) DD_ITEM(id, name, DDKindUnit)
#define DD_REFRESH(id, name) DD_ITEM(id, name, DDKindRefresh)
#define DD_BLOCK(id, name) DD_ITEM(id, name, DDKindBlock)
#include "engine/registry/items.def"
#undef DD_ITEM
};

// The record of an ID, or null for an ID outside 1 to 1051.
constexpr const ItemRecord* findItem(DDLong id)
{
    return id >= 1 && id <= kHighestItemId ? &g_itemRegistry[id] : nullptr;
}

// Whether id is the ID of an item of that kind.
constexpr bool isItemOfKind(DDLong id, enumDDObjectKind kind)
{
    const ItemRecord* record = findItem(id);
    return record != nullptr && record->kind == kind;
}

// The type code and class bits (bit n is class bit n) a variable registers
// with: those of its data, item_data::<name>, but for the few registered with
// another type (item_data_functions.cpp). Float and no bits for an ID that is
// not a variable's.
struct VariableRegistration {
    enumDDVariableType type;
    std::uint32_t classBits;
};
VariableRegistration registeredVariable(DDLong id);

// The label of a variable, as its data gives it (item_data_functions.cpp);
// null where it has none or the ID is not a variable's.
const char* variableLabel(DDLong id);

// Whether a variable or a transfer list names the method as an action around
// reading or writing it: the host's transfer then relies on what the method
// prepares or restores (item_data_functions.cpp).
bool isTransferAction(DDLong method);
