// The simulated device: a table kept per entry, failures at one call only,
// and the blocks and collections the frame answers from its caches.
#include <gtest/gtest.h>

#include "ddlib/call_trace.h"
#include "frame/frame.h"
#include "frame/text.h"
#include "frame_test_support.h"

using namespace dtmframe;
using frame_test::kFixtureModule;

namespace {

const std::vector<std::string> kTableCommands = {"read_trans1_lin_table_x", "no_such_command"};

std::vector<std::string> transferTexts(const SimulatedDevice& device)
{
    std::vector<std::string> texts;
    for (const DeviceTransfer& transfer : device.transfers()) {
        std::string text = transfer.command + (transfer.failed ? " failed" : "");
        for (const auto& [name, value] : transfer.values) text += " " + name + "=" + formatValue(value);
        texts.push_back(text);
    }
    return texts;
}

std::string tableValue(const Frame& frame, DDLong entry)
{
    const CDDCommonVariant* value = frame.device().tableValue("trans1_lin_table_x", entry);
    return value ? formatValue(*value) : "none";
}

class DeviceTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.keepDeviceTable("trans1_tab_entry", kTableCommands));
        for (DDLong entry = 1; entry <= 3; ++entry)
            ASSERT_TRUE(frame.device().setTableValue("trans1_lin_table_x", entry, CDDCommonVariant(entry * 1.5f)));
    }

    Frame frame{kFixtureModule};
};

}  // namespace

TEST_F(DeviceTableTest, EachEntryKeepsItsOwnValue)
{
    const MethodRun run = frame.runMethod("test_table");
    EXPECT_EQ(run.result, 0);
    for (DDLong entry = 1; entry <= 3; ++entry)
        EXPECT_EQ(tableValue(frame, entry), formatValue(CDDCommonVariant(entry * 1.5f + 100.0f))) << entry;
    EXPECT_EQ(frame.device().selectedEntry(), 3);
    const std::vector<std::string> texts = transferTexts(frame.device());
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[1], "read_trans1_lin_table_x trans1_lin_table_x=1.5");
    EXPECT_EQ(texts[2], "write_trans1_lin_table_x trans1_lin_table_x[1]=101.5");
    EXPECT_EQ(texts[4], "read_trans1_lin_table_x trans1_lin_table_x=3");
    EXPECT_EQ(texts[8], "write_trans1_lin_table_x trans1_lin_table_x[3]=104.5");

    // Another command at the same block and index reaches the same entry.
    ASSERT_TRUE(frame.sendCommand("read_test_point", CommandDirection::Read));
    EXPECT_EQ(formatValue(frame.dataSet().value("test_point")), "104.5");
    // An entry that holds nothing reads as the parameter's own value.
    frame.device().parameters().set("trans1_tab_entry", CDDCommonVariant::fromLong(9));
    frame.device().parameters().set("trans1_lin_table_x", CDDCommonVariant(-1.0f));
    ASSERT_TRUE(frame.sendCommand("read_trans1_lin_table_x", CommandDirection::Read));
    EXPECT_EQ(formatValue(frame.dataSet().value("trans1_lin_table_x")), "-1");
}

TEST_F(DeviceTableTest, AFailedSelectionLeavesTheOldEntrySelected)
{
    // The second selection fails: the run goes on and lands on entry 1 again.
    frame.device().setCommandCallFails("write_trans1_tab_entry", 2);
    RunOptions options;
    options.continueOnError = true;
    const MethodRun run = frame.runMethod("test_table", {}, options);
    EXPECT_EQ(run.result, 0);
    const std::vector<std::string> texts = transferTexts(frame.device());
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[0], "write_trans1_tab_entry trans1_tab_entry=1");
    EXPECT_EQ(texts[3], "write_trans1_tab_entry failed");
    EXPECT_EQ(texts[6], "write_trans1_tab_entry trans1_tab_entry=3");
    EXPECT_EQ(tableValue(frame, 1), "201.5");
    EXPECT_EQ(tableValue(frame, 2), "3");
}

TEST_F(DeviceTableTest, PresetsAreRefusedOutsideTheTableOrItsType)
{
    EXPECT_TRUE(frame.device().keepsPerEntry("trans1_lin_table_x"));
    EXPECT_FALSE(frame.device().keepsPerEntry("test_point"));  // read through the table, not named by it
    EXPECT_FALSE(frame.device().setTableValue("test_value", 1, CDDCommonVariant(1.0f)));
    EXPECT_FALSE(frame.device().setTableValue("trans1_lin_table_x", 1, CDDCommonVariant("x")));
    EXPECT_EQ(tableValue(frame, 1), "1.5");
    EXPECT_FALSE(frame.keepDeviceTable("no_such_variable", kTableCommands));
    EXPECT_FALSE(frame.keepDeviceTable("trans1_tab_entry", {"test_value"}));
    EXPECT_EQ(frame.device().tableSelector(), "trans1_tab_entry");
}

TEST(SimulatedDevice, FailsTheNthCallOfACommandOnly)
{
    Frame frame(kFixtureModule);
    frame.device().setCommandCallFails("read_test_value", 2);
    EXPECT_TRUE(frame.sendCommand("read_test_value", CommandDirection::Read));
    EXPECT_FALSE(frame.sendCommand("read_test_value", CommandDirection::Read));
    EXPECT_TRUE(frame.sendCommand("read_test_value", CommandDirection::Read));
    EXPECT_TRUE(frame.sendCommand("write_test_value", CommandDirection::Write));  // counted per command
}

TEST(MethodScript, FailsTheNthCallOfABuiltinOnly)
{
    Frame frame(kFixtureModule);
    MethodScript script;
    script.failingCalls["putIntValue"] = {2};
    const MethodRun run = frame.runMethod("test_table", script);
    const std::vector<std::string> texts = run.callTexts();
    std::vector<std::string> puts;
    for (const std::string& text : texts)
        if (text.rfind("putIntValue", 0) == 0) puts.push_back(text);
    EXPECT_EQ(puts, (std::vector<std::string>{"putIntValue(trans1_tab_entry, 1) -> true",
                                              "putIntValue(trans1_tab_entry, 2) -> false",
                                              "putIntValue(trans1_tab_entry, 3) -> true"}));
    // The refused put changed nothing: entry 1 was sent again.
    EXPECT_EQ(frame.device().transfers()[3].values[0].second.getLong(), 1);
    EXPECT_TRUE(canFail("putIntValue"));
    EXPECT_FALSE(canFail("checkpoint"));
}

TEST(CollectionCache, AnswersFromTheCacheUntilTheDataSetChanges)
{
    Frame frame(kFixtureModule);
    const auto label = [&] { return frame.calculateAs<CDDVariable>("test_counter")->getLabel().value_or("").bytes(); };
    const std::string first = label();
    EXPECT_EQ(label(), first);  // not calculated again
    EXPECT_EQ(first.find("Counter of collection "), 0u) << first;
    EXPECT_NE(first.find("in mode 2"), std::string::npos) << first;

    frame.dataSet().set("test_mode", CDDCommonVariant::fromLong(5));
    const std::string changed = label();
    EXPECT_NE(changed, first);
    EXPECT_NE(changed.find("in mode 5"), std::string::npos) << changed;
    // A method's put empties it as well.
    frame.runMethod("test_table");
    EXPECT_NE(label(), changed);
    EXPECT_EQ(frame.serviceCounts().getCollection, 4);  // every request is still served
}

TEST(BlockCache, CalculatesABlockOncePerDataSetAndClearsWithTheCollections)
{
    Frame frame(kFixtureModule);
    int blockCalculations = 0;
    ddlib::setTraceSink([&](const ddlib::TraceEvent& event) {
        if (event.operation == "CDDBlock::putType") ++blockCalculations;
    });
    frame.clearBlockAndCollectionCaches();
    const long bare = CDDPersistent::liveObjects();

    frame.calculate("read_test_value");
    frame.calculate("write_test_value");
    EXPECT_EQ(blockCalculations, 1);
    EXPECT_GT(CDDPersistent::liveObjects(), bare);  // the block is kept

    frame.dataSet().set("test_mode", CDDCommonVariant::fromLong(5));
    frame.calculate("read_test_value");
    EXPECT_EQ(blockCalculations, 2);
    EXPECT_EQ(frame.serviceCounts().getBlock, 3);  // every request is still served

    frame.clearBlockAndCollectionCaches();
    EXPECT_EQ(CDDPersistent::liveObjects(), bare);
    frame.calculate("read_test_value");
    EXPECT_EQ(blockCalculations, 3);
    ddlib::setTraceSink({});
    frame.clearBlockAndCollectionCaches();
    EXPECT_EQ(CDDPersistent::liveObjects(), bare);
}

// The real module's table: the selector governs the level, the volume and
// both coordinates of the 31-point table value; every command at their
// addresses reaches the selected entry, whatever its variables are called.
TEST(DeviceTable, EveryParameterTheSelectorGovernsIsKeptPerEntry)
{
    Frame frame(TVQ_MODULE_PATH);
    ASSERT_TRUE(frame.keepDeviceTable("trans1_tab_entry", {"read_trans1_tab_x_y_value", "read_trans1_lin_table_x",
                                                           "read_trans1_lin_table_y"}));
    const std::vector<std::string> governed = {"trans1_tab_x_value", "trans1_tab_y_value", "trans1_lin_table_x",
                                               "trans1_lin_table_y"};
    for (std::size_t p = 0; p < governed.size(); ++p) {
        EXPECT_TRUE(frame.device().keepsPerEntry(governed[p])) << governed[p];
        for (DDLong entry = 1; entry <= 3; ++entry)
            ASSERT_TRUE(frame.device().setTableValue(governed[p], entry, CDDCommonVariant(10.0f * entry + p)));
    }
    const auto read = [&](const char* command, const char* variable) {
        EXPECT_TRUE(frame.sendCommand(command, CommandDirection::Read)) << command;
        return formatValue(frame.dataSet().value(variable));
    };
    for (DDLong entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(frame.dataSet().assign("trans1_tab_entry", CDDCommonVariant::fromLong(entry)));
        ASSERT_TRUE(frame.sendCommand("write_trans1_tab_entry", CommandDirection::Write));
        EXPECT_EQ(read("read_trans1_lin_table_x", "trans1_lin_table_x"), formatValue(CDDCommonVariant(10.0f * entry + 2)));
        EXPECT_EQ(read("read_trans1_lin_table_y", "trans1_lin_table_y"), formatValue(CDDCommonVariant(10.0f * entry + 3)));
        // A table-value command of any point carries the selected entry's pair.
        EXPECT_EQ(read("read_trans1_tab_value_17", "trans1_tab_x_value_17"), formatValue(CDDCommonVariant(10.0f * entry)));
        EXPECT_EQ(formatValue(frame.dataSet().value("trans1_tab_y_value_17")), formatValue(CDDCommonVariant(10.0f * entry + 1)));
    }
    // A write reaches the selected entry only.
    ASSERT_TRUE(frame.dataSet().assign("trans1_lin_table_y", CDDCommonVariant(99.0f)));
    ASSERT_TRUE(frame.sendCommand("write_trans1_lin_table_y", CommandDirection::Write));
    EXPECT_EQ(formatValue(*frame.device().tableValue("trans1_lin_table_y", 3)), "99");
    EXPECT_EQ(formatValue(*frame.device().tableValue("trans1_lin_table_y", 2)), "23");
}
