// The command relations: for every command, in ascending ID, the variables
// its transaction 0 sends (the request set) and the variables it reads back
// (the reply set), drawn from the command's own data items. A constant adds
// nothing, a mask is not carried, and a variable named twice is a member
// twice, each in its place.
#include <memory>
#include <span>

#include "engine/attribute_calculation.h"
#include "items/common/command_table.h"

namespace {

std::unique_ptr<CDDDefinitionSet> variablesOf(const CAttributeCalculation& calculation,
                                              std::span<const items::DataItem> dataItems)
{
    auto variables = std::make_unique<CDDDefinitionSet>();
    for (const items::DataItem& item : dataItems) {
        if (item.constant) continue;
        if (const CDDDefinition* variable = calculation.definition(item.variable)) variables->Insert(*variable);
    }
    return variables;
}

}  // namespace

void CAttributeCalculation::buildTransactionRelations()
{
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        const items::CommandData* command = items::g_commandTable[id];
        if (command == nullptr) continue;

        auto transaction = std::make_unique<CDDTransactionRef>(0, *definitionTable[id]);
        auto request = variablesOf(*this, items::requestItems(*command));
        auto reply = variablesOf(*this, items::replyItems(*command));
        // Both calls are made, also with an empty set. The host copies what it
        // keeps: the sets, then the reference, go before the next command.
        if (IHostServices* hostServices = services()) {
            hostServices->setRequestVariables(transaction.get(), request.get());
        }
        if (IHostServices* hostServices = services()) {
            hostServices->setReplyVariables(transaction.get(), reply.get());
        }
        request.reset();
        reply.reset();
    }
}
