// The Transducer Block's totalizer, zero correction, biased pressure,
// process-connection material and sensor data page at relative indices 66,
// 67 and 73 to 81.
#include "items/transducer_block/commands_shape.h"

using namespace items;
using namespace items::transducer_commands;

// IDs 602 and 603, the totalizer's counter (relative index 73). The read brings
// the status along; the write sends the value alone.
constexpr ValueWithStatus kTotalizerValue = valueWithStatus(item_id::trans1_totalizer_value,
                                                             item_id::trans1_totalizer_value_status_quality,
                                                             item_id::trans1_totalizer_value_status_limit);
constexpr CommandData command_data::read_trans1_totalizer_value = readAt(73, kTotalizerValue);
constexpr CommandData command_data::write_trans1_totalizer_value = writeAt(73, std::span(kTotalizerValue).first(1));

// IDs 604 and 605, the totalizer's display selector (relative index 74).
constexpr DataItem kTotalizerDisplaySelect[] = {ref(item_id::trans1_totalizer_display_select)};
constexpr CommandData command_data::read_trans1_totalizer_display_select = readAt(74, kTotalizerDisplaySelect);
constexpr CommandData command_data::write_trans1_totalizer_display_select = writeAt(74, kTotalizerDisplaySelect);

// IDs 606 and 607, the totalizer's operating mode (relative index 75).
constexpr DataItem kTotalizerOpMode[] = {ref(item_id::trans1_totalizer_op_mode)};
constexpr CommandData command_data::read_trans1_totalizer_op_mode = readAt(75, kTotalizerOpMode);
constexpr CommandData command_data::write_trans1_totalizer_op_mode = writeAt(75, kTotalizerOpMode);

// IDs 608 and 609, the totalizer's conversion factor (relative index 76).
constexpr DataItem kTotalizerConvFactor[] = {ref(item_id::trans1_totalizer_conv_factor)};
constexpr CommandData command_data::read_trans1_totalizer_conv_factor = readAt(76, kTotalizerConvFactor);
constexpr CommandData command_data::write_trans1_totalizer_conv_factor = writeAt(76, kTotalizerConvFactor);

// IDs 610 and 611, the counter unit (relative index 77).
constexpr DataItem kTotalizerUnit[] = {ref(item_id::trans1_totalizer_unit)};
constexpr CommandData command_data::read_trans1_totalizer_unit = readAt(77, kTotalizerUnit);
constexpr CommandData command_data::write_trans1_totalizer_unit = writeAt(77, kTotalizerUnit);

// IDs 612 and 613, the zero correction (relative index 78).
constexpr DataItem kSensorTrimOff[] = {ref(item_id::trans1_sensor_trim_off)};
constexpr CommandData command_data::read_trans1_sensor_trim_off = readAt(78, kSensorTrimOff);
constexpr CommandData command_data::write_trans1_sensor_trim_off = writeAt(78, kSensorTrimOff);

// IDs 614 and 620, the sensor data index: written at relative index 66, read
// back at 81.
constexpr DataItem kSensorTabIndex[] = {ref(item_id::trans1_sensor_tab_index)};
constexpr CommandData command_data::write_trans1_sensor_tab_index = writeAt(66, kSensorTabIndex);

// IDs 615 and 616, the sensor data value (relative index 67); the write is
// built the same whatever sensor_abgleich_code holds.
constexpr DataItem kSensorTabValue[] = {ref(item_id::trans1_sensor_tab_value)};
constexpr CommandData command_data::read_trans1_sensor_tab_value = readAt(67, kSensorTabValue);
constexpr CommandData command_data::write_trans1_sensor_tab_value = writeAt(67, kSensorTabValue);

// ID 617, the value of the zero correction (relative index 79).
constexpr DataItem kSensorTrimOffValue[] = {ref(item_id::trans1_sensor_trim_off_value)};
constexpr CommandData command_data::read_trans1_sensor_trim_off_value = readAt(79, kSensorTrimOffValue);

// ID 618, the pressure after bias correction (relative index 80).
constexpr DataItem kBiasedPressure[] = {ref(item_id::trans1_biased_pressure)};
constexpr CommandData command_data::read_trans1_biased_pressure = readAt(80, kBiasedPressure);

// IDs 619, 620 and 621 at relative index 81: the process-connection material
// and the read of the sensor data index.
constexpr DataItem kProcessConM[] = {ref(item_id::trans1_process_con_m)};
constexpr CommandData command_data::read_trans1_process_con_m = readAt(81, kProcessConM);
constexpr CommandData command_data::read_trans1_sensor_tab_index = readAt(81, kSensorTabIndex);
constexpr CommandData command_data::write_trans1_process_con_m = writeAt(81, kProcessConM);
