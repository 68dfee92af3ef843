// Attributes that follow the host's current values: the unit, default and
// write right of the measured value's unit and the write rights that follow
// the characterisation type, the level-table edit mode and the security
// locking, with the exact number of reads each request makes.
#include <deque>
#include <map>

#include "items/transducer_block/parameters_tables.h"
#include "items/transducer_block/service_access.h"
#include "parameters_fixture.h"

namespace parameter_tests {
namespace {

// The lists are compared as whole vectors, so order counts as much as content. The default that
// goes with this list, 1137, stands second in it.
const std::vector<DDLong> kPressureCodes{1138, 1137, 1130, 1136, 1133, 1132, 1149, 1521, 1146, 1152,
                                         1141, 1144, 1145, 1523, 1140, 1522, 1139, 1157, 1155};
const std::vector<DDLong> kFlowCodes{1342, 1357, 1349, 1351, 1356, 1347, 1524, 1360, 1348, 1364, 1365,
                                     1319, 1322, 1323, 1324, 1327, 1328, 1329, 1330, 1331, 1332, 1999};
const std::vector<DDLong> kLevelCodes{1342, 1012, 1525, 1010, 1019, 1018, 1038, 1041, 1036, 1035,
                                      1034, 1043, 1048, 1049, 1095, 1088, 1092, 1094, 1999};
// The level list without its codes 1012, 1525, 1010, 1019 and 1018, the rest in the same order.
const std::vector<DDLong> kVolumeMassCodes{1342, 1038, 1041, 1036, 1035, 1034, 1043,
                                           1048, 1049, 1095, 1088, 1092, 1094, 1999};

using ConditionalAttributes = ParametersTest;

// Types 2, 11 and -1 match no compared type and fall back to the pressure default and list. Their
// write rights still differ: 2 and 11 open the unit, 0 and -1 do not, so that right goes by the
// type being above zero and not by the list chosen.
TEST_F(ConditionalAttributes, CharacterisationTypeDecidesUnitListDefaultAndWriteRights)
{
    const struct {
        int type;
        int unitDefault;
        const std::vector<DDLong>* units;
        bool unitWritable;
        bool cutOffWritable;
        bool displayRangeWritable;
        bool densityWritable;
        // Shows how far an or chain gets before it matches: 240 is compared first and costs one
        // read, 20 costs two and 1 costs three. A type that matches nothing, such as 10, also
        // costs three.
        int densityReads;
    } cases[] = {
        {0, 1137, &kPressureCodes, false, false, false, false, 3},
        {10, 1342, &kFlowCodes, true, true, true, false, 3},
        {240, 1342, &kLevelCodes, true, false, true, true, 1},
        {20, 1342, &kVolumeMassCodes, true, false, true, true, 2},
        {1, 1342, &kLevelCodes, true, false, true, true, 3},
        {2, 1137, &kPressureCodes, true, false, true, false, 3},   // named by no comparison
        {11, 1137, &kPressureCodes, true, false, true, false, 3},
        {-1, 1137, &kPressureCodes, false, false, false, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("trans1_lin_type " + std::to_string(c.type));
        // Has to come before the requests, which work out their attributes from the value the host
        // holds at that moment.
        setValue(item_id::trans1_lin_type, c.type);

        resetReads();
        auto unit = variable(item_id::trans1_primary_value_unit);
        // One read each for the default, the list and the write right; no value is kept from one
        // step to the next.
        EXPECT_EQ(readsOf(item_id::trans1_lin_type), 3);
        const CDDType& type = *unit->getTypeInfo();
        ASSERT_TRUE(type.getDefaultValue().has_value());
        EXPECT_EQ(type.getDefaultValue()->getKind(), CDDCommonVariant::Int);
        EXPECT_EQ(type.getDefaultValue()->getInt(), c.unitDefault);
        // Stays 0 whatever the length of the list, even for the 22 flow codes, so it cannot serve
        // as a count.
        EXPECT_EQ(type.getMaxEnumIndex(), 0);
        EXPECT_EQ(valuesOf(type.enumerators()), *c.units);
        EXPECT_TRUE(granted(*unit, DDHandlingRead));
        EXPECT_EQ(granted(*unit, DDHandlingWrite), c.unitWritable);

        resetReads();
        auto cutOff = variable(item_id::trans1_low_flow_cut_off);
        EXPECT_EQ(readsOf(item_id::trans1_lin_type), 1);
        EXPECT_TRUE(granted(*cutOff, DDHandlingRead));
        EXPECT_EQ(granted(*cutOff, DDHandlingWrite), c.cutOffWritable);

        // Both ends of the display range open for types above zero, like the unit, but with a
        // single read.
        for (DDLong id : {item_id::trans1_displ_lin_beg, item_id::trans1_displ_lin_end}) {
            resetReads();
            auto display = variable(id);
            EXPECT_EQ(readsOf(item_id::trans1_lin_type), 1) << nameOf(id);
            EXPECT_TRUE(granted(*display, DDHandlingRead));
            EXPECT_EQ(granted(*display, DDHandlingWrite), c.displayRangeWritable) << nameOf(id);
        }

        resetReads();
        auto density = variable(item_id::trans1_density);
        EXPECT_EQ(readsOf(item_id::trans1_lin_type), c.densityReads);
        EXPECT_TRUE(granted(*density, DDHandlingRead));
        EXPECT_EQ(granted(*density, DDHandlingWrite), c.densityWritable);
    }
}

TEST_F(ConditionalAttributes, EditModeOpensTheLevelTableCoordinates)
{
    // The level coordinate opens in mode 1 alone, the volume coordinate in modes 1 and 2. The
    // volume compares with 1 first, so mode 1 is settled in one read and the other modes need a
    // second.
    const struct {
        int mode;
        bool levelWritable;
        bool volumeWritable;
        int volumeReads;
    } cases[] = {
        {0, false, false, 2},
        {1, true, true, 1},
        {2, false, true, 2},
        {3, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("trans1_lin_tab_edit_mode " + std::to_string(c.mode));
        setValue(item_id::trans1_lin_tab_edit_mode, c.mode);

        resetReads();
        auto level = variable(item_id::trans1_lin_table_x);
        EXPECT_EQ(readsOf(item_id::trans1_lin_tab_edit_mode), 1);
        EXPECT_TRUE(granted(*level, DDHandlingRead));
        EXPECT_EQ(granted(*level, DDHandlingWrite), c.levelWritable);

        resetReads();
        auto volume = variable(item_id::trans1_lin_table_y);
        EXPECT_EQ(readsOf(item_id::trans1_lin_tab_edit_mode), c.volumeReads);
        EXPECT_TRUE(granted(*volume, DDHandlingRead));
        EXPECT_EQ(granted(*volume, DDHandlingWrite), c.volumeWritable);
        // The total equals the count for the edit mode, so the volume coordinate asks the host for
        // no other variable.
        EXPECT_EQ(host.totalValueReads, c.volumeReads);
    }
}

TEST_F(ConditionalAttributes, SensorDataValueIsWritableWithTheServiceAccessCodeOnly)
{
    // The tests' own code, set by the build of the test programs.
    ASSERT_TRUE(items::transducer::serviceAccessCode().has_value());
    const int code = *items::transducer::serviceAccessCode();
    // The row with code + 1 shows that the comparison is for equality and not for a minimum. The
    // table needs a code other than 9242 and 0, or one number would be expected both to open and
    // to refuse.
    const struct {
        int locking;
        bool writable;
    } cases[] = {{9242, false}, {code, true}, {code + 1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("sensor_abgleich_code " + std::to_string(c.locking));
        setValue(item_id::sensor_abgleich_code, c.locking);
        resetReads();
        auto value = variable(item_id::trans1_sensor_tab_value);
        EXPECT_EQ(readsOf(item_id::sensor_abgleich_code), 1);
        EXPECT_EQ(host.totalValueReads, 1);
        EXPECT_TRUE(granted(*value, DDHandlingRead));
        EXPECT_EQ(granted(*value, DDHandlingWrite), c.writable);
    }
    // The index beside it is always writable and asks nothing.
    resetReads();
    EXPECT_TRUE(granted(*variable(item_id::trans1_sensor_tab_index), DDHandlingWrite));
    EXPECT_EQ(host.totalValueReads, 0);
}

TEST_F(ConditionalAttributes, AFailedConditionLeavesTheWriteRightCleared)
{
    // A granted write right, then the handling calls of a failing condition.
    setValue(item_id::trans1_lin_type, 0);
    auto object = objectFor<CDDVariable>(item_id::trans1_displ_lin_beg);
    // Granted beforehand so that a calculation that merely left the right alone would show up as
    // still writable.
    object->putHandling(DDHandlingWrite, true);
    Lines handling;
    {
        // Opened after the right is granted, so that call is not among the logged lines. The lines
        // are copied out because the log ends with the block.
        item_tests::CallLog log(host);
        calculation.calculateAttributes02(5, object.get());
        for (const std::string& line : log.lines)
            if (line.rfind("CDDVariable::putHandling", 0) == 0) handling.push_back(line);
    }
    // Index 1 ends true while the write right ends false, so 0 is write and 1 is read. Both are
    // cleared first, then read is granted; the failed condition adds no call of its own.
    EXPECT_EQ(handling, (Lines{"CDDVariable::putHandling(0, false)", "CDDVariable::putHandling(1, false)",
                               "CDDVariable::putHandling(1, true)"}));
    EXPECT_FALSE(granted(*object, DDHandlingWrite));
}

// ---------------------------------------------------------------- values that change between reads

// Answers the reads of one variable from a queue, one value per read.
class SequencedHost : public item_tests::LoggingHost {
public:
    // A variable without a queue, or whose queue has run out, is answered by the base host, so a
    // read too many does not fail here.
    CDDCommonVariant* getVariableValue(int context, CDDDefinition* variable) override
    {
        auto queue = answers.find(variable->getID());
        if (queue == answers.end() || queue->second.empty()) return LoggingHost::getVariableValue(context, variable);
        // Counted here because this path does not go through the base host.
        ++valueReads[variable->getID()];
        // Copied before the pop, which destroys the front element. The host keeps no pointer to
        // the new object, so releasing it falls to the caller.
        auto* value = new CDDCommonVariant(queue->second.front());
        queue->second.pop_front();
        return value;
    }
    std::map<DDLong, std::deque<CDDCommonVariant>> answers;
};

class ChangingValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        calculation.initialize(&host);
        calculation.buildDefinitions();
    }

    // Queues one type per expected read and runs the calculation on a copy, which leaves the
    // definition in the table as it was. A queue that is not empty afterwards means fewer reads
    // than types.
    std::unique_ptr<CDDVariable> primaryValueUnit(std::initializer_list<int> types)
    {
        for (int type : types) host.answers[item_id::trans1_lin_type].push_back(CDDCommonVariant(type));
        auto object = std::make_unique<CDDVariable>(*calculation.definitionTable[item_id::trans1_primary_value_unit]);
        calculation.calculateAttributes03(5, object.get());
        EXPECT_TRUE(host.answers[item_id::trans1_lin_type].empty());
        return object;
    }

    // Declared ahead of the calculation, which is given its address, so that it is destroyed after
    // it.
    SequencedHost host;
    CAttributeCalculation calculation;
};

TEST_F(ChangingValues, EachStepOfTheUnitFollowsItsOwnRead)
{
    // Default from the first read, list from the second, write right from the third.
    auto unit = primaryValueUnit({0, 10, 20});
    EXPECT_EQ(unit->getTypeInfo()->getDefaultValue(), CDDCommonVariant(1137));
    EXPECT_EQ(valuesOf(unit->getTypeInfo()->enumerators()), kFlowCodes);
    EXPECT_TRUE(granted(*unit, DDHandlingWrite));

    // 240 gives the default 1342, 20 the volume and mass list, and -5 refuses the write right
    // although both earlier reads would have granted it.
    unit = primaryValueUnit({240, 20, -5});
    EXPECT_EQ(unit->getTypeInfo()->getDefaultValue(), CDDCommonVariant(1342));
    EXPECT_EQ(valuesOf(unit->getTypeInfo()->enumerators()), kVolumeMassCodes);
    EXPECT_FALSE(granted(*unit, DDHandlingWrite));
}

// The density compares with 240, 20 and 1 in turn. With 20, 5 and 1 queued, the first two
// comparisons fail and the third matches.
TEST_F(ChangingValues, EveryComparisonOfAnOrChainReadsAfresh)
{
    // 20 on the first read would open the density; it is compared with 240 only.
    host.answers[item_id::trans1_lin_type] = {CDDCommonVariant(20), CDDCommonVariant(5), CDDCommonVariant(1)};
    auto density = std::make_unique<CDDVariable>(*calculation.definitionTable[item_id::trans1_density]);
    calculation.calculateAttributes03(5, density.get());
    EXPECT_TRUE(host.answers[item_id::trans1_lin_type].empty());
    EXPECT_TRUE(granted(*density, DDHandlingWrite));  // by the third read

    // Mode 2 meets the comparison with 1 and fails; the second comparison, with 2, gets the 0. A
    // single stored read of 2 would have opened the volume.
    host.answers[item_id::trans1_lin_tab_edit_mode] = {CDDCommonVariant(2), CDDCommonVariant(0)};
    auto volume = std::make_unique<CDDVariable>(*calculation.definitionTable[item_id::trans1_lin_table_y]);
    calculation.calculateAttributes03(5, volume.get());
    EXPECT_TRUE(host.answers[item_id::trans1_lin_tab_edit_mode].empty());
    EXPECT_FALSE(granted(*volume, DDHandlingWrite));
}

}  // namespace
}  // namespace parameter_tests
