// Definition building: what the host receives, in which order, and that
// nothing leaks or repeats.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ddlib/call_trace.h"
#include "engine/attribute_calculation.h"
#include "items/common/item_data.h"
#include "support/recording_host.h"

namespace {

using testing_host::RecordingHost;

// The loop also ends at the last registration, so a host that received too few items gives a
// shorter list and a failed comparison, not an index past the end.
std::vector<DDLong> idsOf(const RecordingHost& host, std::size_t from, std::size_t count)
{
    std::vector<DDLong> ids;
    for (std::size_t i = from; i < from + count && i < host.registered.size(); ++i)
        ids.push_back(host.registered[i]->getcDefinition()->getID());
    return ids;
}

// Each test gets a fresh host and engine with one finished build. The host is declared first and
// so destroyed last, since the engine has been given its address.
class Building : public ::testing::Test {
protected:
    void SetUp() override
    {
        calculation.initialize(&host);
        calculation.buildDefinitions();
    }
    RecordingHost host;
    CAttributeCalculation calculation;
};

TEST_F(Building, RegistersEveryItemOnceKindByKindInAscendingId)
{
    // This must stop the test on failure, because the loops below index the registrations by the
    // group counts, which add up to 1051: 3 + 412 + 295 + 233 + 87 + 4 + 9 + 8.
    ASSERT_EQ(host.registered.size(), 1051u);

    std::set<DDLong> seen;
    // As many distinct IDs as registrations means that none came twice. With 1 as the smallest and
    // 1051 as the largest, 1051 distinct IDs also leave no gap.
    for (const auto& item : host.registered) seen.insert(item->getcDefinition()->getID());
    EXPECT_EQ(seen.size(), 1051u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 1051);

    // Groups in order: blocks, variables, commands, menus, methods,
    // collections, unit relations, refresh relations; each ascending.
    const std::pair<enumDDObjectKind, std::size_t> groups[] = {
        {DDKindBlock, 3},  {DDKindVariable, 412},   {DDKindCommand, 295}, {DDKindMenu, 233},
        {DDKindMethod, 87}, {DDKindCollection, 4}, {DDKindUnit, 9},      {DDKindRefresh, 8},
    };
    // Start of the current group within the registrations: the blocks take 0 to 2, the variables 3
    // to 414, the commands begin at 415.
    std::size_t at = 0;
    for (const auto& [kind, count] : groups) {
        // The order starts again with each kind, so the previous ID does too: the last block has
        // ID 349 and the first variable after it ID 1.
        DDLong previous = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            const CDDDefinition& definition = *host.registered[i]->getcDefinition();
            ASSERT_EQ(definition.getKind(), kind) << "registration " << i;
            ASSERT_GT(definition.getID(), previous) << "registration " << i;
            ASSERT_EQ(definition.name().bytes(), findItem(definition.getID())->name);
            previous = definition.getID();
        }
        at += count;
    }

    // Fixed IDs at both ends pin the order independently of the registry. Here they are the three
    // blocks, followed by the first variable.
    EXPECT_EQ(idsOf(host, 0, 4), (std::vector<DDLong>{62, 222, 349, 1}));
    // The kind is only a value in the definition; the cast checks that the object itself is of the
    // matching class.
    EXPECT_NE(dynamic_cast<CDDBlock*>(host.registered[0].get()), nullptr);
    // The last 21 registrations are the 4 collections (187 to 892), the 9 unit relations (259 to
    // 898) and the 8 refresh relations (1034 to 1043).
    EXPECT_EQ(idsOf(host, 1051 - 21, 21),
              (std::vector<DDLong>{187, 188, 189, 892, 259, 421, 422, 423, 573, 895, 896, 897, 898, 1034, 1035,
                                   1036, 1039, 1040, 1041, 1042, 1043}));
    EXPECT_EQ(host.registered.back()->getcDefinition()->name().bytes(), "trans1_lin_type_refresh");
}

TEST_F(Building, DefinitionTableHoldsEveryItemUnderItsId)
{
    // IDs start at 1 and index the table directly, so slot 0 stays empty.
    EXPECT_EQ(calculation.definitionTable[0], nullptr);
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        const CDDDefinition* definition = calculation.definitionTable[id];
        ASSERT_NE(definition, nullptr) << id;
        EXPECT_EQ(definition->getID(), id);
        EXPECT_EQ(definition->getKind(), g_itemRegistry[id].kind);
        EXPECT_EQ(definition->name().bytes(), g_itemRegistry[id].name);
        EXPECT_EQ(calculation.definition(id), definition);
    }
    // An ID outside the table, as a damaged module file may hold, has none.
    for (const DDLong id : {DDLong(-1), DDLong(kItemTableSize), DDLong(0x8c60), DDLong(0x7fffffff)})
        EXPECT_EQ(calculation.definition(id), nullptr) << id;
}

// A definition is stored as it is read: one outside the table is not stored
// (a damaged module file's ID wrote past the table); the last ID is.
TEST(StoringADefinition, KeepsToTheTable)
{
    // No host is set here: storing a definition works on the table alone, before any initialize.
    CAttributeCalculation calculation;
    for (const DDLong id : {DDLong(-1), DDLong(kItemTableSize), DDLong(0x7fffffff)})
        EXPECT_EQ(calculation.storeDefinition(id, "outside", DDKindVariable), nullptr) << id;
    // The highest ID must still be accepted, so a bound that is one too strict fails here.
    const CDDDefinition* last = calculation.storeDefinition(kHighestItemId, "last", DDKindVariable);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(calculation.definition(kHighestItemId), last);
    // The refused definitions must not have ended up in slot 0 either.
    EXPECT_EQ(calculation.definition(0), nullptr);
}

TEST_F(Building, VariablesCarryTheirTypeCodeAndExactlyTheirClassFlags)
{
    // Objects of other classes are skipped below, so the count proves at the end that the checks
    // ran for all 412 variables.
    int variables = 0;
    for (const auto& item : host.registered) {
        auto* variable = dynamic_cast<CDDVariable*>(item.get());
        if (variable == nullptr) continue;
        ++variables;
        const ItemRecord& record = g_itemRegistry[variable->getcDefinition()->getID()];
        const VariableRegistration registered = registeredVariable(record.id);
        const CDDType* type = variable->getTypeInfo();
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->getType(), registered.type);
        // Building gives the type its code only. A size, format, default value, range or
        // enumerator present at this point fails the check.
        EXPECT_FALSE(type->getSize() || type->getDisplayFormat() || type->getDefaultValue() ||
                     type->getMaxRangeNo() || type->enumerators().getCount() != 0);
        const CDDVariableClass& variableClass = variable->getClassInfo();
        // Comparing the whole mask also catches a bit that is on without being registered.
        EXPECT_EQ(variableClass.getMask(), registered.classBits) << record.name;
        // In the mask, a bit put as false looks the same as one that was not put at all, so each
        // bit is also asked whether it was put.
        for (int bit = 0; bit < kDDClassBitCount; ++bit)
            EXPECT_TRUE(variableClass.wasPut(static_cast<enumDDVariableClassType>(bit)));
        EXPECT_FALSE(variable->getLabel().has_value());
        EXPECT_FALSE(variable->getAttributesAvailable());
    }
    EXPECT_EQ(variables, 412);
}

TEST(VariableRegistration, TakesTheDataTypeAndClassBitsButForTheRetypedVariables)
{
    // The data is held by reference, so each case compares the registration with the item's own
    // data and not with a copied value.
    struct Case {
        DDLong id;
        const items::VariableData& data;
        enumDDVariableType type;  // registered
        bool retyped;             // registered with another type than its data's
    };
    const Case cases[] = {
        {item_id::__TVQ__phys_device_man_id, item_data::__TVQ__phys_device_man_id, DDTypeInteger, false},
        {item_id::func1_AI_out_unit, item_data::func1_AI_out_unit, DDTypeEnumerated, false},
        {item_id::func1_AI_blk_profile, item_data::func1_AI_blk_profile, DDTypeUnsigned, true},
        {item_id::func1_AI_blk_profile_rev, item_data::func1_AI_blk_profile_rev, DDTypeUnsigned, true},
        {item_id::func1_AI_blk_reserve, item_data::func1_AI_blk_reserve, DDTypeInteger, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(g_itemRegistry[c.id].name);
        const VariableRegistration registered = registeredVariable(c.id);
        EXPECT_EQ(registered.type, c.type);
        // This checks both directions: a variable marked as retyped must differ from its data's
        // type, and one not marked must agree with it.
        EXPECT_EQ(registered.type != c.data.type, c.retyped);
        // Retyping changes the type alone; the class bits still come from the data.
        EXPECT_EQ(registered.classBits, c.data.classBits);
    }
    EXPECT_EQ(registeredVariable(item_id::__TVQ__phys_device_man_id).classBits, 0x4000u);

    // Any other ID: float and no bits.
    for (DDLong id : {DDLong{0}, DDLong{item_id::read__TVQ__phys_device_man_id}, DDLong{1052}}) {
        EXPECT_EQ(registeredVariable(id).type, DDTypeFloat) << id;
        EXPECT_EQ(registeredVariable(id).classBits, 0u) << id;
    }
}

TEST(BuildingTrace, ClassBitsArePutOneByOneInAscendingOrder)
{
    // Variable 1 has flags 0x4000; the first variable with 0x4200 shows two bits on.
    DDLong dynamicParameter = 0;
    // No item has ID 0, so 0 can stand for "none found yet" and the loop ends at the first match.
    // The mask 0x4200 is 0x4000 + 0x200, that is bits 14 and 9.
    for (DDLong id = 1; id <= kHighestItemId && dynamicParameter == 0; ++id)
        if (isItemOfKind(id, DDKindVariable) && registeredVariable(id).classBits == 0x4200) dynamicParameter = id;
    ASSERT_NE(dynamicParameter, 0);

    // Collect the putClassInfo calls between the registrations.
    struct Capture : RecordingHost {
        // The calls traced since the previous registration are credited to this item. That works
        // because the engine puts an item's class bits before it registers the item; clearing the
        // list then lets the next item start empty.
        void registerItem(CDDObject* item) override
        {
            perItem[item->getcDefinition()->getID()] = pending;
            pending.clear();
            RecordingHost::registerItem(item);
        }
        std::vector<std::string> pending;
        std::map<DDLong, std::vector<std::string>> perItem;
    } host;
    ddlib::setTraceSink([&](const ddlib::TraceEvent& event) {
        if (event.operation == "CDDVariableClass::putClassInfo") host.pending.push_back(event.arguments);
    });
    CAttributeCalculation calculation;
    calculation.initialize(&host);
    calculation.buildDefinitions();
    // The sink refers to the local host, so it is removed before that host goes out of scope.
    ddlib::setTraceSink({});

    // One call is expected for each bit, from "0, false" upwards, with "9, true" and "14, true" as
    // the only ones switched on.
    std::vector<std::string> expected;
    for (int bit = 0; bit < kDDClassBitCount; ++bit)
        expected.push_back(std::to_string(bit) + (bit == 9 || bit == 14 ? ", true" : ", false"));
    EXPECT_EQ(host.perItem[dynamicParameter], expected);
    EXPECT_TRUE(host.perItem[item_id::physical_block].empty());
}

TEST(BuildingTwice, NeitherLeaksNorRegistersAgain)
{
    // Taken before the host and engine exist and compared after both are gone, so whatever either
    // of them keeps alive shows as a difference.
    const long live = CDDPersistent::liveObjects();
    {
        RecordingHost host;
        CAttributeCalculation calculation;
        calculation.initialize(&host);
        calculation.buildDefinitions();
        const std::size_t registrations = host.registered.size();
        const std::size_t dependencies = host.dependencies.size();
        const long afterFirst = CDDPersistent::liveObjects();
        CDDDefinition* first = calculation.definitionTable[1];

        // A second build has to do nothing: no further registration, dependency or object, and the
        // definition at ID 1 keeps its address, so pointers taken earlier stay good.
        calculation.buildDefinitions();
        EXPECT_EQ(host.registered.size(), registrations);
        EXPECT_EQ(host.dependencies.size(), dependencies);
        EXPECT_EQ(CDDPersistent::liveObjects(), afterFirst);
        EXPECT_EQ(calculation.definitionTable[1], first);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), live);
}

TEST(BuildingFailure, AFailureOnTheWayPassesOutAndLeavesNothingBehind)
{
    struct FailingHost : RecordingHost {
        void registerItem(CDDObject* item) override
        {
            // The 501st registration throws before the host has stored the item, so the host
            // cannot release it. The final count matches only if the engine frees that object
            // itself.
            if (registered.size() == 500) throw std::bad_alloc();
            RecordingHost::registerItem(item);
        }
    };
    const long live = CDDPersistent::liveObjects();
    {
        FailingHost host;
        CAttributeCalculation calculation;
        calculation.initialize(&host);
        EXPECT_THROW(calculation.buildDefinitions(), std::bad_alloc);
        EXPECT_EQ(host.registered.size(), 500u);
        // The failure comes among the commands, which are registrations 415 to 709, and no
        // dependency may have been reported by then.
        EXPECT_TRUE(host.dependencies.empty());
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), live);
}

}  // namespace
