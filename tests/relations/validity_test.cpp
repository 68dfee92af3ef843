// Validity of variables, methods and menus: which items depend on the
// current values of other variables, and how often each asks the host.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/attribute_calculation.h"
#include "support/item_lookup.h"
#include "support/recording_host.h"

namespace {

using testing_host::RecordingHost;
using ValidFunction = CAttributeCalculation::ValidFunction;

// Holds a built calculation and a host whose variable values the tests set. A test sets values,
// calls ask() and then looks at the read counters, which describe that one call.
class Validity : public ::testing::Test {
protected:
    void SetUp() override
    {
        calculation.initialize(&host);
        calculation.buildDefinitions();
        // Drops whatever building left in the counters, so each test starts from zero.
        clearReads();
    }

    // Resets the counters only. The values set with setValue() stay until they are overwritten, so
    // a test can ask many functions about the same state.
    void clearReads()
    {
        host.valueReads.clear();
        host.totalValueReads = 0;
        host.servicesFetched = 0;
    }

    void setValue(DDLong variable, int value) { host.values[variable] = CDDCommonVariant(value); }

    // Calls one validity function on its own, with fresh read counters.
    bool ask(ValidFunction function, int context = 7)
    {
        clearReads();
        // Calls the function directly with a null item, bypassing the validity request of its
        // kind; the last test goes through those requests.
        return (calculation.*function)(context, nullptr);
    }

    // A variable that was not read gives 0, since operator[] inserts a zero entry for it.
    int reads(DDLong variable) { return host.valueReads[variable]; }

    // Must outlive calculation, which holds its address; members are destroyed in reverse order of
    // declaration.
    RecordingHost host;
    CAttributeCalculation calculation;
};

// ---------------------------------------------------------------- characterisation type

struct LinTypeCase {
    int linType;
    bool lowFlowCutOff;  // == 10
    bool linearised;     // > 0
    bool density;        // == 240, 20 or 1
    // The comparisons run in the order 240, 20, 1 and stop at the first match, each with its own
    // read: 240 takes one read, 20 two, and 1 or a value that matches nothing takes three.
    int densityReads;
    bool userTable;      // == 1
};

TEST_F(Validity, ItemsFollowTheCharacterisationTypeWithOneReadPerComparison)
{
    // The value 5 satisfies only the greater-than-zero test, 10 also satisfies the cut-off test,
    // and 0 satisfies none, so the rows tell the conditions apart.
    const LinTypeCase cases[] = {
        {0, false, false, false, 3, false},  {1, false, true, true, 3, true},
        {5, false, true, false, 3, false},   {10, true, true, false, 3, false},
        {20, false, true, true, 2, false},   {240, false, true, true, 1, false},
    };
    // These seven share one condition, a type greater than 0, so they are checked in a single
    // loop.
    const ValidFunction linearisedItems[] = {
        &CAttributeCalculation::valid_trans1_scale_out_lower_value,
        &CAttributeCalculation::valid_trans1_scale_out_upper_value,
        &CAttributeCalculation::valid_trans1_displ_lin_beg,
        &CAttributeCalculation::valid_trans1_displ_lin_end,
        &CAttributeCalculation::valid_Tab_s_trans1_input_workrange,
        &CAttributeCalculation::valid_Tab_s_trans1_input_workrange_offline,
        &CAttributeCalculation::valid_Tab_s_trans1_input_workrange_online,
    };
    const ValidFunction userTableItems[] = {
        &CAttributeCalculation::valid_trans1_tab_coordinate_number_loc,
        &CAttributeCalculation::valid_Tab_s_input_table_coordinate,
    };

    for (const LinTypeCase& c : cases) {
        SCOPED_TRACE("trans1_lin_type " + std::to_string(c.linType));
        setValue(item_id::trans1_lin_type, c.linType);

        EXPECT_EQ(ask(&CAttributeCalculation::valid_trans1_low_flow_cut_off), c.lowFlowCutOff);
        EXPECT_EQ(reads(item_id::trans1_lin_type), 1);
        // The total equals the reads of the type, so no other variable was asked for.
        EXPECT_EQ(host.totalValueReads, 1);

        for (ValidFunction function : linearisedItems) {
            EXPECT_EQ(ask(function), c.linearised);
            EXPECT_EQ(reads(item_id::trans1_lin_type), 1);
            EXPECT_EQ(host.totalValueReads, 1);
        }

        EXPECT_EQ(ask(&CAttributeCalculation::valid_trans1_density), c.density);
        EXPECT_EQ(reads(item_id::trans1_lin_type), c.densityReads);
        EXPECT_EQ(host.totalValueReads, c.densityReads);
        EXPECT_EQ(host.servicesFetched, c.densityReads) << "services are fetched anew for every read";

        for (ValidFunction function : userTableItems) {
            EXPECT_EQ(ask(function), c.userTable);
            EXPECT_EQ(host.totalValueReads, 1);
        }
    }
}

// ---------------------------------------------------------------- single comparisons on other variables

TEST_F(Validity, ItemsFollowTheirOwnControllingVariable)
{
    struct Case {
        ValidFunction function;
        DDLong controller;
        int value;
        bool valid;
    };
    // For two of the items the value 0 is the valid one, for the table write it is 1. The values 2
    // and 3 show that a nonzero value alone does not make the write valid.
    const Case cases[] = {
        {&CAttributeCalculation::valid_func1_AI_FSafeValue, item_id::func1_AI_FSafeType, 0, true},
        {&CAttributeCalculation::valid_func1_AI_FSafeValue, item_id::func1_AI_FSafeType, 1, false},
        {&CAttributeCalculation::valid_func1_AI_FSafeValue, item_id::func1_AI_FSafeType, 2, false},
        {&CAttributeCalculation::valid_trans1_primary_value, item_id::phys_pa_select_v0h0, 0, true},
        {&CAttributeCalculation::valid_trans1_primary_value, item_id::phys_pa_select_v0h0, 1, false},
        {&CAttributeCalculation::valid_write_linearization_table, item_id::trans1_lin_tab_edit_mode, 0, false},
        {&CAttributeCalculation::valid_write_linearization_table, item_id::trans1_lin_tab_edit_mode, 1, true},
        {&CAttributeCalculation::valid_write_linearization_table, item_id::trans1_lin_tab_edit_mode, 2, false},
        {&CAttributeCalculation::valid_write_linearization_table, item_id::trans1_lin_tab_edit_mode, 3, false},
    };
    // The characterisation type must not sway these.
    setValue(item_id::trans1_lin_type, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(findItem(c.controller)->name) + " = " + std::to_string(c.value));
        setValue(c.controller, c.value);
        EXPECT_EQ(ask(c.function), c.valid);
        EXPECT_EQ(reads(c.controller), 1);
        // One read in total, the one already counted for the controlling variable, so nothing else
        // took part in the answer.
        EXPECT_EQ(host.totalValueReads, 1);
    }
}

// ---------------------------------------------------------------- coordinate pairs

struct CoordinatePair {
    // Zero-based; the pair is valid when this index is less than the coordinate count.
    int index;
    ValidFunction y;
    ValidFunction x;
};

// Pastes the index into both function names, so the number and the two functions of a row cannot
// drift apart. The argument must be a literal number, because ## joins the token as it is written.
#define PAIR(k) \
    {k, &CAttributeCalculation::valid_trans1_tab_y_value_##k, &CAttributeCalculation::valid_trans1_tab_x_value_##k}
// 31 pairs, 0 to 30, which is why a count of 31 admits all of them.
const CoordinatePair kPairs[] = {
    PAIR(0),  PAIR(1),  PAIR(2),  PAIR(3),  PAIR(4),  PAIR(5),  PAIR(6),  PAIR(7),  PAIR(8),  PAIR(9),  PAIR(10),
    PAIR(11), PAIR(12), PAIR(13), PAIR(14), PAIR(15), PAIR(16), PAIR(17), PAIR(18), PAIR(19), PAIR(20), PAIR(21),
    PAIR(22), PAIR(23), PAIR(24), PAIR(25), PAIR(26), PAIR(27), PAIR(28), PAIR(29), PAIR(30),
};
#undef PAIR

TEST_F(Validity, CoordinatePairsAreInvalidBesideTheUserTableAndReadOnlyTheType)
{
    // The value 2 is greater than 0 yet not the user table, so it shows that the pairs need the
    // type to equal 1.
    for (int linType : {0, 10, 20, 240, 2}) {
        setValue(item_id::trans1_lin_type, linType);
        // A count of 31 would admit each pair, so a false answer can only come from the type.
        setValue(item_id::trans1_tab_coordinate_number_loc, 31);
        for (const CoordinatePair& pair : kPairs) {
            SCOPED_TRACE("type " + std::to_string(linType) + ", pair " + std::to_string(pair.index));
            for (ValidFunction function : {pair.y, pair.x}) {
                EXPECT_FALSE(ask(function));
                EXPECT_EQ(reads(item_id::trans1_lin_type), 1);
                EXPECT_EQ(host.totalValueReads, 1) << "the count is not read";
            }
        }
    }
}

TEST_F(Validity, CoordinatePairsBelowTheCountAreValid)
{
    setValue(item_id::trans1_lin_type, 1);
    // The counts cover both ends and the steps between: 0 admits no pair, 16 admits pairs 0 to 15
    // but not 16, 30 leaves out only pair 30, and 31 admits all.
    for (int count : {0, 1, 2, 16, 30, 31}) {
        setValue(item_id::trans1_tab_coordinate_number_loc, count);
        for (const CoordinatePair& pair : kPairs) {
            SCOPED_TRACE("count " + std::to_string(count) + ", pair " + std::to_string(pair.index));
            for (ValidFunction function : {pair.y, pair.x}) {
                EXPECT_EQ(ask(function), pair.index < count);
                EXPECT_EQ(reads(item_id::trans1_lin_type), 1);
                EXPECT_EQ(reads(item_id::trans1_tab_coordinate_number_loc), 1);
                // One read of the type and one of the count. With another type the second read is
                // left out, as the test before this one shows.
                EXPECT_EQ(host.totalValueReads, 2);
            }
        }
    }
}

// ---------------------------------------------------------------- missing values

struct ConditionalItem {
    const char* name;
    ValidFunction function;
};

// Makes the printed name and the function pointer from the same token, so a failure trace names
// the function that was called.
#define ITEM(name) {#name, &CAttributeCalculation::valid_##name}
// Takes at least one item from each kind of condition: equal to 0, equal to 1, equal to 10,
// greater than 0, the chain of three comparisons, and type combined with count.
const ConditionalItem kConditionalSamples[] = {
    ITEM(func1_AI_FSafeValue),          ITEM(trans1_low_flow_cut_off),
    ITEM(trans1_scale_out_lower_value), ITEM(trans1_primary_value),
    ITEM(Tab_s_trans1_input_workrange), ITEM(trans1_density),
    ITEM(write_linearization_table),    ITEM(trans1_tab_coordinate_number_loc),
    ITEM(trans1_tab_y_value_0),         ITEM(Tab_s_input_table_coordinate),
};
#undef ITEM

TEST_F(Validity, AValueTheHostDoesNotHaveMakesTheConditionFalse)
{
    // The host knows no value at all: every comparison meets an empty value.
    for (const ConditionalItem& item : kConditionalSamples) {
        SCOPED_TRACE(item.name);
        // Also holds for the items that are valid at 0, such as func1_AI_FSafeValue: a missing
        // value is not treated as 0.
        EXPECT_FALSE(ask(item.function));
        // A lower bound, because the number of reads differs by item: trans1_density tries three
        // comparisons, the others stop after one.
        EXPECT_GE(host.totalValueReads, 1);
    }

    // The type is the user table but the count is unknown.
    setValue(item_id::trans1_lin_type, 1);
    // The type matches, so the count is asked for as well, and pair 0 is not below an empty count.
    // That makes the two reads expected next.
    EXPECT_FALSE(ask(&CAttributeCalculation::valid_trans1_tab_y_value_0));
    EXPECT_EQ(host.totalValueReads, 2);
}

// A host that answers no value at all (null) must not crash the module.
class SilentHost : public RecordingHost {
public:
    CDDCommonVariant* getVariableValue(int context, CDDDefinition* variable) override
    {
        // Calls the base class so the read is still counted, then frees the value it returns,
        // because the caller receives null and could not release it.
        delete RecordingHost::getVariableValue(context, variable);
        return nullptr;
    }
};

TEST(ValidityWithoutValues, NullAnswersAndAMissingHostMakeConditionsFalse)
{
    SilentHost silent;
    CAttributeCalculation calculation;
    calculation.initialize(&silent);
    calculation.buildDefinitions();
    for (const ConditionalItem& item : kConditionalSamples) {
        SCOPED_TRACE(item.name);
        EXPECT_FALSE((calculation.*item.function)(0, nullptr));
    }

    // From here on the same functions run without any host, after a build that did have one.
    calculation.detachHost();
    for (const ConditionalItem& item : kConditionalSamples) {
        SCOPED_TRACE(item.name);
        EXPECT_FALSE((calculation.*item.function)(0, nullptr));
    }
}

// Every read carries the request's context unchanged, also the second and
// third read of one request.
class ContextHost : public RecordingHost {
public:
    CDDCommonVariant* getVariableValue(int context, CDDDefinition* variable) override
    {
        // Noted before forwarding, so contexts holds one entry per read in the order the reads
        // were made.
        contexts.push_back(context);
        return RecordingHost::getVariableValue(context, variable);
    }
    std::vector<int> contexts;
};

TEST(ValidityContext, EveryReadCarriesTheRequestsContext)
{
    ContextHost host;
    CAttributeCalculation calculation;
    calculation.initialize(&host);
    calculation.buildDefinitions();
    // Type 1 makes trans1_density try all three of its comparisons and lets the coordinate pair go
    // on to read the count.
    host.values[item_id::trans1_lin_type] = CDDCommonVariant(1);
    // 31 is the smallest count that makes pair 30, used below, valid.
    host.values[item_id::trans1_tab_coordinate_number_loc] = CDDCommonVariant(31);

    // Zero and a negative number are included to show that the context is passed on as it is, with
    // no value treated specially.
    for (int context : {0, 42, -3}) {
        // Removes the reads of the previous round, and in the first round any made while building.
        host.contexts.clear();
        // The three items are built from the table's definitions and asked through the requests
        // for variables and menus, not by calling their validity functions directly.
        auto density = std::make_unique<CDDVariable>(*calculation.definitionTable[item_id::trans1_density]);
        auto pair = std::make_unique<CDDVariable>(*calculation.definitionTable[item_id::trans1_tab_x_value_30]);
        auto page = std::make_unique<CDDMenu>(*calculation.definitionTable[item_id::Tab_s_trans1_input_workrange]);
        EXPECT_TRUE(calculation.calculateVariableValidity(context, density.get()));
        EXPECT_TRUE(calculation.calculateVariableValidity(context, pair.get()));
        EXPECT_TRUE(calculation.calculateMenuValidity(context, page.get()));
        // Six reads per round: three for the density, two for the coordinate pair (type and count)
        // and one for the menu page.
        EXPECT_EQ(host.contexts, std::vector<int>(6, context));
    }
}

// ---------------------------------------------------------------- items without a condition

struct ConstantItem {
    const char* name;
    ValidFunction function;
};

// Each entry of the included list becomes one row, so the comma belongs to the macro.
#define VALID_TRUE(name) {#name, &CAttributeCalculation::valid_##name},
// Expands to nothing, which drops the entries marked as never valid from the array; a separate
// test covers those items.
#define VALID_FALSE(name)
const ConstantItem kAlwaysValid[] = {
#include "relations/validity_constant.def"
};
#undef VALID_TRUE
#undef VALID_FALSE

TEST_F(Validity, ItemsWithoutAConditionAreValidAndAskTheHostNothing)
{
    // Values that would make every conditional item valid or invalid do not matter.
    for (int linType : {0, 1}) {
        setValue(item_id::trans1_lin_type, linType);
        setValue(item_id::func1_AI_FSafeType, linType);
        setValue(item_id::phys_pa_select_v0h0, linType);
        setValue(item_id::trans1_lin_tab_edit_mode, linType);
        for (const ConstantItem& item : kAlwaysValid) {
            SCOPED_TRACE(item.name);
            EXPECT_TRUE(ask(item.function));
            EXPECT_EQ(host.totalValueReads, 0);
            // Stronger than no read: the function does not even fetch the host's services.
            EXPECT_EQ(host.servicesFetched, 0);
        }
    }

    // The list covers the variables, methods and menus beside the 76
    // conditional and 2 never-valid ones.
    int variables = 0, methods = 0, menus = 0;
    // Each comparison adds 0 or 1 to its counter. The totals 341, 85 and 228 make 654, and with
    // the 76 conditional and 2 never-valid items that gives the 732 items asked in the last test.
    for (const ConstantItem& item : kAlwaysValid) {
        const ItemRecord* record = findItem(item.name);
        // Fatal, because the record is dereferenced on the next lines.
        ASSERT_NE(record, nullptr) << item.name;
        variables += record->kind == DDKindVariable;
        methods += record->kind == DDKindMethod;
        menus += record->kind == DDKindMenu;
    }
    EXPECT_EQ(variables, 341);
    EXPECT_EQ(methods, 85);
    EXPECT_EQ(menus, 228);
}

TEST_F(Validity, TheEmptyPageAndTheInvisibleMethodAreNeverValid)
{
    for (int linType : {0, 1, 10, 240}) {
        setValue(item_id::trans1_lin_type, linType);
        setValue(item_id::trans1_lin_tab_edit_mode, linType);
        EXPECT_FALSE(ask(&CAttributeCalculation::valid_Tab_s_trans1_opconds_proc));
        // Checked after each call, since ask() resets the counter. The answer is a fixed false and
        // not the result of a comparison that failed.
        EXPECT_EQ(host.servicesFetched, 0);
        EXPECT_FALSE(ask(&CAttributeCalculation::valid_meth_invisible));
        EXPECT_EQ(host.servicesFetched, 0);
    }
}

// ---------------------------------------------------------------- through the validity requests

// Every variable, method and menu, asked through the host's validity request
// of its kind: exactly the conditional items ask the host, and with these
// values only the two never-valid items and the square-root cut-off are
// invalid.
TEST_F(Validity, EveryItemAnswersThroughItsKindsRequest)
{
    // These values meet as many conditions as one state can. Type 1 satisfies the user table, the
    // density and the greater-than-zero items, and 31 admits all the pairs, but the cut-off needs
    // type 10 and so stays false.
    setValue(item_id::trans1_lin_type, 1);
    setValue(item_id::trans1_tab_coordinate_number_loc, 31);
    setValue(item_id::func1_AI_FSafeType, 0);
    setValue(item_id::phys_pa_select_v0h0, 0);
    setValue(item_id::trans1_lin_tab_edit_mode, 1);

    // Twelve single IDs here and the 64 IDs from 622 to 685 below make the 76 conditional items.
    // The 62 coordinates of the 31 pairs are 623 to 684.
    std::set<DDLong> conditional = {263, 338, 346, 348, 383, 448, 551, 553, 554, 916, 948, 1009};
    for (DDLong id = 622; id <= 685; ++id) conditional.insert(id);
    const std::set<DDLong> invalid = {item_id::trans1_low_flow_cut_off, item_id::Tab_s_trans1_opconds_proc,
                                      item_id::meth_invisible};

    std::set<DDLong> reading, answeredFalse;
    int asked = 0;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        // Dereferenced before the kind is known, so the table must have an entry for each ID from
        // 1 up, also for the kinds skipped below.
        const CDDDefinition& definition = *calculation.definitionTable[id];
        bool valid = false;
        switch (g_itemRegistry[id].kind) {
        case DDKindVariable: {
            CDDVariable variable(definition);
            // Cleared after the object is built and right before the request, here and in the
            // other two cases, so the counters hold only what the request itself read.
            clearReads();
            valid = calculation.calculateVariableValidity(3, &variable);
            break;
        }
        case DDKindMethod: {
            CDDMethod method(definition);
            clearReads();
            valid = calculation.calculateMethodValidity(3, &method);
            break;
        }
        case DDKindMenu: {
            CDDMenu menu(definition);
            clearReads();
            valid = calculation.calculateMenuValidity(3, &menu);
            break;
        }
        default:
            // Continues the for loop, not just the switch, so commands and other kinds are neither
            // counted nor entered in the two sets.
            continue;
        }
        ++asked;
        // Entered by what the item did, not by its answer, so an item that reads a value and turns
        // out valid is found as well.
        if (host.totalValueReads > 0) reading.insert(id);
        if (!valid) answeredFalse.insert(id);
    }
    EXPECT_EQ(asked, 732);
    // Equality works both ways: an item that gained a condition and one that lost its condition
    // would each make this fail.
    EXPECT_EQ(reading, conditional);
    EXPECT_EQ(answeredFalse, invalid);
    EXPECT_TRUE(host.errors.empty());
}

}  // namespace
