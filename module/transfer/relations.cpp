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
constexpr RelationEntry kSensorUnitValues[] = {
    relationMember(profil_par_member::std_V0H1),
    relationMember(profil_par_member::std_V0H2),
    relationVariable(item_id::trans1_bias_press),
    relationVariable(item_id::trans1_sensor_trim_off),
    relationVariable(item_id::trans1_sensor_trim_off_value),
    relationMember(profil_par_member::std_V9H7),
    relationVariable(item_id::trans1_biased_pressure),
};
constexpr UnitRelationData item_data::TB_SENSOR_UNIT_OV {.unit = item_id::trans1_sensor_unit, .reread = kSensorUnitValues};

// ID 896.
constexpr RelationEntry kPrimaryValue[] = {relationVariable(item_id::trans1_primary_value)};
constexpr UnitRelationData item_data::AI_PV_SCALE_UNIT {.chooseUnit = unitByCharacterisation, .reread = kPrimaryValue};

// ID 897.
constexpr RelationEntry kPrimaryUnitValues[] = {
    relationVariable(item_id::trans1_scale_out_lower_value),
    relationVariable(item_id::trans1_scale_out_upper_value),
    relationVariable(item_id::trans1_displ_lin_beg),
    relationVariable(item_id::trans1_displ_lin_end),
};
constexpr UnitRelationData item_data::TB_PRIMARY_UNIT {.unit = item_id::trans1_primary_value_unit, .reread = kPrimaryUnitValues};

// ID 898.
constexpr RelationEntry kChannelUnitValues[] = {
    relationVariable(item_id::func1_AI_pv_upper_range_value),
    relationVariable(item_id::func1_AI_pv_lower_range_value),
    relationVariable(item_id::func1_AI_simulate_value),
};
constexpr UnitRelationData item_data::AI_UNIT_BY_CHANNEL {.chooseUnit = unitByChannel, .reread = kChannelUnitValues};

// ---------------------------------------------------------------- refresh relations

// ID 1034.
constexpr RelationEntry kTableEntry[] = {relationVariable(item_id::trans1_tab_entry)};
constexpr RelationEntry kTablePoint[] = {
    relationVariable(item_id::trans1_lin_table_x),
    relationVariable(item_id::trans1_lin_table_y),
};
constexpr RefreshRelationData item_data::trans1_tab_entry_trans1_lin_table {.reread = kTablePoint, .changed = kTableEntry};

// ID 1035.
constexpr RelationEntry kTableEditMode[] = {relationVariable(item_id::trans1_lin_tab_edit_mode)};
constexpr RelationEntry kTableEntryAndPoint[] = {
    relationVariable(item_id::trans1_tab_entry),
    relationVariable(item_id::trans1_lin_table_x),
    relationVariable(item_id::trans1_lin_table_y),
};
constexpr RefreshRelationData item_data::trans1_lin_tab_edit_mode_trans1 {.reread = kTableEntryAndPoint,
                                                              .changed = kTableEditMode};

// ID 1036.
constexpr RelationEntry kSetUnitToBus[] = {relationVariable(item_id::phys_pa_set_unit_to_bus)};
constexpr RelationEntry kFunctionBlockRanges[] = {
    relationVariable(item_id::func1_AI_pv_lower_range_value),
    relationVariable(item_id::func1_AI_pv_upper_range_value),
    relationVariable(item_id::func1_AI_out_lower_range_value),
    relationVariable(item_id::func1_AI_out_upper_range_value),
    relationVariable(item_id::func1_AI_out_unit),
};
constexpr RefreshRelationData item_data::phys_pa_set_unit_to_bus_func1 {.reread = kFunctionBlockRanges,
                                                            .changed = kSetUnitToBus};

// ID 1039.
constexpr RelationEntry kCalibrations[] = {
    relationVariable(item_id::trans1_auto_meas_begin),
    relationVariable(item_id::trans1_auto_meas_end),
    relationVariable(item_id::trans1_auto_bias_press),
};
constexpr RelationEntry kRangeAndBias[] = {
    relationMember(profil_par_member::std_V0H1),
    relationMember(profil_par_member::std_V0H2),
    relationVariable(item_id::trans1_bias_press),
};
constexpr RefreshRelationData item_data::calibration_refresh {.reread = kRangeAndBias, .changed = kCalibrations};

// IDs 1040 and 1041: each end of the range re-reads the other.
constexpr RelationEntry kLowerRangeValue[] = {relationMember(profil_par_member::std_V0H1)};
constexpr RelationEntry kUpperRangeValue[] = {relationMember(profil_par_member::std_V0H2)};
constexpr RefreshRelationData item_data::trans1_meas_end_refresh {.reread = kLowerRangeValue, .changed = kUpperRangeValue};
constexpr RefreshRelationData item_data::trans1_meas_begin_refresh {.reread = kUpperRangeValue, .changed = kLowerRangeValue};

// ID 1042.
constexpr RelationEntry kBiasPressure[] = {relationVariable(item_id::trans1_bias_press)};
constexpr RelationEntry kRange[] = {
    relationMember(profil_par_member::std_V0H1),
    relationMember(profil_par_member::std_V0H2),
};
constexpr RefreshRelationData item_data::trans1_bias_press_refresh {.reread = kRange, .changed = kBiasPressure};

// ID 1043.
constexpr RelationEntry kCharacterisationType[] = {relationVariable(item_id::trans1_lin_type)};
constexpr RelationEntry kTableValueAndUnit[] = {
    relationVariable(item_id::trans1_tab_entry),
    relationVariable(item_id::trans1_tab_x_value),
    relationVariable(item_id::trans1_tab_y_value),
    relationVariable(item_id::trans1_primary_value_unit),
};
constexpr RefreshRelationData item_data::trans1_lin_type_refresh {.reread = kTableValueAndUnit, .changed = kCharacterisationType};
