// The command table: one entry per command item, filled from the list of
// items, so that every command has its data and no data stands without its
// command (a missing or a second definition does not link).
#include "items/common/command_table.h"

namespace items {
namespace {

constexpr std::array<const CommandData*, kItemTableSize> makeCommandTable()
{
    std::array<const CommandData*, kItemTableSize> table{};
#define DD_VARIABLE(id, name, type, flags)
#define DD_COMMAND(id, name) table[id] = &command_data::name;
#define DD_MENU(id, name)
#define DD_METHOD(id, name)
#define DD_COLLECTION(id, name)
#define DD_UNIT(id, name)
#define DD_REFRESH(id, name)
#define DD_BLOCK(id, name)
#include "engine/registry/items.def"
#undef DD_VARIABLE
#undef DD_COMMAND
#undef DD_MENU
#undef DD_METHOD
#undef DD_COLLECTION
#undef DD_UNIT
#undef DD_REFRESH
#undef DD_BLOCK
    return table;
}

}  // namespace

constexpr std::array<const CommandData*, kItemTableSize> g_commandTable = makeCommandTable();

}  // namespace items
