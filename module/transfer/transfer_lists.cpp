// The transfer lists that move the whole parameter set in one go: the read
// list with its preparation and the level table read after it, the write list
// with the write-locking save and restore around it, and the abort flag that
// empties the read list after an aborted preparation.
#include "items/common/item_data.h"

using namespace items;

namespace {

// Nothing was aborted since the last preparation. A host that holds no value
// for the flag has not run an abort: the flag's default is 0.
bool notAborted(ItemCall& call)
{
    // The flag is compared as a variant with a variant, so the 0 is wrapped once here. The result
    // decides the outermost condition of the read list and nothing else in these lists: the write
    // list does not ask for it.
    const CDDCommonVariant cleared(0);
    const CDDCommonVariant& flag = call.value(item_id::local_abort);
    // Empty is tested first and counts as not aborted. An empty flag gives true, a flag of 0 gives
    // true through the comparison, and a flag of 1 fails both tests and gives false, which takes
    // the entries out of the read list.
    return flag.isEmpty() || flag == cleared;
}

// Every characterisation type but pressure.
bool characterised(ItemCall& call) { return call.greater(item_id::trans1_lin_type, 0); }

// The three level types.
bool level(ItemCall& call)
{
    // Each of the three codes is greater than 0, so whenever this holds characterised holds too.
    // Type 20 satisfies both conditions, type 0 satisfies neither, and a type such as 2 satisfies
    // characterised alone. A new level type has to be added here, or its density entry drops out
    // of both the read and the write list. The comparisons stop at the first match.
    return call.equals(item_id::trans1_lin_type, 240) || call.equals(item_id::trans1_lin_type, 20) ||
           call.equals(item_id::trans1_lin_type, 1);
}

}  // namespace

// ID 899: set by the abort method, cleared by the read list's preparation.
// Its class comes ahead of its label; no handling rights.
constexpr VariableData item_data::local_abort {
    .label = "ABORT",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
    .classBeforeLabel = true,
};

// ID 901, the read list. It carries the "Upload" label.
constexpr Action kReadListActions[] = {
    {ActionKind::PreRead, item_id::pre_read_download_variables},
    {ActionKind::PostRead, item_id::read_linearization_table_offline},
};
// The first ifThen is closed by the very last endIf, so every entry sits inside the abort
// condition although the indentation does not show it; a new entry belongs before that endIf. The
// inner conditions nest one level deeper and each needs its own endIf. With type 0 six entries
// drop out: the primary value unit, both scale-out values, both displ_lin ends and the density.
// With type 20 all of them stay. trans1_lin_type is tested but is not an entry, so this list does
// not itself fetch the value its inner conditions depend on.
constexpr MenuEntry kReadListEntries[] = {
    ifThen(notAborted),
    // Physical Block.
    entry(item_id::phys_tag_desc),
    entry(item_id::phys_device_id),
    entry(item_id::phys_descriptor),
    entry(item_id::phys_message),
    entry(item_id::phys_device_man_id),
    entry(item_id::phys_device_ser_num),
    entry(item_id::phys_software_rev),
    entry(item_id::phys_hardware_rev),
    entry(item_id::phys_blk_profile_rev),
    entry(item_id::phys_st_rev),
    entry(item_id::phys_ident_number),
    entry(item_id::phys_install_date),
    entry(item_id::phys_write_locking),
    entry(item_id::phys_device_certification),
    entry(item_id::phys_matrix_error_code),
    entry(item_id::phys_matrix_last_error_code),
    entry(item_id::phys_bus_address),
    entry(item_id::phys_matrix_device_software_nr),
    entry(item_id::phys_pa_input_value),
    entry(item_id::phys_pa_input_value_ui1),
    entry(item_id::phys_pa_select_v0h0),
    entry(item_id::phys_pa_profile_rev),
    entry(item_id::phys_pa_select_second_cyc_val),
    // Transducer Block.
    entry(item_id::trans1_sensor_type),
    entry(item_id::trans1_sensor_ser_num),
    entry(item_id::trans1_st_rev),
    entry(item_id::trans1_primary_value_type),
    entry(item_id::trans1_sensor_unit),
    entry(item_id::trans1_sensor_low_limit),
    entry(item_id::trans1_sensor_high_limit),
    entry(item_id::trans1_min_sensor_value),
    entry(item_id::trans1_max_sensor_value),
    entry(item_id::trans1_trimmed_value),
    entry(item_id::trans1_secondary_value_1_unit),
    entry(item_id::trans1_scale_in_lower_value),
    entry(item_id::trans1_scale_in_upper_value),
    entry(item_id::trans1_temperature_value),
    entry(item_id::trans1_min_temperature),
    entry(item_id::trans1_max_temperature),
    ifThen(characterised),
        entry(item_id::trans1_primary_value_unit),
        entry(item_id::trans1_scale_out_upper_value),
        entry(item_id::trans1_scale_out_lower_value),
    endIf(),
    entry(item_id::trans1_low_flow_cut_off),
    entry(item_id::trans1_flow_lin_sqrt_point),
    entry(item_id::trans1_tab_max_number),
    entry(item_id::trans1_tab_min_number),
    entry(item_id::trans1_temperature_unit),
    entry(item_id::trans1_sens_fill_fluid),
    entry(item_id::trans1_diaphragm_mat),
    entry(item_id::trans1_sensor_o_ring_mat),
    entry(item_id::trans1_proc_conn_type),
    entry(item_id::trans1_proc_conn_mat),
    entry(item_id::trans1_cal_point_lo),
    entry(item_id::trans1_cal_point_hi),
    entry(item_id::trans1_cal_min_span),
    entry(item_id::trans1_bias_press),
    entry(item_id::trans1_damping),
    entry(item_id::trans1_max_press_event),
    ifThen(characterised),
        entry(item_id::trans1_displ_lin_beg),
        entry(item_id::trans1_displ_lin_end),
    endIf(),
    ifThen(level),
        entry(item_id::trans1_density),
    endIf(),
    entry(item_id::trans1_totalizer_display_select),
    entry(item_id::trans1_totalizer_op_mode),
    entry(item_id::trans1_totalizer_conv_factor),
    entry(item_id::trans1_totalizer_unit),
    entry(item_id::trans1_totalizer_value),
    entry(item_id::trans1_sensor_trim_off),
    entry(item_id::trans1_sensor_trim_off_value),
    entry(item_id::trans1_biased_pressure),
    entry(item_id::trans1_process_con_m),
    // Analog Input function block.
    entry(item_id::func1_AI_st_rev),
    entry(item_id::func1_AI_out_unit_text),
    entry(item_id::func1_AI_channel),
    entry(item_id::func1_AI_out_unit),
    entry(item_id::func1_AI_out_value),
    entry(item_id::func1_AI_out_status_quality),
    entry(item_id::func1_AI_pv_ftime),
    entry(item_id::func1_AI_batch_id),
    entry(item_id::func1_AI_batch_unit),
    entry(item_id::func1_AI_batch_operation),
    entry(item_id::func1_AI_batch_phase),
    entry(item_id::func1_AI_pv_lower_range_value),
    entry(item_id::func1_AI_pv_upper_range_value),
    entry(item_id::func1_AI_out_lower_range_value),
    entry(item_id::func1_AI_out_upper_range_value),
    entry(item_id::func1_AI_lo_lo_lim),
    entry(item_id::func1_AI_lo_lim),
    entry(item_id::func1_AI_hi_lim),
    entry(item_id::func1_AI_hi_hi_lim),
    entry(item_id::func1_AI_alarm_hys),
    entry(item_id::func1_AI_FSafeType),
    entry(item_id::func1_AI_FSafeValue),
    entry(item_id::func1_AI_out_decimal_point),
    endIf(),
};
// The item name and the label point in opposite directions; the PreRead and PostRead actions show
// that this is the list that reads. The actions are held apart from the entries and so stand
// outside the abort condition: a set flag empties the entries but leaves the preparation in place,
// and it is the preparation that clears the flag again. Moving that step under the condition would
// let one abort keep the list empty.
constexpr MenuData item_data::download_variables {
    .access = DDAccessOnline,
    .label = "&Upload Menu  |de|&Uploadmenü  |fr|Menu &Upload  |it|Menu Cari&ca  |es|&Menú Cargar",
    .actions = kReadListActions,
    .entries = kReadListEntries,
};

// ID 904, the write list. It carries the "Download" label; the
// characterisation type comes ahead of the items that depend on it.
constexpr Action kWriteListActions[] = {
    {ActionKind::PreWrite, item_id::pre_write_upload_variables},
    {ActionKind::PostWrite, item_id::post_write_upload_variables},
};
// Apart from trans1_lin_type, each entry here is also in the read list, while items such as serial
// numbers, revisions, sensor limits and measured temperatures are read but not written. No abort
// condition surrounds the entries. Keep the type ahead of the first ifThen, since both conditions
// test it. The units also precede the values that the unit relations tie to them:
// trans1_primary_value_unit comes before the scale-out and displ_lin values, and
// trans1_sensor_unit before trans1_bias_press. phys_write_locking is left out because the actions
// around the list handle it.
constexpr MenuEntry kWriteListEntries[] = {
    // Physical Block.
    entry(item_id::phys_tag_desc),
    entry(item_id::phys_descriptor),
    entry(item_id::phys_message),
    entry(item_id::phys_ident_number),
    entry(item_id::phys_install_date),
    entry(item_id::phys_matrix_last_error_code),
    entry(item_id::phys_pa_input_value),
    entry(item_id::phys_pa_input_value_ui1),
    entry(item_id::phys_pa_select_v0h0),
    entry(item_id::phys_pa_select_second_cyc_val),
    // Transducer Block.
    entry(item_id::trans1_lin_type),
    ifThen(characterised),
        entry(item_id::trans1_primary_value_unit),
        entry(item_id::trans1_scale_out_lower_value),
        entry(item_id::trans1_scale_out_upper_value),
    endIf(),
    entry(item_id::trans1_primary_value_type),
    entry(item_id::trans1_sensor_unit),
    entry(item_id::trans1_secondary_value_1_unit),
    entry(item_id::trans1_temperature_unit),
    entry(item_id::trans1_totalizer_unit),
    entry(item_id::trans1_bias_press),
    entry(item_id::trans1_scale_in_lower_value),
    entry(item_id::trans1_scale_in_upper_value),
    entry(item_id::trans1_proc_conn_type),
    entry(item_id::trans1_proc_conn_mat),
    entry(item_id::trans1_sensor_o_ring_mat),
    entry(item_id::trans1_low_flow_cut_off),
    entry(item_id::trans1_flow_lin_sqrt_point),
    entry(item_id::trans1_sens_fill_fluid),
    entry(item_id::trans1_diaphragm_mat),
    entry(item_id::trans1_damping),
    ifThen(characterised),
        entry(item_id::trans1_displ_lin_beg),
        entry(item_id::trans1_displ_lin_end),
    endIf(),
    ifThen(level),
        entry(item_id::trans1_density),
    endIf(),
    entry(item_id::trans1_totalizer_display_select),
    entry(item_id::trans1_totalizer_op_mode),
    entry(item_id::trans1_totalizer_conv_factor),
    entry(item_id::trans1_process_con_m),
    // Analog Input function block.
    entry(item_id::func1_AI_out_unit),
    entry(item_id::func1_AI_out_unit_text),
    entry(item_id::func1_AI_pv_upper_range_value),
    entry(item_id::func1_AI_pv_lower_range_value),
    entry(item_id::func1_AI_out_upper_range_value),
    entry(item_id::func1_AI_out_lower_range_value),
    entry(item_id::func1_AI_pv_ftime),
    entry(item_id::func1_AI_alarm_hys),
    entry(item_id::func1_AI_hi_lim),
    entry(item_id::func1_AI_lo_lim),
    entry(item_id::func1_AI_hi_hi_lim),
    entry(item_id::func1_AI_lo_lo_lim),
    entry(item_id::func1_AI_FSafeType),
    entry(item_id::func1_AI_FSafeValue),
    entry(item_id::func1_AI_out_decimal_point),
    entry(item_id::func1_AI_batch_id),
    entry(item_id::func1_AI_batch_unit),
    entry(item_id::func1_AI_batch_operation),
    entry(item_id::func1_AI_batch_phase),
};
// As with the read list, go by the actions and not by the name: PreWrite and PostWrite mark this
// as the list that writes to the device. The two actions belong together. The first keeps the
// write locking in its backup variable and unlocks the device, the second puts the saved state
// back, so removing the second would leave the device unlocked after a transfer, and removing the
// first would leave it with no fresh backup to restore.
constexpr MenuData item_data::upload_variables {
    .access = DDAccessOnline,
    .label = "&Download Menu  |de|&Downloadmenü  |fr|Menu &Download  |it|Menu Scar&ica  |es|&Menú Descargar",
    .actions = kWriteListActions,
    .entries = kWriteListEntries,
};
