// The Transducer Block's 127 read and write commands as the host receives
// them: block, relative index, operation, one transaction and its data items.
#include <compare>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "items/item_fixture.h"
#include "support/item_lookup.h"

namespace item_tests {
namespace {

using Ids = std::vector<DDLong>;

// The two masks split one byte without overlap: quality takes the upper six bits and limit the
// lower two, and together they make 0xFF.
constexpr DDLong kQuality = 0xFC;
constexpr DDLong kLimit = 0x03;

// Lists the commands as two runs of item IDs, both ends included. This relies on the IDs within a
// run being consecutive; IDs between the two runs are left out.
Ids transducerCommands()
{
    Ids ids;
    for (DDLong id = item_id::read_trans1_blk; id <= item_id::write_trans1_min_temperature; ++id) ids.push_back(id);
    for (DDLong id = item_id::read_trans1_meas_begin; id <= item_id::write_trans1_process_con_m; ++id)
        ids.push_back(id);
    return ids;
}


// With a start position of 0, rfind can match only at the very beginning, so the rest of the text
// is not searched.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A reference data item as the host reads it.
struct Item {
    // A defaulted comparison goes through the members in this order, name first and then mask.
    // Items need the ordering to be kept in a std::set, and the equality for EXPECT_EQ.
    std::string variable;
    DDLong mask = 0;
    auto operator<=>(const Item&) const = default;
};
using Items = std::vector<Item>;

// What a filled command tells the host.
struct CommandView {
    std::string block;
    // Stays -1 when the command carries no index, which matches no expected index and so shows up
    // as a failure.
    DDLong index = -1;
    int operation = 0;
    Items request;
    Items reply;
    bool operator==(const CommandView&) const = default;

    bool write() const { return operation == DDOperationWrite; }
    // The list that holds the parameter's data: a write sends it in the request, a read gets it in
    // the reply.
    const Items& carried() const { return write() ? request : reply; }
};

// Copies a list into plain names and masks while checking that each entry is a reference with a
// mask and no constant. The checks do not stop the test, so the whole list is still reported when
// one entry is wrong.
Items itemsOf(const CDDDataItemList* list)
{
    Items items;
    // A missing list is a failure, unlike an empty one, which is the expected state of the
    // direction a command does not use.
    if (list == nullptr) {
        ADD_FAILURE() << "list missing";
        return items;
    }
    for (std::size_t i = 0; i < list->getCount(); ++i) {
        const CDDDataItem& item = list->getAt(i);
        EXPECT_EQ(item.getKind(), DDDataItemReference);
        EXPECT_FALSE(item.getConstantValue().has_value());
        const auto& definition = item.reference().getDefinition();
        EXPECT_TRUE(definition.has_value());
        EXPECT_TRUE(item.getMask().has_value());
        items.push_back({definition ? definition->name().bytes() : "<none>", item.getMask().value_or(-1)});
    }
    return items;
}

// Runs commands in the test process and reduces each to a CommandView, which holds strings and
// numbers but no library objects. Views can therefore be kept and compared after the command is
// destroyed.
class TransducerCommands : public ItemTest {
protected:
    // The command's function through the first dispatcher, on a fresh
    // object, with the one transaction every command has.
    CommandView run(DDLong id)
    {
        auto command = objectFor<CDDCommand>(id);
        // The dispatcher fills the object it is given and returns that same pointer, not a new
        // object.
        EXPECT_EQ(calculation.calculateAttributes01(7, command.get()), command.get());
        EXPECT_TRUE(command->getAttributesAvailable());

        CommandView view;
        // A block or index that is absent leaves the view's default in place, so the mismatch
        // appears in the caller's comparison instead of as a crash here.
        if (command->getBlock() != nullptr) view.block = command->getBlock()->getcDefinition()->name().bytes();
        if (command->getIndex() != nullptr) view.index = command->getIndex()->getIndex();
        view.operation = command->getOperation().value_or(enumDDCommandOperationType{});
        const CDDTransactionSet* transactions = command->getTransactionSet();
        // Checked before getAt(0), which needs a transaction to be there. The view returned early
        // has both item lists empty.
        if (transactions == nullptr || transactions->getCount() != 1) {
            ADD_FAILURE() << "expected exactly one transaction";
            return view;
        }
        const CDDTransaction& transaction = transactions->getAt(0);
        EXPECT_EQ(transaction.getNumber(), 0);
        view.request = itemsOf(transaction.getRequest());
        view.reply = itemsOf(transaction.getReply());
        return view;
    }

    // Keyed by command ID, so iteration follows the ID order. The trace adds the command's name to
    // any failure raised inside run.
    std::map<DDLong, CommandView> runAll()
    {
        std::map<DDLong, CommandView> views;
        for (DDLong id : transducerCommands()) {
            SCOPED_TRACE(nameOf(id));
            views[id] = run(id);
        }
        return views;
    }
};

// ---------------------------------------------------------------- the shape

TEST_F(TransducerCommands, EveryCommandComesBackFilledInTheOneShape)
{
    const Ids ids = transducerCommands();
    // Guards the ID runs themselves: an item added inside a run or moved out of it changes the
    // count and stops the test before the loop.
    ASSERT_EQ(ids.size(), 127u);
    for (DDLong id : ids) {
        const std::string name = nameOf(id);
        SCOPED_TRACE(name);
        ASSERT_TRUE(isItemOfKind(id, DDKindCommand));

        // The host lives for the whole test and each pass runs its command twice, so the counters
        // must start again from 0 for the checks below to see one run.
        host.blockRequests = 0;
        host.totalValueReads = 0;
        // By the time run returns, its command is destroyed and the view holds no library objects,
        // so the count must be back where it was. A higher count means that something the
        // calculation created was not released.
        const long before = CDDPersistent::liveObjects();
        const CommandView view = run(id);
        EXPECT_EQ(CDDPersistent::liveObjects(), before) << "library objects left behind";
        // The block is the only thing a command asks the host for.
        EXPECT_EQ(host.blockRequests, 1);
        EXPECT_EQ(host.totalValueReads, 0);

        EXPECT_EQ(view.block, "transducer_block_1");
        EXPECT_EQ(view.operation, startsWith(name, "write_") ? DDOperationWrite : DDOperationRead);
        // The direction a command does not use must be empty; the next check requires data in the
        // other one.
        EXPECT_TRUE(view.write() ? view.reply.empty() : view.request.empty());
        EXPECT_FALSE(view.carried().empty());
        for (const Item& item : view.carried()) {
            const ItemRecord* record = findItem(item.variable.c_str());
            // Fatal, because the record is dereferenced on the next line.
            ASSERT_NE(record, nullptr) << item.variable;
            EXPECT_EQ(record->kind, DDKindVariable) << item.variable;
        }

        // Nothing but the block depends on the host: a second request
        // builds the same command.
        EXPECT_EQ(run(id), view);
    }
}

// ---------------------------------------------------------------- the values

struct CommandCase {
    DDLong id;
    // Position relative to the start of the block, not an item ID.
    DDLong index;
    // The carried list, in order and with masks.
    Items items;
};

// The block record's items in ID order, each with mask 0. The expected order thus rests on the
// item IDs being numbered in the order of the record.
Items blockObject()
{
    Items items;
    for (DDLong id = item_id::trans1_blk_reserve; id <= item_id::trans1_blk_num_view_lists; ++id)
        items.push_back({nameOf(id), 0});
    return items;
}

TEST_F(TransducerCommands, CommandsCarryTheirParameterAtItsRelativeIndex)
{
    // A mask of 0 stands for an item that takes its whole value, while status items name their
    // bits. Some indices appear twice with different items, such as 59 for both
    // trans1_scale_in_lower_value and trans1_meas_begin.
    const CommandCase cases[] = {
        // Standard block parameters.
        {item_id::read_trans1_blk, 0, blockObject()},
        {item_id::write_trans1_tag_desc, 2, {{"trans1_tag_desc", 0}}},
        {item_id::read_trans1_mode, 6, {{"trans1_actual_mode", 0}, {"trans1_permitted_mode", 0},
                                        {"trans1_normal_mode", 0}}},
        {item_id::read_trans1_alarm, 7, {{"trans1_current_state_alarm_sum", 0},
                                         {"trans1_unacknowledged_state_alarm_sum", 0},
                                         {"trans1_unreported_state_alarm_sum", 0},
                                         {"trans1_disabled_state_alarm_sum", 0}}},
        // Sensor and calibration.
        {item_id::read_trans1_sensor_value, 8, {{"trans1_sensor_value", 0}}},
        {item_id::write_trans1_cal_point_hi, 11, {{"trans1_cal_point_hi", 0}}},
        {item_id::read_trans1_trimmed_value, 15, {{"trans1_trimmed_value", 0},
                                                  {"trans1_trimmed_status_quality", kQuality},
                                                  {"trans1_trimmed_status_limit", kLimit}}},
        {item_id::read_trans1_sensor_type, 16, {{"trans1_sensor_type", 0}}},
        {item_id::read_trans1_sensor_ser_num, 17, {{"trans1_sensor_ser_num", 0}}},
        // Process values and construction.
        {item_id::read_trans1_primary, 18, {{"trans1_primary_value", 0},
                                            {"trans1_primary_value_status_quality", kQuality},
                                            {"trans1_primary_value_status_limit", kLimit}}},
        {item_id::write_trans1_primary_value_unit, 19, {{"trans1_primary_value_unit", 0}}},
        {item_id::read_trans1_sensor_o_ring_mat, 24, {{"trans1_sensor_o_ring_mat", 0}}},
        {item_id::write_trans1_proc_conn_mat, 26, {{"trans1_proc_conn_mat", 0}}},
        {item_id::read_trans1_temperature, 27, {{"trans1_temperature_value", 0},
                                                {"trans1_temperature_status_quality", kQuality},
                                                {"trans1_temperature_status_limit", kLimit}}},
        {item_id::read_trans1_secondary_value_1, 29, {{"trans1_secondary_value_1_value", 0},
                                                      {"trans1_secondary_value_1_status_quality", kQuality},
                                                      {"trans1_secondary_value_1_status_limit", kLimit}}},
        {item_id::read_trans1_secondary_value_2, 31, {{"trans1_secondary_value_2_value", 0},
                                                      {"trans1_secondary_value_2_status_quality", kQuality},
                                                      {"trans1_secondary_value_2_status_limit", kLimit}}},
        {item_id::write_trans1_secondary_value_2_unit, 32, {{"trans1_secondary_value_2_unit", 0}}},
        // Characterisation, scaling, table and pointers.
        {item_id::read_trans1_lin_type, 33, {{"trans1_lin_type", 0}}},
        {item_id::write_trans1_scale_in_lower_value, 59, {{"trans1_scale_in_lower_value", 0}}},
        {item_id::read_trans1_scale_in_upper_value, 60, {{"trans1_scale_in_upper_value", 0}}},
        {item_id::read_trans1_scale_out, 35, {{"trans1_scale_out_lower_value", 0}, {"trans1_scale_out_upper_value", 0}}},
        {item_id::write_trans1_scale_out, 35, {{"trans1_scale_out_lower_value", 0}, {"trans1_scale_out_upper_value", 0}}},
        {item_id::read_trans1_tab_min_number, 41, {{"trans1_tab_min_number", 0}}},
        {item_id::write_trans1_tab_x_y_value, 44, {{"trans1_tab_x_value", 0}, {"trans1_tab_y_value", 0}}},
        {item_id::write_trans1_min_temperature, 48, {{"trans1_min_temperature", 0}}},
        // Operating parameters.
        {item_id::read_trans1_meas_begin, 59, {{"trans1_meas_begin", 0}}},
        {item_id::write_trans1_meas_end, 60, {{"trans1_meas_end", 0}}},
        {item_id::write_trans1_max_press_event, 66, {{"trans1_max_press_event", 0}}},
        {item_id::read_trans1_displ_lin_beg, 67, {{"trans1_displ_lin_beg", 0}}},
        {item_id::write_trans1_lin_table_y, 72, {{"trans1_lin_table_y", 0}}},
        // Totalizer, zero correction and sensor data.
        {item_id::read_trans1_totalizer_value, 73, {{"trans1_totalizer_value", 0},
                                                    {"trans1_totalizer_value_status_quality", kQuality},
                                                    {"trans1_totalizer_value_status_limit", kLimit}}},
        {item_id::write_trans1_totalizer_value, 73, {{"trans1_totalizer_value", 0}}},
        {item_id::write_trans1_sensor_tab_index, 66, {{"trans1_sensor_tab_index", 0}}},
        {item_id::write_trans1_sensor_tab_value, 67, {{"trans1_sensor_tab_value", 0}}},
        {item_id::read_trans1_biased_pressure, 80, {{"trans1_biased_pressure", 0}}},
        {item_id::read_trans1_sensor_tab_index, 81, {{"trans1_sensor_tab_index", 0}}},
        {item_id::write_trans1_process_con_m, 81, {{"trans1_process_con_m", 0}}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        const CommandView view = run(c.id);
        EXPECT_EQ(view.index, c.index);
        // carried() chooses request or reply by the command's own operation, so a case need not
        // name a direction. Comparing vectors also checks the order of the items, which a
        // comparison of sets would miss.
        EXPECT_EQ(view.carried(), c.items);
    }
}

// ---------------------------------------------------------------- status bytes

TEST_F(TransducerCommands, StatusPairsShareOneByteBehindAFloatValue)
{
    // Collects the commands in which a quality mask was found, so that the final check notices a
    // status that is missing as well as one too many.
    std::set<std::string> withStatus;
    for (const auto& [id, view] : runAll()) {
        const std::string name = nameOf(id);
        SCOPED_TRACE(name);
        const Items& items = view.carried();
        // For read_trans1_primary the masks are 0, 0xFC and 0x03: the first is skipped, the second
        // triggers the checks of the whole record, and the third only has to follow the second.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DDLong mask = items[i].mask;
            if (mask == 0) continue;
            if (mask == kLimit) {
                // i > 0 is tested first, so a limit at the front of a list fails the check without
                // reading before the first element.
                EXPECT_TRUE(i > 0 && items[i - 1].mask == kQuality) << "limit without its quality";
                continue;
            }
            ASSERT_EQ(mask, kQuality) << "unknown mask on " << items[i].variable;
            withStatus.insert(name);
            // value (float, whole), quality, limit: one 5-byte record.
            ASSERT_EQ(i, 1u);
            ASSERT_EQ(items.size(), 3u);
            EXPECT_EQ(items[0].mask, 0);
            EXPECT_EQ(registeredVariable(findItem(items[0].variable.c_str())->id).type, DDTypeFloat);
            EXPECT_EQ(items[2].mask, kLimit);
            // Both halves belong to the same status byte.
            const std::string quality = items[1].variable, limit = items[2].variable;
            ASSERT_TRUE(quality.ends_with("_quality") && limit.ends_with("_limit"));
            // 8 and 6 are the lengths of "_quality" and "_limit". For
            // trans1_trimmed_status_quality and trans1_trimmed_status_limit both sides become
            // trans1_trimmed_status.
            EXPECT_EQ(quality.substr(0, quality.size() - 8), limit.substr(0, limit.size() - 6));
        }
    }
    EXPECT_EQ(withStatus, (std::set<std::string>{"read_trans1_trimmed_value", "read_trans1_primary",
                                                 "read_trans1_temperature", "read_trans1_secondary_value_1",
                                                 "read_trans1_secondary_value_2", "read_trans1_totalizer_value"}));
}

// ---------------------------------------------------------------- pairs and indices

TEST_F(TransducerCommands, WriteMirrorsItsReadButForTheTotalizerAndTheSensorDataIndex)
{
    // Both maps are keyed by the parameter's name, so a read and a write of one parameter meet
    // under the same key.
    std::map<std::string, CommandView> reads, writes;
    for (const auto& [id, view] : runAll()) {
        // The key is what follows the first underscore: write_trans1_cal_point_hi gives
        // trans1_cal_point_hi, and so does its read.
        const std::string name = nameOf(id);
        (view.write() ? writes : reads)[name.substr(name.find('_') + 1)] = view;
    }
    for (const auto& [parameter, write] : writes) {
        SCOPED_TRACE(parameter);
        // Must come before the operator[] below, which would otherwise insert an empty view for a
        // missing read and blur the cause of the failure.
        ASSERT_EQ(reads.count(parameter), 1u) << "write without a read";
        const CommandView& read = reads[parameter];
        // The one parameter written and read at different indices; its items are the same in both
        // directions.
        if (parameter == "trans1_sensor_tab_index") {
            EXPECT_EQ(write.index, 66);
            EXPECT_EQ(read.index, 81);
            EXPECT_EQ(write.request, read.reply);
        } else if (parameter == "trans1_totalizer_value") {
            // The value is sent alone, its status only read.
            EXPECT_EQ(write.index, read.index);
            // Fatal, since front() needs a list that is not empty. Three items also confirm that
            // the read carries the status that the write leaves out.
            ASSERT_EQ(read.reply.size(), 3u);
            EXPECT_EQ(write.request, Items{read.reply.front()});
        } else {
            EXPECT_EQ(write.index, read.index);
            EXPECT_EQ(write.request, read.reply);
        }
    }
    // Read only: the header and alarm records, measured values, sensor data,
    // the table's counters and status, the trim value and the biased pressure.
    std::set<std::string> readOnly;
    // What is left are reads without a write. The expected set has 21 names, which leaves 106 of
    // the 127 commands, or 53 pairs of read and write.
    for (const auto& [parameter, read] : reads)
        if (writes.count(parameter) == 0) readOnly.insert(parameter);
    EXPECT_EQ(readOnly, (std::set<std::string>{
                            "trans1_blk", "trans1_st_rev", "trans1_mode", "trans1_alarm", "trans1_sensor_value",
                            "trans1_sensor_high_limit", "trans1_sensor_low_limit", "trans1_cal_min_span",
                            "trans1_trimmed_value", "trans1_sensor_type", "trans1_sensor_ser_num", "trans1_primary",
                            "trans1_temperature", "trans1_secondary_value_1", "trans1_secondary_value_2",
                            "trans1_tab_actual_number", "trans1_tab_max_number", "trans1_tab_min_number",
                            "trans1_tab_status", "trans1_sensor_trim_off_value", "trans1_biased_pressure"}));
}

TEST_F(TransducerCommands, SharedRelativeIndicesKeepEachCommandsOwnItems)
{
    // Sets drop equal lists, so a read and a write with the same items count once. An index used
    // by one such parameter therefore ends with a single list, and a second list shows that
    // something differs there.
    std::map<DDLong, std::set<Items>> itemsAt;
    for (const auto& [id, view] : runAll()) itemsAt[view.index].insert(view.carried());

    // 0 to 48 and 59 to 81, but for 23 and 34.
    std::set<DDLong> expected;
    // Of the 82 numbers from 0 to 81, this drops 23, 34 and the ten from 49 to 58, which leaves
    // 70.
    for (DDLong index = 0; index <= 81; ++index)
        if (index != 23 && index != 34 && (index < 49 || index > 58)) expected.insert(index);
    std::set<DDLong> used;
    for (const auto& [index, lists] : itemsAt) used.insert(index);
    EXPECT_EQ(used, expected);

    // The indices at which two different lists remain. At 73 they belong to one parameter, whose
    // read adds the status; at the others they belong to two different parameters.
    const std::map<DDLong, std::set<Items>> shared = {
        {59, {{{"trans1_scale_in_lower_value", 0}}, {{"trans1_meas_begin", 0}}}},
        {60, {{{"trans1_scale_in_upper_value", 0}}, {{"trans1_meas_end", 0}}}},
        {66, {{{"trans1_max_press_event", 0}}, {{"trans1_sensor_tab_index", 0}}}},
        {67, {{{"trans1_displ_lin_beg", 0}}, {{"trans1_sensor_tab_value", 0}}}},
        {73,
         {{{"trans1_totalizer_value", 0}},
          {{"trans1_totalizer_value", 0},
           {"trans1_totalizer_value_status_quality", kQuality},
           {"trans1_totalizer_value_status_limit", kLimit}}}},
        {81, {{{"trans1_process_con_m", 0}}, {{"trans1_sensor_tab_index", 0}}}},
    };
    for (const auto& [index, lists] : itemsAt) {
        SCOPED_TRACE("relative index " + std::to_string(index));
        auto it = shared.find(index);
        // An index outside the table must have exactly one list, so a new overlap fails here until
        // it is added to the table.
        if (it == shared.end())
            EXPECT_EQ(lists.size(), 1u) << "one parameter per index";
        else
            EXPECT_EQ(lists, it->second);
    }
}

// ---------------------------------------------------------------- through a frame

// The loaded module behind a frame whose device holds whole status bytes.
TEST(TransducerCommandsInAFrame, StatusByteSplitsIntoQualityAndLimit)
{
    // One frame serves all the steps below, so values and recorded transfers from earlier steps
    // are still there in later ones.
    dtmframe::Frame frame{std::filesystem::path(TVQ_MODULE_PATH)};
    // The masked bits are shifted down to start at bit 0. For 0x4D, the quality is 0x4D & 0xFC =
    // 0x4C, shifted right by two to 19, and the limit is 0x4D & 0x03 = 1. 0x80 has no limit bits
    // set, and 0xFF gives the largest value of both parts.
    const struct {
        DDLong statusByte;
        DDLong quality;
        DDLong limit;
    } cases[] = {{0x80, 32, 0}, {0x4D, 19, 1}, {0xFF, 63, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statusByte);
        frame.device().parameters().set("trans1_temperature_value", CDDCommonVariant(21.5f));
        // The device is given the whole byte under the quality's name and nothing under the
        // limit's, so the limit checked below has to come out of this same byte.
        frame.device().parameters().set("trans1_temperature_status_quality", CDDCommonVariant::fromLong(c.statusByte));
        ASSERT_TRUE(frame.sendCommand("read_trans1_temperature", dtmframe::CommandDirection::Read));
        EXPECT_EQ(frame.dataSet().value("trans1_temperature_value"), CDDCommonVariant(21.5f));
        EXPECT_EQ(frame.dataSet().value("trans1_temperature_status_quality").getLong(), c.quality);
        EXPECT_EQ(frame.dataSet().value("trans1_temperature_status_limit").getLong(), c.limit);
    }

    // The totalizer's write moves the value and leaves the status byte alone.
    frame.device().parameters().set("trans1_totalizer_value_status_quality", CDDCommonVariant::fromLong(0x4D));
    frame.dataSet().set("trans1_totalizer_value", CDDCommonVariant(7.0f));
    ASSERT_TRUE(frame.sendCommand("write_trans1_totalizer_value", dtmframe::CommandDirection::Write));
    // back() picks the transfer of the write just sent; the earlier reads went through the same
    // device.
    const dtmframe::DeviceTransfer& transfer = frame.device().transfers().back();
    // Fatal, because values[0] is read next. A size of 1 also shows that no status item went along
    // with the value.
    ASSERT_EQ(transfer.values.size(), 1u);
    EXPECT_EQ(transfer.values[0].first, "trans1_totalizer_value");
    EXPECT_EQ(frame.device().value("trans1_totalizer_value"), CDDCommonVariant(7.0f));
    EXPECT_EQ(frame.device().value("trans1_totalizer_value_status_quality").getLong(), 0x4D);
}

}  // namespace
}  // namespace item_tests
