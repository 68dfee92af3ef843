// Every item of the Transducer Block's parameters asks the host only where a
// condition reads a value, and asks alike on every request. (The walk over
// every item lives in the engine tests.)
#include <map>

#include "parameters_fixture.h"

namespace parameter_tests {
namespace {

std::unique_ptr<CDDObject> objectOfKind(const CDDDefinition& definition)
{
    switch (definition.getKind()) {
    case DDKindVariable: {
        // The host hands in the variable as registered, with its type.
        auto variable = std::make_unique<CDDVariable>(definition);
        variable->setTypeInfo(new CDDType(registeredVariable(definition.getID()).type));
        return variable;
    }
    case DDKindBlock: return std::make_unique<CDDBlock>(definition);
    case DDKindUnit: return std::make_unique<CDDUnit>(definition);
    default: return nullptr;
    }
}

using ParametersWalk = ParametersTest;

TEST_F(ParametersWalk, EachItemReadsTheHostOnlyWhereAConditionAsks)
{
    // With no values in the host, each condition reads until it fails.
    const std::map<DDLong, int> reads{
        {item_id::trans1_primary_value_unit, 3}, {item_id::trans1_low_flow_cut_off, 1},
        {item_id::trans1_displ_lin_beg, 1},      {item_id::trans1_displ_lin_end, 1},
        {item_id::trans1_density, 3},            {item_id::trans1_lin_table_x, 1},
        {item_id::trans1_lin_table_y, 2},        {item_id::trans1_sensor_tab_value, 1},
    };
    std::map<enumDDObjectKind, int> kinds;
    for (DDLong id : ownItems()) {
        const ItemRecord& record = *findItem(id);
        SCOPED_TRACE(record.name);
        std::unique_ptr<CDDObject> object = objectOfKind(*definition(id));
        ASSERT_NE(object, nullptr);
        resetReads();
        calculation.calculateAttributes11(7, object.get());
        const auto expected = reads.find(id);
        EXPECT_EQ(host.totalValueReads, expected != reads.end() ? expected->second : 0);
        ++kinds[record.kind];
    }
    EXPECT_EQ(kinds[DDKindVariable], 104);
    EXPECT_EQ(kinds[DDKindBlock], 1);
    EXPECT_EQ(kinds[DDKindUnit], 4);
}

TEST_F(ParametersWalk, RepeatedRequestsWithUnchangedValuesMakeTheSameCalls)
{
    setValue(item_id::trans1_lin_type, 20);
    setValue(item_id::trans1_lin_tab_edit_mode, 2);
    for (DDLong id : ownVariables()) {
        SCOPED_TRACE(nameOf(id));
        const Lines first = callsOf(id);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(callsOf(id), first);
    }
}

TEST_F(ParametersWalk, TheBlockItemNamesTransducerBlockOne)
{
    const int services = host.servicesFetched;
    auto block = run<CDDBlock>(item_id::transducer_block_1);
    EXPECT_EQ(block->getType(), DDBlockTransducer);
    EXPECT_EQ(block->getNumber(), 1);
    EXPECT_EQ(block->getBlockKind(), DDBlockKind0);
    EXPECT_EQ(host.servicesFetched, services);
}

}  // namespace
}  // namespace parameter_tests
