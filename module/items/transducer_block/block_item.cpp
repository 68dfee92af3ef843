// The Transducer Block item: the block that every Transducer Block command
// names, transducer block number 1.
#include "items/common/block.h"

using namespace items;

// ID 349.
CDDObject* CAttributeCalculation::calc_transducer_block_1(int context, CDDObject* item)
{
    return runBlock(*this, context, item, kTransducerBlockData);
}
