// The Analog Input block's standard-parameter, record, limit, alarm and
// simulation commands as the host receives them: block, relative index,
// operation, one transaction and its data items.
#include <compare>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "share_fixture.h"
#include "support/item_lookup.h"

namespace fb_records {
namespace {

// The two masks split one status byte without overlap: 0xFC takes the upper six bits, 0x03 the
// lower two, and together they give 0xFF.
constexpr DDLong kQuality = 0xFC;
constexpr DDLong kLimit = 0x03;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The defaulted comparison also brings equality, on which the comparisons of whole Items lists
// rest. Both the name and the mask must match.
struct Item {
    std::string variable;
    // Zero means that the item has a mask of zero. An item without any mask is read as -1 by
    // itemsOf and so doesn't equal the 0 in the tables.
    DDLong mask = 0;
    auto operator<=>(const Item&) const = default;
};
using Items = std::vector<Item>;

// A plain copy of what a command describes. It holds no pointer into the command, so it can
// outlive it, be stored in a map and be compared.
struct CommandView {
    std::string block;
    // -1 marks a command without an index, since 0 is a real one: read_func1_AI_blk uses it.
    DDLong index = -1;
    int operation = 0;
    Items request;
    Items reply;
    bool operator==(const CommandView&) const = default;

    bool write() const { return operation == DDOperationWrite; }
    // Gives the list that the operation fills. It is a reference into this view and is valid only
    // as long as the view is.
    const Items& carried() const { return write() ? request : reply; }
};

Items itemsOf(const CDDDataItemList* list)
{
    Items items;
    // A missing list is reported at once. Returned silently as empty, it would pass for the empty
    // list that the unused side of a command must have.
    if (list == nullptr) {
        ADD_FAILURE() << "list missing";
        return items;
    }
    for (std::size_t i = 0; i < list->getCount(); ++i) {
        const CDDDataItem& item = list->getAt(i);
        // Data items refer to variables; a constant in the list, even a placeholder, is a failure.
        EXPECT_EQ(item.getKind(), DDDataItemReference);
        EXPECT_FALSE(item.getConstantValue().has_value());
        const auto& definition = item.reference().getDefinition();
        EXPECT_TRUE(definition.has_value());
        // The checks above don't stop the function, so a missing item or mask gets a stand-out
        // value that matches no table entry.
        items.push_back({definition ? definition->name().bytes() : "<none>", item.getMask().value_or(-1)});
    }
    return items;
}

class Commands : public ShareTest {
protected:
    CommandView command(DDLong id)
    {
        // The command is calculated on a fresh object that is released on return; the view keeps
        // only copies.
        auto object = run<CDDCommand>(id);
        CommandView view;
        if (object->getBlock() != nullptr) view.block = object->getBlock()->getcDefinition()->name().bytes();
        if (object->getIndex() != nullptr) view.index = object->getIndex()->getIndex();
        view.operation = object->getOperation().value_or(enumDDCommandOperationType{});
        const CDDTransactionSet* transactions = object->getTransactionSet();
        if (transactions == nullptr || transactions->getCount() != 1) {
            // A fatal assertion can't be used in a function that returns a value, so the failure
            // is recorded and the unfinished view returned with empty lists.
            ADD_FAILURE() << "expected exactly one transaction";
            return view;
        }
        const CDDTransaction& transaction = transactions->getAt(0);
        EXPECT_EQ(transaction.getNumber(), 0);
        view.request = itemsOf(transaction.getRequest());
        view.reply = itemsOf(transaction.getReply());
        return view;
    }

    std::map<std::string, CommandView> all()
    {
        std::map<std::string, CommandView> views;
        // Runs all commands anew at every call and keys them by full name, "read_" or "write_"
        // included.
        for (DDLong id : ownOfKind(DDKindCommand)) views[nameOf(id)] = command(id);
        return views;
    }

    // The bytes a list of items describes: a status pair shares one byte, a
    // float takes 4, other fields the size their variable sets.
    int bytesOf(const Items& items)
    {
        int bytes = 0;
        for (const Item& item : items) {
            // The limit adds nothing because the quality half has already counted their common
            // byte. For the simulate record that is 1 for the quality, 0 for the limit and 5 for
            // the value and the switch, 6 in all.
            if (item.mask == kLimit) continue;
            if (item.mask == kQuality) {
                ++bytes;
                continue;
            }
            // The variable has to stay in scope while its type is used, as the type is a reference
            // into it.
            auto var = variable(findItem(item.variable.c_str())->id);
            const CDDType& type = *var->getTypeInfo();
            // A variable without a size takes 100 off the sum, so the total can't match any of the
            // expected counts by accident.
            bytes += type.getType() == DDTypeFloat ? 4 : type.getSize().value_or(-100);
        }
        return bytes;
    }
};

// ---------------------------------------------------------------- the shape

TEST_F(Commands, EveryCommandAddressesTheFunctionBlockInTheOneShape)
{
    const Ids ids = ownOfKind(DDKindCommand);
    // Without a fixed count, a selection that came out empty or short would pass the loop below
    // unnoticed.
    ASSERT_EQ(ids.size(), 45u);
    for (DDLong id : ids) {
        const std::string name = nameOf(id);
        SCOPED_TRACE(name);
        // Cleared for each command, so the expected numbers hold for a single run: the block is
        // asked for once and no value is read.
        host.blockRequests = 0;
        host.totalValueReads = 0;
        const CommandView view = command(id);
        EXPECT_EQ(host.blockRequests, 1);
        EXPECT_EQ(host.totalValueReads, 0);
        EXPECT_EQ(view.block, "function_block_1");
        // The name decides the expected operation: whatever doesn't begin with "write_" has to be
        // a read.
        EXPECT_EQ(view.operation, startsWith(name, "write_") ? DDOperationWrite : DDOperationRead);
        // Both lists exist; only the one of the operation is filled.
        EXPECT_TRUE(view.write() ? view.reply.empty() : view.request.empty());
        EXPECT_FALSE(view.carried().empty());
        for (const Item& item : view.carried()) EXPECT_TRUE(isItemOfKind(findItem(item.variable.c_str())->id,
                                                                         DDKindVariable)) << item.variable;
        // A second run on another fresh object must describe the same command. It comes after the
        // counter checks because it asks for the block again.
        EXPECT_EQ(command(id), view);
    }
}

// ---------------------------------------------------------------- the values

struct CommandCase {
    DDLong id;
    DDLong index;
    Items items;
};

TEST_F(Commands, CommandsCarryTheirParameterAtItsRelativeIndex)
{
    const Items blockObject = {
        {"func1_AI_blk_reserve", 0},        {"func1_AI_blk_object", 0},         {"func1_AI_blk_parent_class", 0},
        {"func1_AI_blk_class", 0},          {"func1_AI_blk_dd_reference", 0},   {"func1_AI_blk_dd_rev", 0},
        {"func1_AI_blk_profile", 0},        {"func1_AI_blk_profile_rev", 0},    {"func1_AI_blk_execution_time", 0},
        {"func1_AI_blk_num_parameters", 0}, {"func1_AI_blk_index_view_1", 0},   {"func1_AI_blk_num_view_lists", 0}};
    // Read and write share this list. Here the value stands before its status, while in the
    // simulate record below the status comes first; the comparison keeps to that order.
    const Items out = {
        {"func1_AI_out_value", 0}, {"func1_AI_out_status_quality", kQuality}, {"func1_AI_out_status_limit", kLimit}};
    const Items simulate = {{"func1_AI_simulate_status_quality", kQuality},
                            {"func1_AI_simulate_status_limit", kLimit},
                            {"func1_AI_simulate_value", 0},
                            {"func1_AI_simulation_enabled", 0}};
    // Some pairs appear with one side only, such as write_func1_AI_tag_desc. The other side is
    // covered by the next test, which holds each write against its read.
    const CommandCase cases[] = {
        // Standard block parameters.
        {item_id::read_func1_AI_blk, 0, blockObject},
        {item_id::read_func1_AI_st_rev, 1, {{"func1_AI_st_rev", 0}}},
        {item_id::write_func1_AI_tag_desc, 2, {{"func1_AI_tag_desc", 0}}},
        {item_id::read_func1_AI_strategy, 3, {{"func1_AI_strategy", 0}}},
        {item_id::write_func1_AI_alert_key, 4, {{"func1_AI_alert_key", 0}}},
        {item_id::write_func1_AI_target_mode, 5, {{"func1_AI_target_mode", 0}}},
        {item_id::read_func1_AI_mode, 6,
         {{"func1_AI_actual_mode", 0}, {"func1_AI_permitted_mode", 0}, {"func1_AI_normal_mode", 0}}},
        {item_id::read_func1_AI_alarm, 7,
         {{"func1_AI_current_state_alarm_sum", 0},
          {"func1_AI_unacknowledged_state_alarm_sum", 0},
          {"func1_AI_unreported_state_alarm_sum", 0},
          {"func1_AI_disabled_state_alarm_sum", 0}}},
        // Batch, output and scales.
        {item_id::write_func1_AI_batch_information, 8,
         {{"func1_AI_batch_id", 0}, {"func1_AI_batch_unit", 0}, {"func1_AI_batch_operation", 0},
          {"func1_AI_batch_phase", 0}}},
        {item_id::read_func1_AI_out, 10, out},
        {item_id::write_func1_AI_out, 10, out},
        {item_id::read_func1_AI_pv, 11, {{"func1_AI_pv_upper_range_value", 0}, {"func1_AI_pv_lower_range_value", 0}}},
        {item_id::read_func1_AI_out_scale, 12,
         {{"func1_AI_out_upper_range_value", 0}, {"func1_AI_out_lower_range_value", 0}, {"dummy_2bytes_value", 0},
          {"dummy_1byte_value", 0}}},
        {item_id::read_func1_AI_out_scale_2, 12,
         {{"dummy_float_value", 0}, {"dummy_float_value", 0}, {"func1_AI_out_unit", 0},
          {"func1_AI_out_decimal_point", 0}}},
        {item_id::write_func1_AI_out_scale, 12,
         {{"func1_AI_out_upper_range_value", 0}, {"func1_AI_out_lower_range_value", 0}, {"func1_AI_out_unit", 0},
          {"func1_AI_out_decimal_point", 0}}},
        // Characterisation, fail-safe, hysteresis and limits.
        {item_id::write_func1_AI_lin_type, 13, {{"func1_AI_lin_type", 0}}},
        {item_id::read_func1_AI_FSafeType, 17, {{"func1_AI_FSafeType", 0}}},
        {item_id::write_func1_AI_FSafeValue, 18, {{"func1_AI_FSafeValue", 0}}},
        {item_id::read_func1_AI_alarm_hys, 19, {{"func1_AI_alarm_hys", 0}}},
        {item_id::write_func1_AI_hi_hi_lim, 21, {{"func1_AI_hi_hi_lim", 0}}},
        {item_id::read_func1_AI_hi_lim, 23, {{"func1_AI_hi_lim", 0}}},
        {item_id::write_func1_AI_lo_lim, 25, {{"func1_AI_lo_lim", 0}}},
        {item_id::read_func1_AI_lo_lo_lim, 27, {{"func1_AI_lo_lo_lim", 0}}},
        // Alarm records, simulation and the unit text.
        {item_id::read_func1_AI_hi_hi_alm, 30,
         {{"func1_AI_hi_hi_alm_unacknowledged", 0}, {"func1_AI_hi_hi_alm_state", 0},
          {"func1_AI_hi_hi_alm_time_stamp", 0}, {"func1_AI_hi_hi_alm_subcode", 0}, {"func1_AI_hi_hi_alm_value", 0}}},
        {item_id::read_func1_AI_lo_alm, 32,
         {{"func1_AI_lo_alm_unacknowledged", 0}, {"func1_AI_lo_alm_state", 0}, {"func1_AI_lo_alm_time_stamp", 0},
          {"func1_AI_lo_alm_subcode", 0}, {"func1_AI_lo_alm_value", 0}}},
        {item_id::read_func1_AI_simulate, 34, simulate},
        {item_id::write_func1_AI_simulate, 34, simulate},
        {item_id::read_func1_AI_out_unit_text, 35, {{"func1_AI_out_unit_text", 0}}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        const CommandView view = command(c.id);
        EXPECT_EQ(view.index, c.index);
        EXPECT_EQ(view.carried(), c.items);
    }
}

// ---------------------------------------------------------------- pairs and records

TEST_F(Commands, WriteMirrorsItsReadAndTheOutputScaleIsReadInTwoHalves)
{
    std::map<std::string, CommandView> reads, writes;
    // Cutting the name after its first underscore gives both halves of a pair the same key:
    // "read_func1_AI_out" and "write_func1_AI_out" both become "func1_AI_out".
    for (const auto& [name, view] : all()) (view.write() ? writes : reads)[name.substr(name.find('_') + 1)] = view;

    for (const auto& [parameter, write] : writes) {
        SCOPED_TRACE(parameter);
        // Checked before the lookup, because operator[] would add an empty view for a parameter
        // that has no read.
        ASSERT_EQ(reads.count(parameter), 1u) << "write without a read";
        const CommandView& read = reads[parameter];
        EXPECT_EQ(write.index, read.index);
        // The output scale is left out because its read has placeholders where the write sends
        // unit and decimal point. Its index must still agree.
        if (parameter != "func1_AI_out_scale") {
            EXPECT_EQ(write.request, read.reply);
        }
    }

    // The first half takes the range values, the second unit and decimal
    // point; together they are what the write sends.
    const Items& whole = writes["func1_AI_out_scale"].request;
    // Both references point into the same map; a lookup that adds an entry doesn't move the others
    // in a std::map, so they stay valid.
    const Items& range = reads["func1_AI_out_scale"].reply;
    const Items& unit = reads["func1_AI_out_scale_2"].reply;
    // A lookup that found nothing gives an empty list. These three checks stop that here, before
    // the iterators below step two items in.
    ASSERT_EQ(whole.size(), 4u);
    ASSERT_EQ(range.size(), 4u);
    ASSERT_EQ(unit.size(), 4u);
    // Items 0 and 1 must match the first read and items 2 and 3 the second. The remaining items of
    // the reads are placeholders and are not compared.
    EXPECT_EQ(Items(range.begin(), range.begin() + 2), Items(whole.begin(), whole.begin() + 2));
    EXPECT_EQ(Items(unit.begin() + 2, unit.end()), Items(whole.begin() + 2, whole.end()));

    // Read only: the header's fixed parameters and the alarm records.
    std::set<std::string> readOnly;
    for (const auto& [parameter, read] : reads)
        if (writes.count(parameter) == 0) readOnly.insert(parameter);
    // func1_AI_out_scale_2 counts as read only since no write carries that name; its values are
    // written through func1_AI_out_scale.
    EXPECT_EQ(readOnly, (std::set<std::string>{"func1_AI_blk", "func1_AI_st_rev", "func1_AI_mode", "func1_AI_alarm",
                                               "func1_AI_out_scale_2", "func1_AI_hi_hi_alm", "func1_AI_hi_alm",
                                               "func1_AI_lo_alm", "func1_AI_lo_lo_alm"}));
}

TEST_F(Commands, RecordsDescribeTheirWholeParameter)
{
    // The three output scale commands must come to the same 11 bytes, so the placeholders in each
    // read have to fill exactly the room of the values they replace.
    const struct {
        DDLong id;
        int bytes;
    } cases[] = {
        {item_id::read_func1_AI_out_scale, 11},   {item_id::read_func1_AI_out_scale_2, 11},
        {item_id::write_func1_AI_out_scale, 11},  {item_id::read_func1_AI_pv, 8},
        {item_id::write_func1_AI_simulate, 6},    {item_id::read_func1_AI_out_unit_text, 16},
        {item_id::write_func1_AI_FSafeType, 1},   {item_id::read_func1_AI_FSafeValue, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        // The view is a temporary, but it lives until the whole expression is done, so the list
        // passed to bytesOf is still valid.
        EXPECT_EQ(bytesOf(command(c.id).carried()), c.bytes);
    }
}

TEST_F(Commands, StatusHalvesStandTogetherQualityFirst)
{
    std::set<std::string> withStatus;
    for (const auto& [name, view] : all()) {
        SCOPED_TRACE(name);
        const Items& items = view.carried();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].mask == 0) continue;
            // Noted for any mask but zero, a missing one included, which arrives as -1 and then
            // fails the check for the quality mask.
            withStatus.insert(name);
            if (items[i].mask == kLimit) {
                // The test for i > 0 must come first: i is unsigned, and i - 1 would wrap round at
                // the first item.
                EXPECT_TRUE(i > 0 && items[i - 1].mask == kQuality) << "limit without its quality";
                continue;
            }
            ASSERT_EQ(items[i].mask, kQuality) << "unknown mask on " << items[i].variable;
            // A quality as the last item has no limit after it, and the next line would read past
            // the end.
            ASSERT_LT(i + 1, items.size());
            EXPECT_EQ(items[i + 1].mask, kLimit);
        }
    }
    // Only the output and simulation records carry status halves, in both directions; a mask that
    // turns up in another command shows here by name.
    EXPECT_EQ(withStatus, (std::set<std::string>{"read_func1_AI_out", "write_func1_AI_out", "read_func1_AI_simulate",
                                                 "write_func1_AI_simulate"}));
}

}  // namespace
}  // namespace fb_records
