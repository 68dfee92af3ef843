// The read and write commands of a block's parameters: each addresses its
// block by the block's item ID and the parameter by its relative index, and
// carries the reply items of a read or the request items of a write. A block
// names its pair once, e.g.
//
//     inline constexpr BlockCommand readAt = blockRead(item_id::transducer_block_1);
//     constexpr CommandData command_data::read_trans1_st_rev = readAt(kPAStRevIndex, kStRev);
#pragma once

#include <span>

#include "items/common/command_table.h"
#include "items/common/item_data.h"

namespace items {

struct BlockCommand {
    DDLong block;
    enumDDCommandOperationType operation;

    constexpr CommandData operator()(DDLong index, std::span<const DataItem> items) const
    {
        return {block, index, operation, items};
    }
};

constexpr BlockCommand blockRead(DDLong block) { return {block, DDOperationRead}; }
constexpr BlockCommand blockWrite(DDLong block) { return {block, DDOperationWrite}; }

}  // namespace items
