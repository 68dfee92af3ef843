/*
 * Loads a fixture module into a Frame and checks what the frame registers, calculates, moves and
 * reports. Values live in two places, the frame's data set and the simulated device's parameters,
 * and a command carries them from one to the other, leaving a transfer record behind. Calculations
 * and validity checks go through the module, whose requests back to the frame are counted. The
 * FrameTest cases start from a frame of their own, so none depends on another's values or counts.
 * The remaining cases drive the device without a module, or check what loading and destroying a
 * frame leaves behind.
 */
#include <gtest/gtest.h>

#include "frame/frame.h"
#include "frame/text.h"
#include "frame_test_support.h"

using namespace dtmframe;
using frame_test::kFixtureModule;
using frame_test::utf8;

namespace {

// Keeps the order of the items, so comparing the result with a list also checks the order of
// registration.
std::vector<std::string> namesOf(const std::vector<std::unique_ptr<CDDObject>>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item->getcDefinition()->name().bytes());
    return names;
}

// Renders each value moved as "name=value", for example "test_value=7.25", in the order of the
// transfer. One comparison thus covers names, values, order and count.
std::vector<std::string> transferTexts(const DeviceTransfer& transfer)
{
    std::vector<std::string> texts;
    for (const auto& [name, value] : transfer.values) texts.push_back(name + "=" + formatValue(value));
    return texts;
}

// GoogleTest builds a new fixture object for each test, so the module's variables are back at
// their starting values and the service counts and transfers begin empty.
class FrameTest : public ::testing::Test {
protected:
    Frame frame{kFixtureModule};
};

}  // namespace

TEST_F(FrameTest, KeepsWhatTheModuleRegistered)
{
    EXPECT_EQ(namesOf(frame.items()),
              (std::vector<std::string>{"test_block", "test_value", "test_value_quality", "test_value_limit",
                                        "test_text", "test_mode", "test_counter", "trans1_tab_entry",
                                        "trans1_lin_table_x", "test_point", "read_test_value",
                                        "write_test_value", "write_test_reset", "write_trans1_tab_entry",
                                        "read_trans1_lin_table_x", "write_trans1_lin_table_x", "read_test_point",
                                        "test_menu", "test_method", "test_abort", "test_self_abort",
                                        "test_table", "test_flags", "test_collection"}));
    // The cast gives null both for an unknown name and for an item of another kind, so the one
    // assertion after it covers both.
    const auto* variable = dynamic_cast<const CDDVariable*>(frame.findItem("test_mode"));
    ASSERT_NE(variable, nullptr);
    ASSERT_NE(variable->getTypeInfo(), nullptr);
    EXPECT_EQ(variable->getTypeInfo()->getType(), DDTypeEnumerated);
    // Lookup by number and by name must lead to the same object, not to two equal ones. An unknown
    // number gives null here, whereas calculate() throws for it.
    EXPECT_EQ(frame.findItem(6), variable);
    EXPECT_EQ(frame.findItem(99), nullptr);

    // Only three of the registered commands have a relation. The count is asserted before the
    // lookups so that an extra relation does not pass unnoticed.
    ASSERT_EQ(frame.commandRelations().size(), 3u);
    const CommandRelation* read = frame.findCommandRelation("read_test_value");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->requestVariables.empty());
    EXPECT_EQ(read->replyVariables,
              (std::vector<std::string>{"test_value", "test_value_quality", "test_value_limit"}));
    const CommandRelation* reset = frame.findCommandRelation("write_test_reset");
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->requestVariables.empty());  // a constant has no variable

    // Asserted, not expected: the lines below index the first set, which would be out of range if
    // there were none.
    ASSERT_EQ(frame.dependencySets().size(), 1u);
    EXPECT_EQ(frame.dependencySets()[0].variable, "test_value");
    EXPECT_EQ(frame.dependencySets()[0].items, std::vector<std::string>{"test_text"});
}

TEST_F(FrameTest, StartsEveryVariableAtItsDefaultOrAZeroOfItsKind)
{
    struct Case {
        const char* variable;
        CDDCommonVariant::Kind kind;
        std::string shown;
    };
    // The first three start at the default their type carries, the last two at zero. Their kind is
    // checked apart from the text, since the text "0" alone would not tell an integer from another
    // kind.
    const Case cases[] = {
        {"test_value", CDDCommonVariant::Float, "1.5"},           // type default
        {"test_mode", CDDCommonVariant::Long, "2"},               // type default
        {"test_text", CDDCommonVariant::String, utf8(u8"\"Rücksetzen\"")},
        {"test_counter", CDDCommonVariant::Long, "0"},            // integer without default
        {"test_value_quality", CDDCommonVariant::Long, "0"},      // unsigned without default
    };
    for (const Case& c : cases) {
        const CDDCommonVariant* value = frame.dataSet().find(c.variable);
        ASSERT_NE(value, nullptr) << c.variable;
        EXPECT_EQ(value->getKind(), c.kind) << c.variable;
        EXPECT_EQ(formatValue(*value), c.shown) << c.variable;
        // The device starts with the same values as the data set, so a read before any change
        // moves nothing new.
        EXPECT_EQ(formatValue(frame.device().parameters().value(c.variable)), c.shown) << c.variable;
    }
    // Commands get no entry in the data set, and set() does not create one for an unknown name but
    // throws.
    EXPECT_FALSE(frame.dataSet().contains("read_test_value"));
    EXPECT_THROW(frame.dataSet().set("no_such_variable", CDDCommonVariant(1)), FrameError);
}

TEST_F(FrameTest, CalculatesItemsThroughTheModuleAndCountsItsRequests)
{
    // Loading the module and setting up the defaults must not itself use these services, or the
    // exact counts below would be off.
    const ServiceCounts start = frame.serviceCounts();
    EXPECT_EQ(start.getCollection + start.resolveMember + start.getBlock + start.getVariableValue, 0);

    // Three calculations of the same item must give three collection requests and three member
    // resolutions below: a result is not remembered from one call to the next.
    for (int i = 0; i < 3; ++i) {
        const auto text = frame.calculateAs<CDDVariable>("test_text");
        EXPECT_TRUE(text->getAttributesAvailable());
        EXPECT_EQ(text->getLabel().value_or(""), "Text of test_value");  // resolved through the collection
    }
    const auto command = frame.calculateAs<CDDCommand>(7);
    ASSERT_NE(command->getBlock(), nullptr);
    EXPECT_EQ(command->getBlock()->getType(), DDBlockPhysical);  // the block came calculated

    const ServiceCounts& counts = frame.serviceCounts();
    EXPECT_EQ(counts.getCollection, 3);
    EXPECT_EQ(counts.resolveMember, 3);
    EXPECT_EQ(counts.getBlock, 1);
    frame.resetServiceCounts();
    EXPECT_EQ(frame.serviceCounts().getCollection, 0);

    // Three ways to fail, all by exception: an unknown number, an unknown name, and an item that
    // exists but is of another kind than the one asked for.
    EXPECT_THROW(frame.calculate(99), FrameError);
    EXPECT_THROW(frame.calculate("nothing"), FrameError);
    EXPECT_THROW(frame.calculateAs<CDDMenu>("test_value"), FrameError);
}

TEST_F(FrameTest, AsksValidityByKindFromTheDataSet)
{
    EXPECT_TRUE(frame.isValid("test_menu"));  // valid while test_mode is 2
    EXPECT_TRUE(frame.isValid(4));
    // The same menu turns invalid with no other call in between, so validity is worked out anew
    // from the data set at each question.
    frame.dataSet().set("test_mode", CDDCommonVariant::fromLong(0));
    EXPECT_FALSE(frame.isValid("test_menu"));
    EXPECT_FALSE(frame.isValid("test_value_limit"));
    // Four validity questions have been asked so far, and together they made four value requests.
    // A check added above this line changes the number.
    EXPECT_EQ(frame.serviceCounts().getVariableValue, 4);
    EXPECT_TRUE(frame.isValid("test_method"));
    EXPECT_TRUE(frame.isValid("read_test_value"));  // commands have no validity
    EXPECT_TRUE(frame.errorReports().empty());
}

TEST_F(FrameTest, CollectsTheModulesErrorReportsInOrder)
{
    const auto command = frame.calculate("write_test_value");
    const auto variable = frame.calculate("test_value");
    // Each call hands the module an object of the wrong kind, or a method number it does not know.
    // It answers false or -1 and files a report instead of throwing, and the reports must stand in
    // the order of these calls.
    EXPECT_FALSE(frame.calculation().calculateVariableValidity(0, command.get()));
    EXPECT_FALSE(frame.calculation().calculateMenuValidity(0, variable.get()));
    EXPECT_EQ(frame.calculation().executeMethod(0, variable.get(), 0, false), -1);
    EXPECT_EQ(frame.errorReports(),
              (std::vector<std::string>{
                  ":   0,  0 : illegal object ID (calculate Variable validity) for object write_test_value",
                  ":   0,  0 : illegal object ID (calculate Menu validity) for object test_value",
                  ":   0,  0 : illegal method ID (execute)"}));
    EXPECT_EQ(frame.serviceCounts().reportError, 3);
    frame.clearErrorReports();
    EXPECT_TRUE(frame.errorReports().empty());
}

TEST_F(FrameTest, DeviceReadSplitsTheStatusByteByItsMasks)
{
    struct Case {
        DDLong statusByte;
        DDLong quality;
        DDLong limit;
    };
    // The quality is the upper six bits and the limit the lower two. 0x4D is 0100 1101 in binary:
    // the upper six give 010011, or 19, and the lower two give 01, or 1.
    const Case cases[] = {{0x80, 32, 0}, {0x4D, 19, 1}, {0xFF, 63, 3}, {0x00, 0, 0}};
    for (const Case& c : cases) {
        frame.device().parameters().set("test_value", CDDCommonVariant(7.25f));
        // The device holds the whole status byte under the name of the first variable that shares
        // it. The read then splits it into the two variables of the data set.
        frame.device().parameters().set("test_value_quality", CDDCommonVariant::fromLong(c.statusByte));
        ASSERT_TRUE(frame.sendCommand("read_test_value", CommandDirection::Read));
        EXPECT_EQ(frame.dataSet().value("test_value_quality").getLong(), c.quality) << c.statusByte;
        EXPECT_EQ(frame.dataSet().value("test_value_limit").getLong(), c.limit) << c.statusByte;
        EXPECT_EQ(frame.dataSet().value("test_value").getKind(), CDDCommonVariant::Float);
    }
    const DeviceTransfer& last = frame.device().transfers().back();
    EXPECT_EQ(last.command, "read_test_value");
    EXPECT_EQ(last.direction, CommandDirection::Read);
    EXPECT_FALSE(last.failed);
    // The record shows the values after the split, here those of the last case, 0x00.
    EXPECT_EQ(transferTexts(last),
              (std::vector<std::string>{"test_value=7.25", "test_value_quality=0", "test_value_limit=0"}));
}

TEST_F(FrameTest, DeviceWriteJoinsTheStatusByteAndRoundTrips)
{
    frame.dataSet().set("test_value", CDDCommonVariant(3.5f));
    frame.dataSet().set("test_value_quality", CDDCommonVariant::fromLong(19));
    frame.dataSet().set("test_value_limit", CDDCommonVariant::fromLong(1));
    ASSERT_TRUE(frame.sendCommand("write_test_value", CommandDirection::Write));
    // The limit has no entry of its own: its bits travel in the quality's field. 19 shifted left
    // by two is 76, and the limit 1 makes it 77.
    EXPECT_EQ(transferTexts(frame.device().transfers().back()),
              (std::vector<std::string>{"test_value=3.5", "test_value_quality=77"}));  // 0x4D
    EXPECT_EQ(frame.device().value("test_value_quality").getLong(), 0x4D);

    // Cleared first, so that the 19 and 1 found after the read can only have come from the device
    // and not from what was set above.
    frame.dataSet().set("test_value_quality", CDDCommonVariant::fromLong(0));
    frame.dataSet().set("test_value_limit", CDDCommonVariant::fromLong(0));
    ASSERT_TRUE(frame.sendCommand("read_test_value", CommandDirection::Read));
    EXPECT_EQ(frame.dataSet().value("test_value_quality").getLong(), 19);
    EXPECT_EQ(frame.dataSet().value("test_value_limit").getLong(), 1);

    // A constant belongs to no variable, so the record lists it under the name "constant".
    ASSERT_TRUE(frame.sendCommand("write_test_reset", CommandDirection::Write));
    EXPECT_EQ(transferTexts(frame.device().transfers().back()), std::vector<std::string>{"constant=1"});
}

TEST_F(FrameTest, CommandsThatCannotRunMoveNothing)
{
    frame.device().parameters().set("test_value", CDDCommonVariant(9.0f));
    frame.device().setCommandFails("read_test_value");
    EXPECT_FALSE(frame.sendCommand("read_test_value", CommandDirection::Read));
    // A command the device fails is still recorded, marked as failed and without values, while the
    // data set keeps its default of 1.5 instead of the device's 9.
    ASSERT_EQ(frame.device().transfers().size(), 1u);
    EXPECT_TRUE(frame.device().transfers()[0].failed);
    EXPECT_TRUE(frame.device().transfers()[0].values.empty());
    EXPECT_EQ(frame.dataSet().value("test_value").getFloat(), 1.5f);

    // Neither reaches the device: not a command, or the wrong direction.
    EXPECT_FALSE(frame.sendCommand("test_value", CommandDirection::Read));
    EXPECT_FALSE(frame.sendCommand("write_test_value", CommandDirection::Read));
    EXPECT_EQ(frame.device().transfers().size(), 1u);

    // The failure lasts until it is switched off. The device's 9 was kept meanwhile, and the next
    // read brings it over.
    frame.device().setCommandFails("read_test_value", false);
    EXPECT_TRUE(frame.sendCommand("read_test_value", CommandDirection::Read));
    EXPECT_EQ(frame.dataSet().value("test_value").getFloat(), 9.0f);
}

// A field split by masks that reach the top bit of its 32: read apart and
// joined back unsigned, with no sign spreading into the top part.
TEST(SimulatedDevice, MasksReachTheTopBitOfTheField)
{
    const CDDDefinition high(1, "high", DDKindVariable);
    const CDDDefinition low(2, "low", DDKindVariable);
    // Builds a new list at each call, so that the request and the reply do not share one. The two
    // masks cover all 32 bits without overlapping.
    auto items = [&] {
        auto list = new CDDDataItemList;
        for (const auto& [variable, mask] : {std::pair{&high, DDLong(0xC0000000u)}, std::pair{&low, DDLong(0x3FFFFFFF)}}) {
            CDDDataItem item;
            item.putKind(DDDataItemReference);
            item.getReference()->putDefinition(*variable);
            item.putMask(mask);
            list->Add(item, -1, -1);
        }
        return list;
    };
    CDDCommand command(CDDDefinition(3, "rw_high_low", DDKindCommand));
    command.setTransactionSet(new CDDTransactionSet);
    CDDTransaction transaction(0);
    transaction.setRequest(items());
    transaction.setReply(items());
    command.getTransactionSet()->Insert(transaction);

    struct Case {
        std::uint32_t field;
        DDLong high;
        DDLong low;
    };
    // 0xC0000005 has both top bits set, so high is 3, and the rest is 5. With a signed shift the
    // top part would come out as -1 instead of 3.
    const Case cases[] = {{0xC0000005u, 3, 5}, {0x80000000u, 2, 0}, {0x7FFFFFFFu, 1, 0x3FFFFFFF}};
    for (const Case& c : cases) {
        SimulatedDevice device;
        DataSet data;
        // Both names are defined before any value is set, as a data set refuses to set a name it
        // does not know.
        for (const char* name : {"high", "low"}) {
            data.define(name, CDDCommonVariant::fromLong(0));
            device.parameters().define(name, CDDCommonVariant::fromLong(0));
        }
        // The whole field goes under "high", the first item of the list, as the status byte does
        // under test_value_quality.
        device.parameters().set("high", CDDCommonVariant::fromLong(static_cast<DDLong>(c.field)));
        ASSERT_TRUE(device.execute(command, CommandDirection::Read, data));
        EXPECT_EQ(data.value("high").getLong(), c.high) << c.field;
        EXPECT_EQ(data.value("low").getLong(), c.low) << c.field;

        // Wiped so that the write has to rebuild the field from the two parts the read left in the
        // data set: 3 shifted left by 30, joined with 5, gives 0xC0000005 again.
        device.parameters().set("high", CDDCommonVariant::fromLong(0));
        ASSERT_TRUE(device.execute(command, CommandDirection::Write, data));
        EXPECT_EQ(static_cast<std::uint32_t>(device.parameters().value("high").getLong()), c.field);
    }
}

TEST(FrameLifetime, LeavesNoLibraryObjectBehind)
{
    // Compared with the count taken beforehand and not with zero, since other objects may be alive
    // in the process. The inner scope destroys the frame before the second count.
    const long before = CDDPersistent::liveObjects();
    {
        Frame frame(kFixtureModule);
        frame.calculate("test_text");
        frame.sendCommand("read_test_value", CommandDirection::Read);
        frame.runMethod("test_method");
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST(FrameLifetime, LoadErrorsComeOutOfTheConstructor)
{
    // The first is a text file and no library at all, the second a module without the exports.
    // Both are refused with the same error type, and no frame comes into being.
    EXPECT_THROW(Frame("/etc/passwd"), ModuleLoadError);
    EXPECT_THROW(Frame(frame_test::kNoExportsModule), ModuleLoadError);
}
