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
    // An entry that holds nothing reads as the address outside the table.
    ASSERT_TRUE(frame.device().preset("trans1_tab_entry", CDDCommonVariant::fromLong(9)));
    ASSERT_TRUE(frame.device().preset("trans1_lin_table_x", CDDCommonVariant(-1.0f)));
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
    EXPECT_FALSE(frame.device().setTableValue("test_value", 1, CDDCommonVariant(1.0f)));
    EXPECT_FALSE(frame.device().setTableValue("trans1_lin_table_x", 1, CDDCommonVariant("x")));
    EXPECT_EQ(tableValue(frame, 1), "1.5");
    EXPECT_FALSE(frame.keepDeviceTable("no_such_variable", kTableCommands));
    EXPECT_FALSE(frame.keepDeviceTable("trans1_tab_entry", {"test_value"}));
    EXPECT_EQ(frame.device().tableSelector(), "trans1_tab_entry");
    // test_point's command shares the table's address: its entries are the table's.
    EXPECT_TRUE(frame.device().setTableValue("test_point", 2, CDDCommonVariant(7.0f)));
    EXPECT_EQ(tableValue(frame, 2), "7");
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
    frame.clearCollectionCache();
    const long bare = CDDPersistent::liveObjects();

    frame.calculate("read_test_value");
    frame.calculate("write_test_value");
    EXPECT_EQ(blockCalculations, 1);
    EXPECT_GT(CDDPersistent::liveObjects(), bare);  // the block is kept

    frame.dataSet().set("test_mode", CDDCommonVariant::fromLong(5));
    frame.calculate("read_test_value");
    EXPECT_EQ(blockCalculations, 2);
    EXPECT_EQ(frame.serviceCounts().getBlock, 3);  // every request is still served

    frame.clearCollectionCache();
    EXPECT_EQ(CDDPersistent::liveObjects(), bare);
    frame.calculate("read_test_value");
    EXPECT_EQ(blockCalculations, 3);
    ddlib::setTraceSink({});
    frame.clearCollectionCache();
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
        frame.dataSet().assign("trans1_tab_entry", CDDCommonVariant::fromLong(entry));
        ASSERT_TRUE(frame.sendCommand("write_trans1_tab_entry", CommandDirection::Write));
        EXPECT_EQ(read("read_trans1_lin_table_x", "trans1_lin_table_x"), formatValue(CDDCommonVariant(10.0f * entry + 2)));
        EXPECT_EQ(read("read_trans1_lin_table_y", "trans1_lin_table_y"), formatValue(CDDCommonVariant(10.0f * entry + 3)));
        // A table-value command of any point carries the selected entry's pair.
        EXPECT_EQ(read("read_trans1_tab_value_17", "trans1_tab_x_value_17"), formatValue(CDDCommonVariant(10.0f * entry)));
        EXPECT_EQ(formatValue(frame.dataSet().value("trans1_tab_y_value_17")), formatValue(CDDCommonVariant(10.0f * entry + 1)));
    }
    // A write reaches the selected entry only.
    frame.dataSet().assign("trans1_lin_table_y", CDDCommonVariant(99.0f));
    ASSERT_TRUE(frame.sendCommand("write_trans1_lin_table_y", CommandDirection::Write));
    EXPECT_EQ(formatValue(*frame.device().tableValue("trans1_lin_table_y", 3)), "99");
    EXPECT_EQ(formatValue(*frame.device().tableValue("trans1_lin_table_y", 2)), "23");
}

// The real module's commands that share an address reach one value, whatever
// their variables are called; a command at another address does not, though
// it carries the same variable.
TEST(DeviceAddresses, ACommandReadsWhatAnotherPutAtItsAddress)
{
    struct Case {
        const char* variable;  // takes value in the data set, then write sends it; preset without write
        CDDCommonVariant value;
        const char* write;
        const char* read;
        const char* readVariable;
        const char* shown;  // what the read gives; null: the read fails
    };
    const Case cases[] = {
        // The write locking, physical block index 18.
        {"phys_write_locking", CDDCommonVariant::fromLong(0), "write_phys_write_locking",
         "read_phys_write_locking_DIAGNOSTIC", "phys_write_locking_DIAGNOSTIC", "0"},
        {"phys_write_locking", CDDCommonVariant::fromLong(0), nullptr, "read_phys_write_locking_DIAGNOSTIC",
         "phys_write_locking_DIAGNOSTIC", "0"},
        {"phys_write_locking_DIAGNOSTIC", CDDCommonVariant::fromLong(7), nullptr, "read_phys_write_locking",
         "phys_write_locking", "7"},
        {"sensor_abgleich_code", CDDCommonVariant::fromLong(123), "write_sensor_abgleich_code",
         "read_phys_write_locking", "phys_write_locking", "123"},
        {"trans1_meas_begin", CDDCommonVariant(2.5f), "write_trans1_meas_begin", "read_trans1_scale_in_lower_value",
         "trans1_scale_in_lower_value", "2.5"},
        {"trans1_scale_in_upper_value", CDDCommonVariant(7.5f), "write_trans1_scale_in_upper_value",
         "read_trans1_meas_end", "trans1_meas_end", "7.5"},
        // The third field of the output scale, read back through a dummy.
        {"func1_AI_out_unit", CDDCommonVariant::fromLong(1001), "write_func1_AI_out_scale", "read_func1_AI_out_scale",
         "dummy_2bytes_value", "1001"},
        {"trans1_process_con_m", CDDCommonVariant::fromLong(7), "write_trans1_process_con_m",
         "read_trans1_sensor_tab_index", "trans1_sensor_tab_index", "7"},
        {"trans1_sensor_tab_index", CDDCommonVariant::fromLong(5), "write_trans1_sensor_tab_index",
         "read_trans1_max_press_event", "trans1_max_press_event", "5"},
        // Written at index 66, read at 81: the device's own value there.
        {"trans1_sensor_tab_index", CDDCommonVariant::fromLong(5), "write_trans1_sensor_tab_index",
         "read_trans1_sensor_tab_index", "trans1_sensor_tab_index", "0"},
        // A constant written is what the address holds.
        {"phys_pa_set_unit_to_bus", CDDCommonVariant::fromLong(0), "write_phys_pa_set_unit_to_bus",
         "read_phys_pa_set_unit_to_bus", "phys_pa_set_unit_to_bus", "1"},
        // A value the reading variable cannot hold fails the read.
        {"trans1_displ_lin_beg", CDDCommonVariant(300.0f), "write_trans1_displ_lin_beg",
         "read_trans1_sensor_tab_value", "trans1_sensor_tab_value", "300"},
        {"trans1_displ_lin_beg", CDDCommonVariant(1.5f), "write_trans1_displ_lin_beg", "read_trans1_sensor_tab_value",
         "trans1_sensor_tab_value", nullptr},
    };
    Frame frame(TVQ_MODULE_PATH);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.write ? c.write : "preset") + " -> " + c.read);
        frame.device().clearHeld();
        if (c.write) {
            ASSERT_TRUE(frame.dataSet().assign(c.variable, c.value));
            ASSERT_TRUE(frame.sendCommand(c.write, CommandDirection::Write));
        } else {
            ASSERT_TRUE(frame.device().preset(c.variable, c.value));
        }
        const bool read = frame.sendCommand(c.read, CommandDirection::Read);
        EXPECT_EQ(read, c.shown != nullptr);
        if (read && c.shown) {
            EXPECT_EQ(formatValue(frame.dataSet().value(c.readVariable)), c.shown);
        }
    }
}
