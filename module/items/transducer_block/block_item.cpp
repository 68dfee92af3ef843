// The Transducer Block item: the block that every Transducer Block command
// names, transducer block number 1.
#include "items/common/block.h"

using namespace items;

// ID 349.
constexpr BlockData item_data::transducer_block_1 = kTransducerBlockData;
