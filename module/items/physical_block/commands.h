// What the Physical Block's read and write commands have in common: every
// one addresses physical_block.
#pragma once

#include "items/common/block_commands.h"
#include "items/common/item_data.h"

namespace items::physical_commands {

inline constexpr BlockCommand readAt = blockRead(item_id::physical_block);
inline constexpr BlockCommand writeAt = blockWrite(item_id::physical_block);

}  // namespace items::physical_commands
