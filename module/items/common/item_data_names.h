// The data of every item whose function does nothing but run it, by the
// item's name: `item_data::<item name>`, written once beside the item in its
// own subsystem. A `DD_DATA(name)` line in the subsystem's functions.def makes
// calc_<name> hand it to the sequence of the item's kind
// (item_data_functions.cpp), so a misspelt line does not compile and a line
// without its data does not link. A command's data is its
// `command_data::<name>` (command_table.h).
#pragma once

namespace items {
struct VariableData;
struct MenuData;
struct CollectionData;
struct BlockData;
struct UnitRelationData;
struct RefreshRelationData;
}  // namespace items

namespace procedures {
struct MethodData;
}  // namespace procedures

namespace command_data {
}  // namespace command_data

namespace item_data {
using namespace command_data;
#define DD_VARIABLE(id, name) extern const items::VariableData name;
#define DD_MENU(id, name) extern const items::MenuData name;
#define DD_METHOD(id, name) extern const procedures::MethodData name;
#define DD_COLLECTION(id, name) extern const items::CollectionData name;
#define DD_UNIT(id, name) extern const items::UnitRelationData name;
#define DD_REFRESH(id, name) extern const items::RefreshRelationData name;
#define DD_BLOCK(id, name) extern const items::BlockData name;
#include "engine/registry/items.def"
}  // namespace item_data
