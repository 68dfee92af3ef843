// What the Transducer Block's read and write commands have in common: every
// one addresses transducer_block_1, and a value with status travels as its
// float value, then the quality and the limit part of its one status byte.
#pragma once

#include <array>

#include "items/common/block_commands.h"
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"

namespace items::transducer_commands {

inline constexpr BlockCommand readAt = blockRead(item_id::transducer_block_1);
inline constexpr BlockCommand writeAt = blockWrite(item_id::transducer_block_1);

// PAValueStatusRecord, 5 bytes: the value whole (mask 0), then the status
// byte named twice, quality (0xFC) directly before limit (0x03).
using ValueWithStatus = std::array<DataItem, 3>;

constexpr ValueWithStatus valueWithStatus(DDLong value, DDLong quality, DDLong limit)
{
    return {ref(value), paQualityItem(quality), paLimitItem(limit)};
}

}  // namespace items::transducer_commands
