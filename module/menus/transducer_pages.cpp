// The Transducer Block's pages: sensor calibration dialog, pointer pages,
// the set-up tabs with their read-only twins, construction and process
// tabs, and the manufacturer-specific parameter tabs.
#include "items/transducer_block/parameters_tables.h"
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

namespace {

// A label starts with the English text; each further language follows behind its tag, set off by
// two spaces. These labels are named constants because an _s_ page and its _m_ twin both use them,
// which keeps the wording of the two equal.
constexpr char kDesign[] = "Design  |de|Bauform  |fr|Forme  |it|Struttura  |es|Diseño";
constexpr char kSensor[] = "Sensor  |de|Meßzelle  |fr|Cellule de mesure  |it|Cella di misura  |es|Célula de medida";
constexpr char kProcessConnection[] =
    "Process Connection  |de|Prozessanschluss  |fr|Raccord vers process  |it|Connessione di processo  "
    "|es|Conexión al proceso";
// Only an English and a German part, unlike the three labels above.
constexpr char kSpecificParameter[] = "Manufacturer Specific Parameter  |de|Herstellerspezifische Parameter";

}  // namespace

// ---------------------------------------------------------------- sensor calibration

// ID 424, listed by no menu.
constexpr MenuEntry kSensorTrimEntries[] = {entry(item_id::Page_cal_point_lo), entry(item_id::Page_cal_point_hi)};
constexpr MenuData item_data::OnlineDialog_sensor_trim =
    page(text::kSensorCalibrationDialog, kSensorTrimEntries);

// IDs 425 and 426: the same page but for the calibration point.
constexpr Run<4> kCalPointLoEntries = {
    entry(item_id::trans1_cal_point_lo),
    entry(item_id::trans1_cal_min_span),
    entry(item_id::trans1_sensor_value),
    entry(item_id::Group_cal_trimmed),
};
// replacing yields a new run with one position exchanged, counted from 0. Position 0 holds
// trans1_cal_point_lo, so this run begins with trans1_cal_point_hi and keeps the other three
// entries. If the low point is ever moved in the run above, the index has to move with it, or
// another entry would be dropped and the upper page would show both points.
constexpr Run<4> kCalPointHiEntries = replacing(kCalPointLoEntries, 0, entry(item_id::trans1_cal_point_hi));
constexpr MenuData item_data::Page_cal_point_lo =
    page(text::kLowerSensorCalibration, kCalPointLoEntries);
constexpr MenuData item_data::Page_cal_point_hi =
    page(text::kUpperSensorCalibration, kCalPointHiEntries);

// ID 427.
constexpr MenuEntry kCalTrimmedEntries[] = {
    entry(item_id::trans1_trimmed_value),
    entry(item_id::trans1_trimmed_status_quality),
    entry(item_id::trans1_trimmed_status_limit),
};
// Opened from both calibration pages: the upper page inherits the entry for this group through
// replacing.
constexpr MenuData item_data::Group_cal_trimmed =
    page(text::kPressureTrimmedValue, kCalTrimmedEntries);

// ID 428: no Spanish part.
constexpr MenuEntry kDisplaySecondary2Entries[] = {
    entry(item_id::trans1_secondary_value_2_value),
    entry(item_id::trans1_secondary_value_2_status_quality),
    entry(item_id::trans1_secondary_value_2_status_limit),
};
// The label comes from the Transducer Block's own constants in the transducer namespace, so
// changing its wording there changes this page too.
constexpr MenuData item_data::Group_display_secondary_2 =
    page(transducer::kSecondaryValue2Label, kDisplaySecondary2Entries);

// ---------------------------------------------------------------- pointers

// IDs 429 and 430, listed by no menu.
constexpr MenuEntry kPressurePointerEntries[] = {
    readOnlyEntry(item_id::trans1_min_sensor_value),
    readOnlyEntry(item_id::trans1_max_sensor_value),
    entry(item_id::reset_pressure_pointer),
};
// The two extreme values are marked read-only, while the entry for reset_pressure_pointer is left
// plain. The sensor temperature page below is built the same way.
constexpr MenuData item_data::Page_pressure_pointer =
    page(text::kPressurePointer, kPressurePointerEntries);

constexpr MenuEntry kSensTempPointerEntries[] = {
    readOnlyEntry(item_id::trans1_min_temperature),
    readOnlyEntry(item_id::trans1_max_temperature),
    entry(item_id::reset_temperatur_pointer),
};
constexpr MenuData item_data::Page_sens_temp_pointer =
    page(text::kSensorTemperaturePointer, kSensTempPointerEntries);

// ---------------------------------------------------------------- set-up tabs

// IDs 431 and 432: the set-up tab also lists the table coordinates.
constexpr MenuEntry kTabSTrans1Entries[] = {
    entry(item_id::trans1_st_rev),
    entry(item_id::trans1_primary_value_type),
    entry(item_id::Tab_s_trans1_input_meassurelimit),
    entry(item_id::Tab_s_trans1_input_meassurerange),
    entry(item_id::Tab_s_trans1_input_workrange),
    entry(item_id::Tab_s_input_table),
    entry(item_id::Tab_s_input_table_coordinate),
    entry(item_id::Tab_s_trans1_temperature),
};
// Each sub-page named here is the _s_ one, whose entries are mostly writable; the _m_ run below
// names the twins. A sub-page added for both tabs therefore needs two pages and an entry in each
// run.
constexpr MenuData item_data::Tab_s_trans1 = page(text::kTransducerBlock1, kTabSTrans1Entries);

constexpr MenuEntry kTabMTrans1Entries[] = {
    entry(item_id::trans1_st_rev),
    entry(item_id::trans1_primary_value_type),
    entry(item_id::Tab_m_trans1_input_meassurelimit),
    entry(item_id::Tab_m_trans1_input_meassurerange),
    entry(item_id::Tab_m_trans1_input_workrange),
    entry(item_id::Tab_m_input_table),
    entry(item_id::Tab_m_trans1_temperature),
};
constexpr MenuData item_data::Tab_m_trans1 = page(text::kTransducerBlock1, kTabMTrans1Entries);

// IDs 433 to 436. The older range pages (433, 435) are listed by no menu;
// 433 keeps the unit last.
constexpr MenuEntry kMeasrangeEntries[] = {
    entry(item_id::trans1_sensor_low_limit),
    entry(item_id::trans1_sensor_high_limit),
    entry(item_id::trans1_sensor_unit),
};
// Only the unit is marked; the two limits have plain entries even in this run. It serves both
// Tab_m_ limit pages, so a mark added to a limit here would show on both.
constexpr Run<3> kSensorLimitsFixedUnit = {
    readOnlyEntry(item_id::trans1_sensor_unit),
    entry(item_id::trans1_sensor_low_limit),
    entry(item_id::trans1_sensor_high_limit),
};
// withoutReadOnly yields a new run of the same size with the marks removed, here just the one on
// the unit. The source is a constant and keeps its mark for the Tab_m_ pages.
constexpr Run<3> kSensorLimits = withoutReadOnly(kSensorLimitsFixedUnit);

// Cannot use kSensorLimits although it lists the same three variables: that run puts the unit
// first.
constexpr MenuData item_data::Tab_s_trans1_input_measrange = page(text::kMeasuringLimits, kMeasrangeEntries);
constexpr MenuData item_data::Tab_s_trans1_input_meassurelimit = page(text::kMeasuringLimits, kSensorLimits);
constexpr MenuData item_data::Tab_m_trans1_input_measrange = page(text::kMeasuringLimits, kSensorLimitsFixedUnit);
constexpr MenuData item_data::Tab_m_trans1_input_meassurelimit = page(text::kMeasuringLimits, kSensorLimitsFixedUnit);

// IDs 437 and 438: the table counts stay read-only on the set-up tab.
constexpr Run<3> kCharacterizationType = {
    readOnlyEntry(item_id::trans1_lin_type),
    readOnlyEntry(item_id::trans1_low_flow_cut_off),
    readOnlyEntry(item_id::trans1_flow_lin_sqrt_point),
};
// Kept apart from the characterisation run so that its marks survive on both tabs.
constexpr Run<3> kTableCounts = {
    readOnlyEntry(item_id::trans1_tab_min_number),
    readOnlyEntry(item_id::trans1_tab_max_number),
    readOnlyEntry(item_id::trans1_tab_actual_number),
};
// The marks are removed before joining, and from the first run alone: 3 writable entries, then 3
// read-only counts, make the 6. Calling withoutReadOnly on the joined run instead would make the
// table counts writable as well.
constexpr Run<6> kTabSInputTableEntries = join(withoutReadOnly(kCharacterizationType), kTableCounts);
constexpr Run<6> kTabMInputTableEntries = join(kCharacterizationType, kTableCounts);
constexpr MenuData item_data::Tab_s_input_table = page(text::kCharacterization, kTabSInputTableEntries);
constexpr MenuData item_data::Tab_m_input_table = page(text::kCharacterization, kTabMInputTableEntries);

// IDs 446 to 451: each set-up tab is its twin's run made writable.
constexpr Run<3> kTabMMeasureRangeEntries = {
    readOnlyEntry(item_id::trans1_secondary_value_1_unit),
    readOnlyEntry(item_id::trans1_scale_in_lower_value),
    readOnlyEntry(item_id::trans1_scale_in_upper_value),
};
// Deriving the writable run from the read-only one leaves a single list to maintain: an entry
// added or moved above appears on both tabs in the same place. The declared sizes of both runs
// have to be raised together. The pairs below work alike.
constexpr Run<3> kTabSMeasureRangeEntries = withoutReadOnly(kTabMMeasureRangeEntries);
constexpr MenuData item_data::Tab_s_trans1_input_meassurerange = page(text::kMeasuringRange, kTabSMeasureRangeEntries);
constexpr MenuData item_data::Tab_m_trans1_input_meassurerange = page(text::kMeasuringRange, kTabMMeasureRangeEntries);

constexpr Run<3> kTabMWorkRangeEntries = {
    readOnlyEntry(item_id::trans1_primary_value_unit),
    readOnlyEntry(item_id::trans1_scale_out_lower_value),
    readOnlyEntry(item_id::trans1_scale_out_upper_value),
};
constexpr Run<3> kTabSWorkRangeEntries = withoutReadOnly(kTabMWorkRangeEntries);
constexpr MenuData item_data::Tab_s_trans1_input_workrange = page(text::kWorkingRange, kTabSWorkRangeEntries);
constexpr MenuData item_data::Tab_m_trans1_input_workrange = page(text::kWorkingRange, kTabMWorkRangeEntries);

constexpr Run<1> kTabMTemperatureEntries = {readOnlyEntry(item_id::trans1_temperature_unit)};
// Even the single entry is derived rather than written again, so a change of variable reaches both
// tabs.
constexpr Run<1> kTabSTemperatureEntries = withoutReadOnly(kTabMTemperatureEntries);
constexpr MenuData item_data::Tab_s_trans1_temperature = page(text::kSensorTemperature, kTabSTemperatureEntries);
constexpr MenuData item_data::Tab_m_trans1_temperature = page(text::kSensorTemperature, kTabMTemperatureEntries);

// ---------------------------------------------------------------- construction and process

// IDs 439 and 440.
constexpr MenuEntry kTabSConstDesignEntries[] = {entry(item_id::Tab_s_trans1_const_design_sensor)};
constexpr MenuEntry kTabMConstDesignEntries[] = {entry(item_id::Tab_m_trans1_const_design_sensor)};
// Both design pages only lead on to their sensor page, where the writable and the read-only
// entries part.
constexpr MenuData item_data::Tab_s_trans1_const_design = page(kDesign, kTabSConstDesignEntries);
constexpr MenuData item_data::Tab_m_trans1_const_design = page(kDesign, kTabMConstDesignEntries);

// IDs 441 and 442.
constexpr Run<3> kTabMDesignSensorEntries = {
    readOnlyEntry(item_id::trans1_sens_fill_fluid),
    readOnlyEntry(item_id::trans1_diaphragm_mat),
    readOnlyEntry(item_id::trans1_sensor_o_ring_mat),
};
// Here withoutReadOnly clears all three marks, since every entry of the source run has one.
constexpr Run<3> kTabSDesignSensorEntries = withoutReadOnly(kTabMDesignSensorEntries);
constexpr MenuData item_data::Tab_s_trans1_const_design_sensor = page(kSensor, kTabSDesignSensorEntries);
constexpr MenuData item_data::Tab_m_trans1_const_design_sensor = page(kSensor, kTabMDesignSensorEntries);

// IDs 443 and 444.
constexpr Run<2> kTabMConstProcEntries = {
    readOnlyEntry(item_id::trans1_proc_conn_type),
    readOnlyEntry(item_id::trans1_proc_conn_mat),
};
constexpr Run<2> kTabSConstProcEntries = withoutReadOnly(kTabMConstProcEntries);
constexpr MenuData item_data::Tab_s_trans1_const_proc = page(kProcessConnection, kTabSConstProcEntries);
constexpr MenuData item_data::Tab_m_trans1_const_proc = page(kProcessConnection, kTabMConstProcEntries);

// ID 445: a page without entries.
constexpr MenuData item_data::Tab_s_trans1_opconds_proc = page(
    "Process Conditions  |de|Prozeßbedingungen  |fr|Conditions du processus  |it|Condizioni di processo  "
    "|es|Condiciones de proceso",
    {});

// ---------------------------------------------------------------- manufacturer-specific parameters

// IDs 571 and 572: the read-only tab shows the calibration run alone. The
// display range follows any characterisation but pressure, the density the
// three level types.
constexpr Run<7> kSpecCalibration = {
    entry(item_id::trans1_scale_in_lower_value),
    entry(item_id::trans1_scale_in_upper_value),
    entry(item_id::std_V0H3),
    entry(item_id::std_V0H4),
    entry(item_id::trans1_bias_press),
    entry(item_id::std_V0H6),
    entry(item_id::trans1_damping),
};
// Entries for the _s_ tab only. The run is flat: an ifThen governs what follows up to its endIf,
// so the two have to be added, moved and removed together. The two conditions stand one after the
// other and are not nested; the density thus depends on the second alone. With trans1_lin_type at
// 0 neither holds; at 1 both the display range and the density are offered; at 2 only the display
// range is.
constexpr Run<22> kSpecFurther = {
    entry(item_id::trans1_max_press_event),
    ifThen([](ItemCall& call) { return call.greater(item_id::trans1_lin_type, 0); }),
    entry(item_id::trans1_displ_lin_beg),
    entry(item_id::trans1_displ_lin_end),
    endIf(),
    ifThen([](ItemCall& call) {
        // The values are tried from left to right and the first match ends the test: for 20 the
        // first comparison fails, the second holds and the third is not made. The run is a
        // compile-time constant, but the answer is not, because the condition asks for
        // trans1_lin_type through the ItemCall it is handed.
        return call.equals(item_id::trans1_lin_type, 240) || call.equals(item_id::trans1_lin_type, 20) ||
               call.equals(item_id::trans1_lin_type, 1);
    }),
    entry(item_id::trans1_density),
    endIf(),
    entry(item_id::std_V3H6),
    entry(item_id::std_V3H8),
    entry(item_id::std_V3H9),
    entry(item_id::std_V5H0),
    entry(item_id::trans1_totalizer_display_select),
    entry(item_id::trans1_totalizer_op_mode),
    entry(item_id::trans1_totalizer_conv_factor),
    entry(item_id::trans1_totalizer_unit),
    entry(item_id::trans1_sensor_trim_off),
    entry(item_id::trans1_sensor_trim_off_value),
    entry(item_id::trans1_biased_pressure),
    matrixMember(position::std_VAH5),
};
// The calibration run goes first, so this tab opens with the same entries as the _m_ tab and then
// continues with the further ones. An entry meant for both tabs belongs in kSpecCalibration, one
// for this tab alone in kSpecFurther.
constexpr Run<29> kTabSSpecEntries = join(kSpecCalibration, kSpecFurther);
constexpr MenuData item_data::Tab_s_spec_trans1_parameter = page(kSpecificParameter, kTabSSpecEntries);
// Takes the shared run as it stands; there is no separate marked run for this pair of tabs, so a
// change to an entry's marking would reach both.
constexpr MenuData item_data::Tab_m_spec_trans1_parameter = page(kSpecificParameter, kSpecCalibration);
