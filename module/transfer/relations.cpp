// The unit relations (a unit variable and the values the host reads again
// when it changes) and the refresh relations (a changed set and the values
// the host reads again after a change) of this folder. Members of profil_par
// stand for the variable at that matrix position as the host resolves it.
#include "items/common/unit_relations.h"
#include "transfer/profil_par.h"
#include "transfer/refresh_relations.h"

using namespace items;

// ---------------------------------------------------------------- unit relations

namespace {

// The pressure unit while the characterisation type is pressure (0), the
// unit after linearisation for every other type.
DDLong unitByCharacterisation(ItemCall& call)
{
    return call.equals(item_id::trans1_lin_type, 0) ? item_id::trans1_sensor_unit : item_id::trans1_primary_value_unit;
}

// The unit of the value the function block's channel selects; the channel is
// read once and each case compares that copy.
DDLong unitByChannel(ItemCall& call)
{
    const CDDCommonVariant channel = call.select(item_id::func1_AI_channel);
    if (channel == CDDCommonVariant(274)) return unitByCharacterisation(call);
    if (channel == CDDCommonVariant(283)) return item_id::trans1_temperature_unit;
    if (channel == CDDCommonVariant(285)) return item_id::trans1_secondary_value_1_unit;
    return item_id::trans1_primary_value_unit;
}

}  // namespace

// ID 895.
constexpr RereadEntry kSensorUnitValues[] = {
    rereadMember(profil_par_member::std_V0H1),
    rereadMember(profil_par_member::std_V0H2),
    rereadVariable(item_id::trans1_bias_press),
    rereadVariable(item_id::trans1_sensor_trim_off),
    rereadVariable(item_id::trans1_sensor_trim_off_value),
    rereadMember(profil_par_member::std_V9H7),
    rereadVariable(item_id::trans1_biased_pressure),
};
constexpr UnitRelationData TB_SENSOR_UNIT_OV{.unit = item_id::trans1_sensor_unit, .reread = kSensorUnitValues};

CDDObject* CAttributeCalculation::calc_TB_SENSOR_UNIT_OV(int context, CDDObject* item)
{
    return runUnitRelation(*this, context, item, TB_SENSOR_UNIT_OV);
}

// ID 896.
constexpr RereadEntry kPrimaryValue[] = {rereadVariable(item_id::trans1_primary_value)};
constexpr UnitRelationData AI_PV_SCALE_UNIT{.chooseUnit = unitByCharacterisation, .reread = kPrimaryValue};

CDDObject* CAttributeCalculation::calc_AI_PV_SCALE_UNIT(int context, CDDObject* item)
{
    return runUnitRelation(*this, context, item, AI_PV_SCALE_UNIT);
}

// ID 897.
constexpr RereadEntry kPrimaryUnitValues[] = {
    rereadVariable(item_id::trans1_scale_out_lower_value),
    rereadVariable(item_id::trans1_scale_out_upper_value),
    rereadVariable(item_id::trans1_displ_lin_beg),
    rereadVariable(item_id::trans1_displ_lin_end),
};
constexpr UnitRelationData TB_PRIMARY_UNIT{.unit = item_id::trans1_primary_value_unit, .reread = kPrimaryUnitValues};

CDDObject* CAttributeCalculation::calc_TB_PRIMARY_UNIT(int context, CDDObject* item)
{
    return runUnitRelation(*this, context, item, TB_PRIMARY_UNIT);
}

// ID 898.
constexpr RereadEntry kChannelUnitValues[] = {
    rereadVariable(item_id::func1_AI_pv_upper_range_value),
    rereadVariable(item_id::func1_AI_pv_lower_range_value),
    rereadVariable(item_id::func1_AI_simulate_value),
};
constexpr UnitRelationData AI_UNIT_BY_CHANNEL{.chooseUnit = unitByChannel, .reread = kChannelUnitValues};

CDDObject* CAttributeCalculation::calc_AI_UNIT_BY_CHANNEL(int context, CDDObject* item)
{
    return runUnitRelation(*this, context, item, AI_UNIT_BY_CHANNEL);
}

// ---------------------------------------------------------------- refresh relations

// ID 1034.
constexpr RefreshEntry kTableEntry[] = {refreshVariable(item_id::trans1_tab_entry)};
constexpr RefreshEntry kTablePoint[] = {
    refreshVariable(item_id::trans1_lin_table_x),
    refreshVariable(item_id::trans1_lin_table_y),
};
constexpr RefreshRelationData trans1_tab_entry_trans1_lin_table{.reread = kTablePoint, .changed = kTableEntry};

CDDObject* CAttributeCalculation::calc_trans1_tab_entry_trans1_lin_table(int context, CDDObject* item)
{
    return runRefreshRelation(*this, context, item, trans1_tab_entry_trans1_lin_table);
}

// ID 1035.
constexpr RefreshEntry kTableEditMode[] = {refreshVariable(item_id::trans1_lin_tab_edit_mode)};
constexpr RefreshEntry kTableEntryAndPoint[] = {
    refreshVariable(item_id::trans1_tab_entry),
    refreshVariable(item_id::trans1_lin_table_x),
    refreshVariable(item_id::trans1_lin_table_y),
};
constexpr RefreshRelationData trans1_lin_tab_edit_mode_trans1{.reread = kTableEntryAndPoint,
                                                              .changed = kTableEditMode};

CDDObject* CAttributeCalculation::calc_trans1_lin_tab_edit_mode_trans1(int context, CDDObject* item)
{
    return runRefreshRelation(*this, context, item, trans1_lin_tab_edit_mode_trans1);
}

// ID 1036.
constexpr RefreshEntry kSetUnitToBus[] = {refreshVariable(item_id::phys_pa_set_unit_to_bus)};
constexpr RefreshEntry kFunctionBlockRanges[] = {
    refreshVariable(item_id::func1_AI_pv_lower_range_value),
    refreshVariable(item_id::func1_AI_pv_upper_range_value),
    refreshVariable(item_id::func1_AI_out_lower_range_value),
    refreshVariable(item_id::func1_AI_out_upper_range_value),
    refreshVariable(item_id::func1_AI_out_unit),
};
constexpr RefreshRelationData phys_pa_set_unit_to_bus_func1{.reread = kFunctionBlockRanges,
                                                            .changed = kSetUnitToBus};

CDDObject* CAttributeCalculation::calc_phys_pa_set_unit_to_bus_func1(int context, CDDObject* item)
{
    return runRefreshRelation(*this, context, item, phys_pa_set_unit_to_bus_func1);
}

// ID 1039.
constexpr RefreshEntry kCalibrations[] = {
    refreshVariable(item_id::trans1_auto_meas_begin),
    refreshVariable(item_id::trans1_auto_meas_end),
    refreshVariable(item_id::trans1_auto_bias_press),
};
constexpr RefreshEntry kRangeAndBias[] = {
    refreshMember(profil_par_member::std_V0H1),
    refreshMember(profil_par_member::std_V0H2),
    refreshVariable(item_id::trans1_bias_press),
};
constexpr RefreshRelationData calibration_refresh{.reread = kRangeAndBias, .changed = kCalibrations};

CDDObject* CAttributeCalculation::calc_calibration_refresh(int context, CDDObject* item)
{
    return runRefreshRelation(*this, context, item, calibration_refresh);
}

// IDs 1040 and 1041: each end of the range re-reads the other.
constexpr RefreshEntry kLowerRangeValue[] = {refreshMember(profil_par_member::std_V0H1)};
constexpr RefreshEntry kUpperRangeValue[] = {refreshMember(profil_par_member::std_V0H2)};
constexpr RefreshRelationData trans1_meas_end_refresh{.reread = kLowerRangeValue, .changed = kUpperRangeValue};
constexpr RefreshRelationData trans1_meas_begin_refresh{.reread = kUpperRangeValue, .changed = kLowerRangeValue};

CDDObject* CAttributeCalculation::calc_trans1_meas_end_refresh(int context, CDDObject* item)
{
    return runRefreshRelation(*this, context, item, trans1_meas_end_refresh);
}

CDDObject* CAttributeCalculation::calc_trans1_meas_begin_refresh(int context, CDDObject* item)
{
    return runRefreshRelation(*this, context, item, trans1_meas_begin_refresh);
}

// ID 1042.
constexpr RefreshEntry kBiasPressure[] = {refreshVariable(item_id::trans1_bias_press)};
constexpr RefreshEntry kRange[] = {
    refreshMember(profil_par_member::std_V0H1),
    refreshMember(profil_par_member::std_V0H2),
};
constexpr RefreshRelationData trans1_bias_press_refresh{.reread = kRange, .changed = kBiasPressure};

CDDObject* CAttributeCalculation::calc_trans1_bias_press_refresh(int context, CDDObject* item)
{
    return runRefreshRelation(*this, context, item, trans1_bias_press_refresh);
}

// ID 1043.
constexpr RefreshEntry kCharacterisationType[] = {refreshVariable(item_id::trans1_lin_type)};
constexpr RefreshEntry kTableValueAndUnit[] = {
    refreshVariable(item_id::trans1_tab_entry),
    refreshVariable(item_id::trans1_tab_x_value),
    refreshVariable(item_id::trans1_tab_y_value),
    refreshVariable(item_id::trans1_primary_value_unit),
};
constexpr RefreshRelationData trans1_lin_type_refresh{.reread = kTableValueAndUnit, .changed = kCharacterisationType};

CDDObject* CAttributeCalculation::calc_trans1_lin_type_refresh(int context, CDDObject* item)
{
    return runRefreshRelation(*this, context, item, trans1_lin_type_refresh);
}
