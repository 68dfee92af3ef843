// The command table: one entry per command item, filled from the list of
// items, so that every command has its data and no data stands without its
// command (a missing or a second definition does not link).
#include "items/common/command_table.h"

namespace items {
namespace {

constexpr std::array<const CommandData*, kItemTableSize> makeCommandTable()
{
    std::array<const CommandData*, kItemTableSize> table{};
#define DD_COMMAND(id, name) table[id] = &command_data::name;
#include "engine/registry/items.def"
    return table;
}

}  // namespace

constexpr std::array<const CommandData*, kItemTableSize> g_commandTable = makeCommandTable();

}  // namespace items
