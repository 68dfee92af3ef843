// The Analog Input block's standard block parameters at relative indices 0
// to 7: a read command for each, and a write command for tag, strategy,
// alert key and target mode. A parameter's data items are listed once and
// serve both of its commands.
#include "items/function_block/function_block.h"

using namespace items;
using namespace items::analog_input;

// ID 289, the block object (relative index 0), field by field: the block's
// variables for it come in two runs of IDs, the items follow the fields.
constexpr DataItem kBlockObject[] = {
    ref(item_id::func1_AI_blk_reserve),
    ref(item_id::func1_AI_blk_object),
    ref(item_id::func1_AI_blk_parent_class),
    ref(item_id::func1_AI_blk_class),
    ref(item_id::func1_AI_blk_dd_reference),
    ref(item_id::func1_AI_blk_dd_rev),
    ref(item_id::func1_AI_blk_profile),
    ref(item_id::func1_AI_blk_profile_rev),
    ref(item_id::func1_AI_blk_execution_time),
    ref(item_id::func1_AI_blk_num_parameters),
    ref(item_id::func1_AI_blk_index_view_1),
    ref(item_id::func1_AI_blk_num_view_lists),
};
constexpr CommandData command_data::read_func1_AI_blk = readAt(kPABlockObjectIndex, kBlockObject);

// ID 290, ST_REV (relative index 1).
constexpr DataItem kStRev[] = {ref(item_id::func1_AI_st_rev)};
constexpr CommandData command_data::read_func1_AI_st_rev = readAt(kPAStRevIndex, kStRev);

// IDs 291 and 292, TAG_DESC (relative index 2).
constexpr DataItem kTagDesc[] = {ref(item_id::func1_AI_tag_desc)};
constexpr CommandData command_data::read_func1_AI_tag_desc = readAt(kPATagDescIndex, kTagDesc);
constexpr CommandData command_data::write_func1_AI_tag_desc = writeAt(kPATagDescIndex, kTagDesc);

// IDs 293 and 294, STRATEGY (relative index 3).
constexpr DataItem kStrategy[] = {ref(item_id::func1_AI_strategy)};
constexpr CommandData command_data::read_func1_AI_strategy = readAt(kPAStrategyIndex, kStrategy);
constexpr CommandData command_data::write_func1_AI_strategy = writeAt(kPAStrategyIndex, kStrategy);

// IDs 295 and 296, ALERT_KEY (relative index 4).
constexpr DataItem kAlertKey[] = {ref(item_id::func1_AI_alert_key)};
constexpr CommandData command_data::read_func1_AI_alert_key = readAt(kPAAlertKeyIndex, kAlertKey);
constexpr CommandData command_data::write_func1_AI_alert_key = writeAt(kPAAlertKeyIndex, kAlertKey);

// IDs 297 and 298, TARGET_MODE (relative index 5).
constexpr DataItem kTargetMode[] = {ref(item_id::func1_AI_target_mode)};
constexpr CommandData command_data::read_func1_AI_target_mode = readAt(kPATargetModeIndex, kTargetMode);
constexpr CommandData command_data::write_func1_AI_target_mode = writeAt(kPATargetModeIndex, kTargetMode);

// ID 299, MODE_BLK (relative index 6): actual, permitted (bits), normal.
constexpr DataItem kModeBlock[] = {
    ref(item_id::func1_AI_actual_mode),
    ref(item_id::func1_AI_permitted_mode),
    ref(item_id::func1_AI_normal_mode),
};
constexpr CommandData command_data::read_func1_AI_mode = readAt(kPAModeBlockIndex, kModeBlock);

// ID 300, ALARM_SUM (relative index 7).
constexpr DataItem kAlarmSum[] = {
    ref(item_id::func1_AI_current_state_alarm_sum),
    ref(item_id::func1_AI_unacknowledged_state_alarm_sum),
    ref(item_id::func1_AI_unreported_state_alarm_sum),
    ref(item_id::func1_AI_disabled_state_alarm_sum),
};
constexpr CommandData command_data::read_func1_AI_alarm = readAt(kPAAlarmSumIndex, kAlarmSum);
