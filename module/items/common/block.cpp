// The sequence of a block item.
#include "items/common/block.h"

namespace items {

CDDObject* runBlock(CAttributeCalculation&, int, CDDObject* item, const BlockData& data)
{
    auto* block = dynamic_cast<CDDBlock*>(item);
    if (block == nullptr) return item;
    // A block asks the host for nothing, so its pool stays empty.
    CTemporaryObjectPool pool;
    block->putType(data.type);
    block->putNumber(data.number);
    block->putBlockKind(data.kind);
    block->putAttributesAvailable(true);
    return item;
}

}  // namespace items
