// The maker's operating parameters of the Transducer Block at relative
// indices 59 to 72: one read and one write command each, carrying the one
// variable whole.
#include "items/transducer_block/commands_shape.h"

using namespace items;
using namespace items::transducer_commands;

// IDs 574 and 575, the lower range value at relative index 59, which
// read_trans1_scale_in_lower_value also addresses with its own variable.
constexpr DataItem kMeasBegin[] = {ref(item_id::trans1_meas_begin)};
constexpr CommandData command_data::read_trans1_meas_begin = readAt(59, kMeasBegin);
constexpr CommandData command_data::write_trans1_meas_begin = writeAt(59, kMeasBegin);

// IDs 576 and 577, the upper range value at relative index 60, likewise beside
// the scale-in upper value.
constexpr DataItem kMeasEnd[] = {ref(item_id::trans1_meas_end)};
constexpr CommandData command_data::read_trans1_meas_end = readAt(60, kMeasEnd);
constexpr CommandData command_data::write_trans1_meas_end = writeAt(60, kMeasEnd);

// IDs 578 and 579, the trigger that takes the pressure present as lower value
// (relative index 61).
constexpr DataItem kAutoMeasBegin[] = {ref(item_id::trans1_auto_meas_begin)};
constexpr CommandData command_data::read_trans1_auto_meas_begin = readAt(61, kAutoMeasBegin);
constexpr CommandData command_data::write_trans1_auto_meas_begin = writeAt(61, kAutoMeasBegin);

// IDs 580 and 581, the trigger for the upper value (relative index 62).
constexpr DataItem kAutoMeasEnd[] = {ref(item_id::trans1_auto_meas_end)};
constexpr CommandData command_data::read_trans1_auto_meas_end = readAt(62, kAutoMeasEnd);
constexpr CommandData command_data::write_trans1_auto_meas_end = writeAt(62, kAutoMeasEnd);

// IDs 582 and 583, the bias pressure (relative index 63).
constexpr DataItem kBiasPress[] = {ref(item_id::trans1_bias_press)};
constexpr CommandData command_data::read_trans1_bias_press = readAt(63, kBiasPress);
constexpr CommandData command_data::write_trans1_bias_press = writeAt(63, kBiasPress);

// IDs 584 and 585, the trigger for the bias pressure (relative index 64).
constexpr DataItem kAutoBiasPress[] = {ref(item_id::trans1_auto_bias_press)};
constexpr CommandData command_data::read_trans1_auto_bias_press = readAt(64, kAutoBiasPress);
constexpr CommandData command_data::write_trans1_auto_bias_press = writeAt(64, kAutoBiasPress);

// IDs 586 and 587, the output damping (relative index 65).
constexpr DataItem kDamping[] = {ref(item_id::trans1_damping)};
constexpr CommandData command_data::read_trans1_damping = readAt(65, kDamping);
constexpr CommandData command_data::write_trans1_damping = writeAt(65, kDamping);

// IDs 588 and 589, the internal counter (relative index 66, which
// write_trans1_sensor_tab_index also addresses).
constexpr DataItem kMaxPressEvent[] = {ref(item_id::trans1_max_press_event)};
constexpr CommandData command_data::read_trans1_max_press_event = readAt(66, kMaxPressEvent);
constexpr CommandData command_data::write_trans1_max_press_event = writeAt(66, kMaxPressEvent);

// IDs 590 and 591, the level at 'level empty' (relative index 67, shared with
// the sensor data value).
constexpr DataItem kDisplLinBeg[] = {ref(item_id::trans1_displ_lin_beg)};
constexpr CommandData command_data::read_trans1_displ_lin_beg = readAt(67, kDisplLinBeg);
constexpr CommandData command_data::write_trans1_displ_lin_beg = writeAt(67, kDisplLinBeg);

// IDs 592 and 593, the level at 'level full' (relative index 68).
constexpr DataItem kDisplLinEnd[] = {ref(item_id::trans1_displ_lin_end)};
constexpr CommandData command_data::read_trans1_displ_lin_end = readAt(68, kDisplLinEnd);
constexpr CommandData command_data::write_trans1_displ_lin_end = writeAt(68, kDisplLinEnd);

// IDs 594 and 595, the density factor (relative index 69).
constexpr DataItem kDensity[] = {ref(item_id::trans1_density)};
constexpr CommandData command_data::read_trans1_density = readAt(69, kDensity);
constexpr CommandData command_data::write_trans1_density = writeAt(69, kDensity);

// IDs 596 and 597, the edit mode of the level table (relative index 70).
constexpr DataItem kLinTabEditMode[] = {ref(item_id::trans1_lin_tab_edit_mode)};
constexpr CommandData command_data::read_trans1_lin_tab_edit_mode = readAt(70, kLinTabEditMode);
constexpr CommandData command_data::write_trans1_lin_tab_edit_mode = writeAt(70, kLinTabEditMode);

// IDs 598 and 599, the level of the table point that trans1_tab_entry selects
// (relative index 71).
constexpr DataItem kLinTableX[] = {ref(item_id::trans1_lin_table_x)};
constexpr CommandData command_data::read_trans1_lin_table_x = readAt(71, kLinTableX);
constexpr CommandData command_data::write_trans1_lin_table_x = writeAt(71, kLinTableX);

// IDs 600 and 601, the volume of that point (relative index 72).
constexpr DataItem kLinTableY[] = {ref(item_id::trans1_lin_table_y)};
constexpr CommandData command_data::read_trans1_lin_table_y = readAt(72, kLinTableY);
constexpr CommandData command_data::write_trans1_lin_table_y = writeAt(72, kLinTableY);
