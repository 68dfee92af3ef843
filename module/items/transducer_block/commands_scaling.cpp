// The Transducer Block's characterisation type, output and input scaling,
// flow parameters, table parameters and min/max pointers. Every item has
// mask 0; the table's actual, maximum and minimum number and its status are
// read only.
#include "items/transducer_block/commands_shape.h"

using namespace items;
using namespace items::transducer_commands;

// IDs 503 and 504, LIN_TYPE, the characterisation type (relative index 33).
constexpr DataItem kLinType[] = {ref(item_id::trans1_lin_type)};
constexpr CommandData command_data::read_trans1_lin_type = readAt(33, kLinType);
constexpr CommandData command_data::write_trans1_lin_type = writeAt(33, kLinType);

// IDs 505 and 506, the lower input-scaling value (relative index 59).
constexpr DataItem kScaleInLowerValue[] = {ref(item_id::trans1_scale_in_lower_value)};
constexpr CommandData command_data::read_trans1_scale_in_lower_value = readAt(59, kScaleInLowerValue);
constexpr CommandData command_data::write_trans1_scale_in_lower_value = writeAt(59, kScaleInLowerValue);

// IDs 507 and 508, the upper input-scaling value (relative index 60).
constexpr DataItem kScaleInUpperValue[] = {ref(item_id::trans1_scale_in_upper_value)};
constexpr CommandData command_data::read_trans1_scale_in_upper_value = readAt(60, kScaleInUpperValue);
constexpr CommandData command_data::write_trans1_scale_in_upper_value = writeAt(60, kScaleInUpperValue);

// IDs 509 and 510, SCALE_OUT (relative index 35): the two range values only,
// lower value first. No command addresses relative index 34.
constexpr DataItem kScaleOut[] = {
    ref(item_id::trans1_scale_out_lower_value),
    ref(item_id::trans1_scale_out_upper_value),
};
constexpr CommandData command_data::read_trans1_scale_out = readAt(35, kScaleOut);
constexpr CommandData command_data::write_trans1_scale_out = writeAt(35, kScaleOut);

// IDs 511 and 512, LOW_FLOW_CUT_OFF (relative index 36); the write is built the
// same whatever trans1_lin_type holds.
constexpr DataItem kLowFlowCutOff[] = {ref(item_id::trans1_low_flow_cut_off)};
constexpr CommandData command_data::read_trans1_low_flow_cut_off = readAt(36, kLowFlowCutOff);
constexpr CommandData command_data::write_trans1_low_flow_cut_off = writeAt(36, kLowFlowCutOff);

// IDs 513 and 514, FLOW_LIN_SQRT_POINT (relative index 37).
constexpr DataItem kFlowLinSqrtPoint[] = {ref(item_id::trans1_flow_lin_sqrt_point)};
constexpr CommandData command_data::read_trans1_flow_lin_sqrt_point = readAt(37, kFlowLinSqrtPoint);
constexpr CommandData command_data::write_trans1_flow_lin_sqrt_point = writeAt(37, kFlowLinSqrtPoint);

// ID 515, TAB_ACTUAL_NUMBER (relative index 38).
constexpr DataItem kTabActualNumber[] = {ref(item_id::trans1_tab_actual_number)};
constexpr CommandData command_data::read_trans1_tab_actual_number = readAt(38, kTabActualNumber);

// IDs 516 and 517, TAB_ENTRY (relative index 39).
constexpr DataItem kTabEntry[] = {ref(item_id::trans1_tab_entry)};
constexpr CommandData command_data::read_trans1_tab_entry = readAt(39, kTabEntry);
constexpr CommandData command_data::write_trans1_tab_entry = writeAt(39, kTabEntry);

// ID 518, TAB_MAX_NUMBER (relative index 40).
constexpr DataItem kTabMaxNumber[] = {ref(item_id::trans1_tab_max_number)};
constexpr CommandData command_data::read_trans1_tab_max_number = readAt(40, kTabMaxNumber);

// ID 519, TAB_MIN_NUMBER (relative index 41).
constexpr DataItem kTabMinNumber[] = {ref(item_id::trans1_tab_min_number)};
constexpr CommandData command_data::read_trans1_tab_min_number = readAt(41, kTabMinNumber);

// IDs 520 and 521, TAB_OP_CODE (relative index 42).
constexpr DataItem kTabOpCode[] = {ref(item_id::trans1_tab_op_code)};
constexpr CommandData command_data::read_trans1_tab_op_code = readAt(42, kTabOpCode);
constexpr CommandData command_data::write_trans1_tab_op_code = writeAt(42, kTabOpCode);

// ID 522, TAB_STATUS (relative index 43).
constexpr DataItem kTabStatus[] = {ref(item_id::trans1_tab_status)};
constexpr CommandData command_data::read_trans1_tab_status = readAt(43, kTabStatus);

// IDs 523 and 524, TAB_X_Y_VALUE (relative index 44): x before y. The table's
// point commands share the index with their own variables.
constexpr DataItem kTabXYValue[] = {
    ref(item_id::trans1_tab_x_value),
    ref(item_id::trans1_tab_y_value),
};
constexpr CommandData command_data::read_trans1_tab_x_y_value = readAt(44, kTabXYValue);
constexpr CommandData command_data::write_trans1_tab_x_y_value = writeAt(44, kTabXYValue);

// IDs 525 and 526, MAX_SENSOR_VALUE (relative index 45); a write resets the
// pointer.
constexpr DataItem kMaxSensorValue[] = {ref(item_id::trans1_max_sensor_value)};
constexpr CommandData command_data::read_trans1_max_sensor_value = readAt(45, kMaxSensorValue);
constexpr CommandData command_data::write_trans1_max_sensor_value = writeAt(45, kMaxSensorValue);

// IDs 527 and 528, MIN_SENSOR_VALUE (relative index 46).
constexpr DataItem kMinSensorValue[] = {ref(item_id::trans1_min_sensor_value)};
constexpr CommandData command_data::read_trans1_min_sensor_value = readAt(46, kMinSensorValue);
constexpr CommandData command_data::write_trans1_min_sensor_value = writeAt(46, kMinSensorValue);

// IDs 529 and 530, MAX_TEMPERATURE (relative index 47).
constexpr DataItem kMaxTemperature[] = {ref(item_id::trans1_max_temperature)};
constexpr CommandData command_data::read_trans1_max_temperature = readAt(47, kMaxTemperature);
constexpr CommandData command_data::write_trans1_max_temperature = writeAt(47, kMaxTemperature);

// IDs 531 and 532, MIN_TEMPERATURE (relative index 48).
constexpr DataItem kMinTemperature[] = {ref(item_id::trans1_min_temperature)};
constexpr CommandData command_data::read_trans1_min_temperature = readAt(48, kMinTemperature);
constexpr CommandData command_data::write_trans1_min_temperature = writeAt(48, kMinTemperature);
