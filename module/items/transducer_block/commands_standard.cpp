// The Transducer Block's standard block parameters at relative indices 0 to
// 7: a read command for each, and a write command for tag, strategy, alert
// key and target mode. A parameter's data items are listed once and serve
// both of its commands.
#include "items/transducer_block/commands_shape.h"

using namespace items;
using namespace items::transducer_commands;

// ID 454, the block object (relative index 0), field by field.
constexpr DataItem kBlockObject[] = {
    ref(item_id::trans1_blk_reserve),
    ref(item_id::trans1_blk_object),
    ref(item_id::trans1_blk_parent_class),
    ref(item_id::trans1_blk_class),
    ref(item_id::trans1_blk_dd_reference),
    ref(item_id::trans1_blk_dd_rev),
    ref(item_id::trans1_blk_profile),
    ref(item_id::trans1_blk_profile_rev),
    ref(item_id::trans1_blk_execution_time),
    ref(item_id::trans1_blk_num_parameters),
    ref(item_id::trans1_blk_index_view_1),
    ref(item_id::trans1_blk_num_view_lists),
};
constexpr CommandData command_data::read_trans1_blk = readAt(kPABlockObjectIndex, kBlockObject);

// ID 455, ST_REV (relative index 1).
constexpr DataItem kStRev[] = {ref(item_id::trans1_st_rev)};
constexpr CommandData command_data::read_trans1_st_rev = readAt(kPAStRevIndex, kStRev);

// IDs 456 and 457, TAG_DESC (relative index 2).
constexpr DataItem kTagDesc[] = {ref(item_id::trans1_tag_desc)};
constexpr CommandData command_data::read_trans1_tag_desc = readAt(kPATagDescIndex, kTagDesc);
constexpr CommandData command_data::write_trans1_tag_desc = writeAt(kPATagDescIndex, kTagDesc);

// IDs 458 and 459, STRATEGY (relative index 3).
constexpr DataItem kStrategy[] = {ref(item_id::trans1_strategy)};
constexpr CommandData command_data::read_trans1_strategy = readAt(kPAStrategyIndex, kStrategy);
constexpr CommandData command_data::write_trans1_strategy = writeAt(kPAStrategyIndex, kStrategy);

// IDs 460 and 461, ALERT_KEY (relative index 4).
constexpr DataItem kAlertKey[] = {ref(item_id::trans1_alert_key)};
constexpr CommandData command_data::read_trans1_alert_key = readAt(kPAAlertKeyIndex, kAlertKey);
constexpr CommandData command_data::write_trans1_alert_key = writeAt(kPAAlertKeyIndex, kAlertKey);

// IDs 462 and 463, TARGET_MODE (relative index 5).
constexpr DataItem kTargetMode[] = {ref(item_id::trans1_target_mode)};
constexpr CommandData command_data::read_trans1_target_mode = readAt(kPATargetModeIndex, kTargetMode);
constexpr CommandData command_data::write_trans1_target_mode = writeAt(kPATargetModeIndex, kTargetMode);

// ID 464, MODE_BLK (relative index 6): actual, permitted (bits) and normal mode.
constexpr DataItem kModeBlock[] = {
    ref(item_id::trans1_actual_mode),
    ref(item_id::trans1_permitted_mode),
    ref(item_id::trans1_normal_mode),
};
constexpr CommandData command_data::read_trans1_mode = readAt(kPAModeBlockIndex, kModeBlock);

// ID 465, ALARM_SUM (relative index 7): current, unacknowledged, unreported
// and disabled state.
constexpr DataItem kAlarmSum[] = {
    ref(item_id::trans1_current_state_alarm_sum),
    ref(item_id::trans1_unacknowledged_state_alarm_sum),
    ref(item_id::trans1_unreported_state_alarm_sum),
    ref(item_id::trans1_disabled_state_alarm_sum),
};
constexpr CommandData command_data::read_trans1_alarm = readAt(kPAAlarmSumIndex, kAlarmSum);
