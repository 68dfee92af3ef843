// The one sequence every command's calc_X runs: block, relative index,
// operation, and one transaction whose request list a write fills and whose
// reply list a read fills.
#include <utility>

#include "items/common/item_data.h"

namespace items {
namespace {

// Appends the items in source order. A reference whose variable has no definition is left out
// without a gap, so the finished list can be shorter than the command's data and later items move
// up.
void addDataItems(CAttributeCalculation& calculation, CDDDataItemList& list, std::span<const DataItem> items)
{
    for (const DataItem& source : items) {
        CDDDataItem item;
        if (source.constant) {
            item.putKind(DDDataItemConstant);
            item.putConstantValue(CDDCommonVariant(source.constantValue));
        } else {
            // A constant skips this lookup, so it is added even when the references around it find
            // no definition.
            const CDDDefinition* variable = calculation.definition(source.variable);
            if (variable == nullptr) continue;
            item.putKind(DDDataItemReference);
            item.getReference()->putDefinition(*variable);
            item.putMask(source.mask);
        }
        list.Add(std::move(item), -1, -1);
    }
}

}  // namespace

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item, const CommandData& data)
{
    auto* command = dynamic_cast<CDDCommand*>(item);
    if (command == nullptr) return item;
    CTemporaryObjectPool pool;

    // Without a block from the host the command keeps its block attribute unset, but index,
    // operation and transaction are still filled in.
    if (CDDBlock* block = calculation.fetchBlock(pool, context, data.block)) command->putBlock(*block);
    command->setIndex(new CDDIndex(data.index));
    command->putOperation(data.operation);
    command->setTransactionSet(new CDDTransactionSet());

    // The transaction is completed as a local object and then moved into the set, so it goes in
    // with both lists in place. A read still gets a request list, an empty one, and a write an
    // empty reply list.
    CDDTransaction transaction(0);
    transaction.setRequest(new CDDDataItemList());
    addDataItems(calculation, *transaction.getRequest(), requestItems(data));
    transaction.setReply(new CDDDataItemList());
    addDataItems(calculation, *transaction.getReply(), replyItems(data));
    command->getTransactionSet()->Insert(std::move(transaction));

    command->putAttributesAvailable(true);
    return item;
}

}  // namespace items
