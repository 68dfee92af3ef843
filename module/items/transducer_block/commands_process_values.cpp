// The Transducer Block's process values and construction data at relative
// indices 18 to 32: the four values with status are read only; every unit,
// the primary value type and the construction parameters are read and
// written with the same single item.
#include "items/transducer_block/commands_shape.h"

using namespace items;
using namespace items::transducer_commands;

// ID 479, the primary value with its status (relative index 18).
constexpr ValueWithStatus kPrimaryValue = valueWithStatus(item_id::trans1_primary_value,
                                                          item_id::trans1_primary_value_status_quality,
                                                          item_id::trans1_primary_value_status_limit);
constexpr CommandData command_data::read_trans1_primary = readAt(18, kPrimaryValue);

// IDs 480 and 481, the primary value's unit (relative index 19). Both are built
// the same whatever trans1_lin_type holds; only the variable's write right
// follows it.
constexpr DataItem kPrimaryValueUnit[] = {ref(item_id::trans1_primary_value_unit)};
constexpr CommandData command_data::read_trans1_primary_value_unit = readAt(19, kPrimaryValueUnit);
constexpr CommandData command_data::write_trans1_primary_value_unit = writeAt(19, kPrimaryValueUnit);

// IDs 482 and 483, the primary value's type (relative index 20).
constexpr DataItem kPrimaryValueType[] = {ref(item_id::trans1_primary_value_type)};
constexpr CommandData command_data::read_trans1_primary_value_type = readAt(20, kPrimaryValueType);
constexpr CommandData command_data::write_trans1_primary_value_type = writeAt(20, kPrimaryValueType);

// IDs 484 and 485, the diaphragm material (relative index 21).
constexpr DataItem kDiaphragmMat[] = {ref(item_id::trans1_diaphragm_mat)};
constexpr CommandData command_data::read_trans1_diaphragm_mat = readAt(21, kDiaphragmMat);
constexpr CommandData command_data::write_trans1_diaphragm_mat = writeAt(21, kDiaphragmMat);

// IDs 486 and 487, the fill fluid (relative index 22). No command addresses
// relative index 23.
constexpr DataItem kSensFillFluid[] = {ref(item_id::trans1_sens_fill_fluid)};
constexpr CommandData command_data::read_trans1_sens_fill_fluid = readAt(22, kSensFillFluid);
constexpr CommandData command_data::write_trans1_sens_fill_fluid = writeAt(22, kSensFillFluid);

// IDs 488 and 489, the O-ring material (relative index 24).
constexpr DataItem kSensorORingMat[] = {ref(item_id::trans1_sensor_o_ring_mat)};
constexpr CommandData command_data::read_trans1_sensor_o_ring_mat = readAt(24, kSensorORingMat);
constexpr CommandData command_data::write_trans1_sensor_o_ring_mat = writeAt(24, kSensorORingMat);

// IDs 490 and 491, the process-connection type (relative index 25).
constexpr DataItem kProcConnType[] = {ref(item_id::trans1_proc_conn_type)};
constexpr CommandData command_data::read_trans1_proc_conn_type = readAt(25, kProcConnType);
constexpr CommandData command_data::write_trans1_proc_conn_type = writeAt(25, kProcConnType);

// IDs 492 and 493, the process-connection material (relative index 26).
constexpr DataItem kProcConnMat[] = {ref(item_id::trans1_proc_conn_mat)};
constexpr CommandData command_data::read_trans1_proc_conn_mat = readAt(26, kProcConnMat);
constexpr CommandData command_data::write_trans1_proc_conn_mat = writeAt(26, kProcConnMat);

// ID 494, the sensor temperature with its status (relative index 27).
constexpr ValueWithStatus kTemperature = valueWithStatus(item_id::trans1_temperature_value,
                                                         item_id::trans1_temperature_status_quality,
                                                         item_id::trans1_temperature_status_limit);
constexpr CommandData command_data::read_trans1_temperature = readAt(27, kTemperature);

// IDs 495 and 496, the temperature unit (relative index 28).
constexpr DataItem kTemperatureUnit[] = {ref(item_id::trans1_temperature_unit)};
constexpr CommandData command_data::read_trans1_temperature_unit = readAt(28, kTemperatureUnit);
constexpr CommandData command_data::write_trans1_temperature_unit = writeAt(28, kTemperatureUnit);

// ID 497, secondary value 1 with its status (relative index 29).
constexpr ValueWithStatus kSecondaryValue1 = valueWithStatus(item_id::trans1_secondary_value_1_value,
                                                             item_id::trans1_secondary_value_1_status_quality,
                                                             item_id::trans1_secondary_value_1_status_limit);
constexpr CommandData command_data::read_trans1_secondary_value_1 = readAt(29, kSecondaryValue1);

// IDs 498 and 499, the unit of secondary value 1 (relative index 30).
constexpr DataItem kSecondaryValue1Unit[] = {ref(item_id::trans1_secondary_value_1_unit)};
constexpr CommandData command_data::read_trans1_secondary_value_1_unit = readAt(30, kSecondaryValue1Unit);
constexpr CommandData command_data::write_trans1_secondary_value_1_unit = writeAt(30, kSecondaryValue1Unit);

// ID 500, secondary value 2 with its status (relative index 31).
constexpr ValueWithStatus kSecondaryValue2 = valueWithStatus(item_id::trans1_secondary_value_2_value,
                                                             item_id::trans1_secondary_value_2_status_quality,
                                                             item_id::trans1_secondary_value_2_status_limit);
constexpr CommandData command_data::read_trans1_secondary_value_2 = readAt(31, kSecondaryValue2);

// IDs 501 and 502, the unit of secondary value 2 (relative index 32).
constexpr DataItem kSecondaryValue2Unit[] = {ref(item_id::trans1_secondary_value_2_unit)};
constexpr CommandData command_data::read_trans1_secondary_value_2_unit = readAt(32, kSecondaryValue2Unit);
constexpr CommandData command_data::write_trans1_secondary_value_2_unit = writeAt(32, kSecondaryValue2Unit);
