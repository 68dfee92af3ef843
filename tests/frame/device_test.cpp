// The simulated device: a table kept per entry, failures at one call only,
// and the blocks and collections the frame answers from its caches.
#include <gtest/gtest.h>

#include <map>
#include <memory>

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
        // A preset reaches both addresses of the name, at 66 and at 81.
        {"trans1_sensor_tab_index", CDDCommonVariant::fromLong(5), nullptr, "read_trans1_max_press_event",
         "trans1_max_press_event", "5"},
        {"trans1_sensor_tab_index", CDDCommonVariant::fromLong(5), nullptr, "read_trans1_sensor_tab_index",
         "trans1_sensor_tab_index", "5"},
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

// ---------------------------------------------------------------- the device by address, built by hand

namespace {

struct DataField {
    const char* variable;
    DDLong mask = 0;
};

// A command of block "blk" at a relative index, whose request and reply
// carry the same fields.
std::unique_ptr<CDDCommand> commandAt(const char* name, DDLong index, const std::vector<DataField>& fields)
{
    auto command = std::make_unique<CDDCommand>(CDDDefinition(1, name, DDKindCommand));
    command->putBlock(CDDBlock(CDDDefinition(2, "blk", DDKindBlock)));
    command->setIndex(new CDDIndex(index));
    const auto items = [&] {
        auto list = std::make_unique<CDDDataItemList>();
        for (const DataField& field : fields) {
            CDDDataItem item;
            item.putKind(DDDataItemReference);
            item.getReference()->putDefinition(CDDDefinition(3, field.variable, DDKindVariable));
            if (field.mask != 0) item.putMask(field.mask);
            list->Add(item, -1, -1);
        }
        return list.release();
    };
    CDDTransaction transaction(0);
    transaction.setRequest(items());
    transaction.setReply(items());
    command->setTransactionSet(new CDDTransactionSet);
    command->getTransactionSet()->Insert(transaction);
    return command;
}

class DeviceByAddress : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"a_hi", "a_value", "a_lo", "a_limit", "a_flag", "a_tail", "b0", "b1", "b2", "b3", "b4",
                                 "sel1", "sel2", "t0", "t1", "t2"}) {
            data.define(name, CDDCommonVariant::fromLong(0));
            device.parameters().define(name, CDDCommonVariant::fromLong(0));
        }
    }

    bool write(const CDDCommand& command, const std::map<std::string, DDLong>& values)
    {
        for (const auto& [name, value] : values) data.set(name, CDDCommonVariant::fromLong(value));
        return device.execute(command, CommandDirection::Write, data);
    }
    // The values a read gives, in the command's order.
    std::vector<DDLong> read(const CDDCommand& command, const std::vector<const char*>& variables)
    {
        EXPECT_TRUE(device.execute(command, CommandDirection::Read, data));
        std::vector<DDLong> values;
        for (const char* variable : variables) values.push_back(data.value(variable).getLong());
        return values;
    }

    SimulatedDevice device;
    DataSet data;
};

}  // namespace

// Masked items that follow one another share a field until a mask overlaps
// the ones before or an unmasked item comes between; each field has one
// place, whatever another command at the address calls it.
TEST_F(DeviceByAddress, MaskedItemsShareAFieldByPlace)
{
    const auto split = commandAt("rw_split", 5,
                                 {{"a_hi", 0xF0}, {"a_value"}, {"a_lo", 0x0F}, {"a_limit", 0x30}, {"a_flag", 0x10}, {"a_tail"}});
    const auto whole = commandAt("rw_whole", 5, {{"b0"}, {"b1"}, {"b2"}, {"b3"}, {"b4"}});

    ASSERT_TRUE(write(*split, {{"a_hi", 0xA}, {"a_value", 7}, {"a_lo", 5}, {"a_limit", 2}, {"a_flag", 1}, {"a_tail", 9}}));
    EXPECT_EQ(transferTexts(device), std::vector<std::string>{"rw_split a_hi=160 a_value=7 a_lo=37 a_flag=16 a_tail=9"});
    EXPECT_EQ(read(*whole, {"b0", "b1", "b2", "b3", "b4"}), (std::vector<DDLong>{0xA0, 7, 0x25, 0x10, 9}));

    ASSERT_TRUE(write(*whole, {{"b0", 0x5F}, {"b2", 0x3A}, {"b3", 0x1F}}));
    EXPECT_EQ(read(*split, {"a_hi", "a_value", "a_lo", "a_limit", "a_flag", "a_tail"}),
              (std::vector<DDLong>{5, 7, 0xA, 3, 1, 9}));

    // Only the first variable of a shared field names its address.
    const std::vector<std::pair<const char*, std::vector<DeviceAddress>>> addresses = {
        {"a_hi", {{"blk", 5, 0}}}, {"a_lo", {{"blk", 5, 2}}}, {"a_limit", {}}, {"a_flag", {{"blk", 5, 3}}}};
    for (const auto& [name, expected] : addresses) EXPECT_EQ(device.addressesOf(name), expected) << name;
}

// A command learns its addresses when it runs; a preset then reaches every
// address of the name, in every command that carries it.
TEST_F(DeviceByAddress, APresetReachesEveryAddressOfItsName)
{
    const auto here = commandAt("rw_here", 5, {{"a_tail"}});
    const auto there = commandAt("rw_there", 6, {{"b0"}, {"a_tail"}});
    EXPECT_FALSE(device.preset("a_tail", CDDCommonVariant::fromLong(4)));  // no address known yet
    read(*here, {});
    read(*there, {});
    ASSERT_TRUE(device.preset("a_tail", CDDCommonVariant::fromLong(4)));
    EXPECT_EQ(device.addressesOf("a_tail"), (std::vector<DeviceAddress>{{"blk", 5, 0}, {"blk", 6, 1}}));
    EXPECT_EQ(read(*here, {"a_tail"}), std::vector<DDLong>{4});
    data.set("a_tail", CDDCommonVariant::fromLong(0));
    EXPECT_EQ(read(*there, {"a_tail"}), std::vector<DDLong>{4});
}

// The device keeps one table: a table under another selector drops the old
// one's addresses and entries, and a table address reads the selected entry.
TEST_F(DeviceByAddress, AnotherSelectorDropsTheOldTable)
{
    const auto sel1 = commandAt("rw_sel1", 7, {{"sel1"}});
    const auto sel2 = commandAt("rw_sel2", 8, {{"sel2"}});
    const auto t0 = commandAt("rw_t0", 9, {{"t0"}});
    const auto t1 = commandAt("rw_t1", 10, {{"t1"}});
    const auto t2 = commandAt("rw_t2", 11, {{"t2"}});
    device.keepTable("sel1", *t0);
    device.keepTable("sel1", *t1);
    ASSERT_TRUE(device.setTableValue("t1", 3, CDDCommonVariant::fromLong(30)));
    ASSERT_TRUE(write(*sel1, {{"sel1", 2}}));
    ASSERT_TRUE(write(*t1, {{"t1", 1}}));
    EXPECT_EQ(formatValue(*device.tableValue("t1", 2)), "1");
    EXPECT_EQ(device.value("t1").getLong(), 1);
    ASSERT_TRUE(write(*sel1, {{"sel1", 3}}));
    EXPECT_EQ(device.value("t1").getLong(), 30);
    EXPECT_EQ(read(*t1, {"t1"}), std::vector<DDLong>{30});

    device.keepTable("sel2", *t1);
    device.keepTable("sel2", *t2);
    EXPECT_EQ(device.tableSelector(), "sel2");
    EXPECT_FALSE(device.keepsPerEntry("t0"));
    EXPECT_TRUE(device.keepsPerEntry("t1"));
    EXPECT_TRUE(device.table().empty());
    ASSERT_TRUE(write(*sel2, {{"sel2", 3}}));
    EXPECT_EQ(device.tableValue("t1", 3), nullptr);
    EXPECT_EQ(device.value("t1").getLong(), 0);  // the entry holds nothing: its own value
    EXPECT_EQ(read(*t1, {"t1"}), std::vector<DDLong>{0});
}
