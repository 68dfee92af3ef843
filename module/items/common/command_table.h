// The data of every command, reachable by item ID. Each command's data is
// written once in its own subsystem, as `command_data::<command name>`; the
// command's generated calc_X runs it as item_data::<command name>, and the
// command relations are drawn from the same entries through the table.
#pragma once

#include <array>

#include "items/common/item_data.h"

namespace command_data {
#define DD_COMMAND(id, name) extern const items::CommandData name;
#include "engine/registry/items.def"
}  // namespace command_data

namespace items {

// Indexed by item ID: the command's data, null for an item of another kind.
extern const std::array<const CommandData*, kItemTableSize> g_commandTable;

}  // namespace items
