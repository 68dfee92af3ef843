// The Transducer Block's sensor and calibration parameters at relative
// indices 8 to 17: a read command for each, and a write command for the two
// calibration points and the sensor unit.
#include "items/transducer_block/commands_shape.h"

using namespace items;
using namespace items::transducer_commands;

// ID 466, the raw pressure value (relative index 8).
constexpr DataItem kSensorValue[] = {ref(item_id::trans1_sensor_value)};
constexpr CommandData command_data::read_trans1_sensor_value = readAt(8, kSensorValue);

// ID 467, the sensor's upper limit (relative index 9).
constexpr DataItem kSensorHighLimit[] = {ref(item_id::trans1_sensor_high_limit)};
constexpr CommandData command_data::read_trans1_sensor_high_limit = readAt(9, kSensorHighLimit);

// ID 468, the sensor's lower limit (relative index 10).
constexpr DataItem kSensorLowLimit[] = {ref(item_id::trans1_sensor_low_limit)};
constexpr CommandData command_data::read_trans1_sensor_low_limit = readAt(10, kSensorLowLimit);

// IDs 469 and 470, the upper calibration point (relative index 11).
constexpr DataItem kCalPointHi[] = {ref(item_id::trans1_cal_point_hi)};
constexpr CommandData command_data::read_trans1_cal_point_hi = readAt(11, kCalPointHi);
constexpr CommandData command_data::write_trans1_cal_point_hi = writeAt(11, kCalPointHi);

// IDs 471 and 472, the lower calibration point (relative index 12).
constexpr DataItem kCalPointLo[] = {ref(item_id::trans1_cal_point_lo)};
constexpr CommandData command_data::read_trans1_cal_point_lo = readAt(12, kCalPointLo);
constexpr CommandData command_data::write_trans1_cal_point_lo = writeAt(12, kCalPointLo);

// ID 473, the smallest calibration span (relative index 13).
constexpr DataItem kCalMinSpan[] = {ref(item_id::trans1_cal_min_span)};
constexpr CommandData command_data::read_trans1_cal_min_span = readAt(13, kCalMinSpan);

// IDs 474 and 475, the sensor unit (relative index 14).
constexpr DataItem kSensorUnit[] = {ref(item_id::trans1_sensor_unit)};
constexpr CommandData command_data::read_trans1_sensor_unit = readAt(14, kSensorUnit);
constexpr CommandData command_data::write_trans1_sensor_unit = writeAt(14, kSensorUnit);

// ID 476, the trimmed value with its status (relative index 15).
constexpr ValueWithStatus kTrimmedValue = valueWithStatus(
    item_id::trans1_trimmed_value, item_id::trans1_trimmed_status_quality, item_id::trans1_trimmed_status_limit);
constexpr CommandData command_data::read_trans1_trimmed_value = readAt(15, kTrimmedValue);

// ID 477, the sensor type (relative index 16); the variable is defined among
// the Physical Block's items.
constexpr DataItem kSensorType[] = {ref(item_id::trans1_sensor_type)};
constexpr CommandData command_data::read_trans1_sensor_type = readAt(16, kSensorType);

// ID 478, the sensor serial number (relative index 17), likewise.
constexpr DataItem kSensorSerNum[] = {ref(item_id::trans1_sensor_ser_num)};
constexpr CommandData command_data::read_trans1_sensor_ser_num = readAt(17, kSensorSerNum);
