// The dependency sets: for every variable, the unit relations the host must
// recompute when the variable's value changes. Only the relations whose
// attributes read a variable's value are members.
#include <memory>
#include <span>

#include "engine/attribute_calculation.h"

namespace {

// Variables announced to the host, in this order; each range runs from
// first to last in ascending ID.
struct VariableRange {
    // Has to stay non-explicit: one-ID entries such as {item_id::phys_message} are
    // copy-list-initialised and would not compile with an explicit constructor. Both ends get the
    // same ID, so the loop in buildDependencySets runs once for such an entry.
    constexpr VariableRange(DDLong only) : first(only), last(only) {}  // NOLINT: one variable
    // Both ends belong to the range: 5 and 8 stand for 5, 6, 7 and 8. They have to be given in
    // ascending order, as a pair of 8 and 5 fails the loop test at once and announces nothing.
    constexpr VariableRange(DDLong firstId, DDLong lastId) : first(firstId), last(lastId) {}
    DDLong first;
    DDLong last;
};

// The host is called in the order of this list, so moving an entry changes the order of the calls.
// A range takes in the IDs between its ends although they are not named here: a new ID placed
// inside one is announced without an edit, while an ID outside the ranges gets no call.
constexpr VariableRange kAnnouncementOrder[] = {
    {item_id::func1_AI_channel},
    {item_id::trans1_lin_type},
    {item_id::phys_matrix_error_code, item_id::phys_matrix_device_software_nr},
    {item_id::phys_pa_set_unit_to_bus},
    {item_id::phys_pa_input_value, item_id::phys_pa_input_value_ui1},
    {item_id::phys_pa_input_value_ui2},
    {item_id::phys_pa_select_second_cyc_val},
    {item_id::phys_pa_select_v0h0, item_id::phys_pa_profile_rev},
    {item_id::std_V0H0},
    {item_id::std_V2H3, item_id::std_V2H4},
    {item_id::std_V2H6},
    {item_id::std_V2H7, item_id::std_V2H8},
    {item_id::std_V2H9},
    {item_id::std_V3H7},
    {item_id::std_V6H2, item_id::std_V6H3},
    {item_id::std_V7H4, item_id::std_V7H8},
    {item_id::std_V9H9},
    {item_id::phys_ident_number},
    {item_id::phys_device_man_id},
    {item_id::phys_device_id},
    {item_id::phys_device_ser_num, item_id::phys_write_locking},
    {item_id::phys_hw_write_protection},
    {item_id::phys_factory_reset},
    {item_id::phys_message},
    {item_id::phys_descriptor},
    {item_id::phys_install_date},
    {item_id::trans1_flow_lin_sqrt_point},
    {item_id::trans1_max_sensor_value, item_id::trans1_min_sensor_value},
    {item_id::phys_blk_object, item_id::phys_blk_profile_rev},
    {item_id::phys_st_rev},
    {item_id::phys_actual_mode},
    {item_id::phys_tag_desc},
    {item_id::phys_software_rev_numeric, item_id::phys_software_rev_rest},
    {item_id::phys_software_rev, item_id::phys_hardware_rev},
    {item_id::phys_blk_reserve},
    {item_id::phys_blk_execution_time, item_id::phys_blk_num_view_lists},
    {item_id::phys_strategy, item_id::phys_target_mode},
    {item_id::phys_permitted_mode, item_id::phys_disabled_state_alarm_sum},
    {item_id::phys_local_operation_enable},
    {item_id::trans1_sensor_type, item_id::trans1_sensor_ser_num},
    {item_id::std_V6H1},
    {item_id::std_V6H6},
    {item_id::sensor_abgleich_code},
    {item_id::phys_pa_input_value_ui1_limit},
    {item_id::func1_AI_blk_dd_reference, item_id::func1_AI_alert_key},
    {item_id::func1_AI_actual_mode},
    {item_id::func1_AI_simulation_enabled},
    {item_id::func1_AI_out_value},
    {item_id::func1_AI_simulate_value},
    {item_id::func1_AI_current_state_alarm_sum},
    {item_id::func1_AI_lo_lo_alm_state},
    {item_id::func1_AI_lo_alm_state},
    {item_id::func1_AI_hi_alm_state},
    {item_id::func1_AI_hi_hi_alm_state},
    {item_id::func1_AI_lo_lo_alm_value},
    {item_id::func1_AI_lo_alm_value},
    {item_id::func1_AI_hi_alm_value},
    {item_id::func1_AI_hi_hi_alm_value},
    {item_id::func1_AI_out_lower_range_value},
    {item_id::func1_AI_out_upper_range_value},
    {item_id::func1_AI_blk_object, item_id::func1_AI_blk_class},
    {item_id::func1_AI_hi_hi_lim, item_id::func1_AI_lo_lo_lim},
    {item_id::func1_AI_hi_hi_alm_unacknowledged},
    {item_id::func1_AI_hi_hi_alm_subcode},
    {item_id::func1_AI_hi_alm_unacknowledged},
    {item_id::func1_AI_hi_alm_subcode},
    {item_id::func1_AI_lo_alm_unacknowledged},
    {item_id::func1_AI_lo_alm_subcode},
    {item_id::func1_AI_lo_lo_alm_unacknowledged},
    {item_id::func1_AI_lo_lo_alm_subcode},
    {item_id::func1_AI_unacknowledged_state_alarm_sum, item_id::func1_AI_disabled_state_alarm_sum},
    {item_id::func1_AI_out_status_quality, item_id::func1_AI_out_status_limit},
    {item_id::func1_AI_simulate_status_quality, item_id::func1_AI_simulate_status_limit},
    {item_id::func1_AI_target_mode},
    {item_id::func1_AI_out_unit},
    {item_id::func1_AI_out_unit_text},
    {item_id::func1_AI_pv_ftime},
    {item_id::func1_AI_batch_id, item_id::func1_AI_batch_phase},
    {item_id::func1_AI_pv_lower_range_value},
    {item_id::func1_AI_pv_upper_range_value},
    {item_id::func1_AI_FSafeType, item_id::func1_AI_FSafeValue},
    {item_id::func1_AI_alarm_hys},
    {item_id::func1_AI_out_decimal_point},
    {item_id::func1_AI_blk_reserve},
    {item_id::func1_AI_permitted_mode, item_id::func1_AI_normal_mode},
    {item_id::func1_AI_lin_type},
    {item_id::func1_AI_hi_hi_alm_time_stamp},
    {item_id::func1_AI_hi_alm_time_stamp},
    {item_id::func1_AI_lo_alm_time_stamp},
    {item_id::func1_AI_lo_lo_alm_time_stamp},
    {item_id::dummy_2bytes_value, item_id::dummy_1byte_value},
    {item_id::dummy_float_value},
    {item_id::trans1_meas_begin},
    {item_id::trans1_meas_end},
    {item_id::trans1_displ_lin_beg},
    {item_id::trans1_displ_lin_end},
    {item_id::trans1_blk_reserve, item_id::trans1_cal_min_span},
    {item_id::trans1_sensor_unit},
    {item_id::trans1_trimmed_value, item_id::trans1_primary_value_type},
    {item_id::trans1_primary_value_unit},
    {item_id::trans1_diaphragm_mat, item_id::trans1_temperature_status_limit},
    {item_id::trans1_temperature_unit},
    {item_id::trans1_secondary_value_1_value, item_id::trans1_secondary_value_1_status_limit},
    {item_id::trans1_secondary_value_1_unit},
    {item_id::trans1_secondary_value_2_value, item_id::trans1_secondary_value_2_unit},
    {item_id::trans1_scale_in_lower_value, item_id::trans1_scale_in_upper_value},
    {item_id::trans1_scale_out_lower_value},
    {item_id::trans1_scale_out_upper_value},
    {item_id::trans1_low_flow_cut_off},
    {item_id::trans1_tab_actual_number, item_id::trans1_tab_max_number},
    {item_id::trans1_tab_min_number},
    {item_id::trans1_tab_op_code, item_id::trans1_tab_y_value},
    {item_id::trans1_max_temperature, item_id::trans1_min_temperature},
    {item_id::std_V0H3, item_id::std_V0H6},
    {item_id::std_V3H6},
    {item_id::std_V3H8, item_id::std_V5H0},
    {item_id::trans1_process_con_m},
    {item_id::span, item_id::trans1_bias_press_last},
    {item_id::trans1_bias_press},
    {item_id::trans1_auto_meas_begin, item_id::trans1_auto_meas_end},
    {item_id::trans1_auto_bias_press, item_id::trans1_max_press_event},
    {item_id::trans1_density, item_id::trans1_biased_pressure},
    {item_id::trans1_tab_coordinate_number_loc, item_id::trans1_tab_x_value_30},
    {item_id::phys_pa_set_unit_to_bus_offline},
    {item_id::phys_pa_set_unit_to_bus_online},
    {item_id::std_V9H5},
    {item_id::loc_device_id},
    {item_id::local_abort},
    {item_id::phys_write_locking_BACKUP, item_id::phys_write_locking_DIAGNOSTIC},
    {item_id::lin_table_1_sem_level, item_id::lin_table_21_sem_volume},
    {item_id::__TVQ__phys_device_man_id},
    {item_id::__TVQ__device_man_id, item_id::__TVQ__phys_device_id},
    {item_id::__TVQ__DD_device_id, item_id::__TVQ__phys_software_rev},
    {item_id::__TVQ__software_rev, item_id::__TVQ__phys_profile_rev},
    {item_id::__TVQ__profile_rev, item_id::_TVQGSD_ChannelProtectionSlot04},
};

// These arrays last for the whole run of the program. The spans in kDependents rely on that, as a
// span does not own what it points to.
constexpr DDLong kChannelDependents[] = {item_id::AI_UNIT_BY_CHANNEL};
// AI_UNIT_BY_CHANNEL stands in both lists because a set is looked up by the variable that changed:
// without it here, a new characteristic would leave this relation out of what the host recomputes.
// The members are inserted in the order given.
constexpr DDLong kLinTypeDependents[] = {item_id::AI_PV_SCALE_UNIT, item_id::AI_UNIT_BY_CHANNEL};

struct DependentItems {
    DDLong variable;
    std::span<const DDLong> items;
};

// Keep to one row per variable, as the search stops at the first match and a second row would not
// be seen. A variable added here also has to lie in a range of kAnnouncementOrder, since its row
// is looked up while that list is walked.
constexpr DependentItems kDependents[] = {
    {item_id::func1_AI_channel, kChannelDependents},
    {item_id::trans1_lin_type, kLinTypeDependents},
};

std::span<const DDLong> dependentsOf(DDLong variableId)
{
    // The rows are tried in order: trans1_lin_type matches the second and gives two relations,
    // while phys_message matches neither and falls out of the loop.
    for (const DependentItems& entry : kDependents) {
        if (entry.variable == variableId) return entry.items;
    }
    // The empty span is a regular result and means no dependents. The caller's loop over it
    // inserts nothing, and the announcement still follows.
    return {};
}

}  // namespace

void CAttributeCalculation::buildDependencySets()
{
    // The two tests have to stay in this order, as getServices is called through host. Without a
    // host or its services nothing is announced, and the caller gets no sign of it.
    if (host == nullptr) return;
    IHostServices* hostServices = host->getServices();
    if (hostServices == nullptr) return;

    for (const VariableRange& range : kAnnouncementOrder) {
        for (DDLong id = range.first; id <= range.last; ++id) {
            // The host copies what it keeps; the set ends with the call.
            auto dependents = std::make_unique<CDDDefinitionSet>();
            // Where definition gives a null pointer, that member is skipped and the set goes out
            // with the rest. The test has to precede Insert, which is handed the dereferenced
            // pointer.
            for (DDLong member : dependentsOf(id))
                if (const CDDDefinition* dependent = definition(member)) dependents->Insert(*dependent);
            // The call is made with an empty set too, which is what the variables without a row in
            // kDependents get. For trans1_lin_type the set holds up to two relations, for
            // func1_AI_channel up to one, and for phys_message none.
            hostServices->setDependentItems(definitionTable[id], dependents.get());
        }
    }
}
