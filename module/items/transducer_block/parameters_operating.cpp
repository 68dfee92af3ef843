// The maker's own operating parameters of the Transducer Block, labelled with
// their position in the local operating matrix: range and bias setting, zero
// correction, damping, the display range and density of the level
// characteristics, the entry of the level table, the totalizer and the
// sensor data. Write rights that follow other variables are read at each
// request; two local variables carry values between device procedures.
#include "items/common/item_data.h"
#include "items/common/matrix.h"
#include "items/common/matrix_labels.h"
#include "items/common/pa_tables.h"
#include "items/transducer_block/parameters_tables.h"
#include "items/transducer_block/service_access.h"

using namespace items;
using namespace items::transducer;
using matrix::matrixLabel;

namespace {

// A float of the maker's: a matrix label, the empty help.
constexpr VariableData makerFloat(const char* label, double defaultValue, Handling handling)
{
    return {
        .label = label,
        .help = "",
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(defaultValue),
        .handling = handling,
    };
}

// A range value shown with a fixed number of decimals; it is edited as "%G".
constexpr VariableData rangeValue(const char* label, double defaultValue, const char* displayFormat)
{
    VariableData data = makerFloat(label, defaultValue, Handling::ReadWrite);
    data.displayFormat = displayFormat;
    return data;
}

// A float whose write right follows another variable.
constexpr VariableData conditionalFloat(const char* label, std::uint32_t classBits, double defaultValue,
                                        const char* unit, Condition writable, std::span<const Action> actions)
{
    return {
        .label = label,
        .help = "",
        .classBits = classBits,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(defaultValue),
        .unit = unit,
        .handling = Handling::Conditional,
        .writable = writable,
        .actions = actions,
    };
}

constexpr VariableData makerUnsigned(const char* label, std::uint32_t classBits, int size, Handling handling,
                                     Condition writable = nullptr)
{
    return {
        .label = label,
        .help = "",
        .classBits = classBits,
        .type = DDTypeUnsigned,
        .size = size,
        .defaultValue = intValue(0),
        .handling = handling,
        .writable = writable,
    };
}

constexpr VariableData makerEnumeration(const char* label, std::uint32_t classBits, int defaultValue,
                                        std::span<const Enumerator> enumerators)
{
    return {
        .label = label,
        .help = "",
        .classBits = classBits,
        .type = DDTypeEnumerated,
        .size = 1,
        .defaultValue = intValue(defaultValue),
        .maxIndex = 0,
        .enumerators = enumerators,
        .handling = Handling::ReadWrite,
    };
}

// A value the procedures keep in the module: class before label, no help,
// no handling.
constexpr VariableData localValue(const char* label)
{
    return {
        .label = label,
        .classBits = kClassLocal,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(0.0),
        .classBeforeLabel = true,
    };
}

// Writing the value makes the device take the pressure present.
constexpr Enumerator kConfirm[] = {{1, "Confirm  |de|Bestätigen"}};

// The display range follows every characterisation but "Pressure".
bool characterised(ItemCall& call) { return call.greater(item_id::trans1_lin_type, kLinTypePressure); }

// The density matters to the level characteristics alone.
bool levelCharacteristic(ItemCall& call)
{
    return call.equals(item_id::trans1_lin_type, kLinTypeLevelLinear) ||
           call.equals(item_id::trans1_lin_type, kLinTypeLevelCylindricLying) ||
           call.equals(item_id::trans1_lin_type, kLinTypeLevelUserDefined);
}

// Both coordinates are entered by hand; semi-automatically the level is measured.
bool levelEnteredByHand(ItemCall& call) { return call.equals(item_id::trans1_lin_tab_edit_mode, kEditModeManual); }

bool volumeEnteredByHand(ItemCall& call)
{
    return call.equals(item_id::trans1_lin_tab_edit_mode, kEditModeManual) ||
           call.equals(item_id::trans1_lin_tab_edit_mode, kEditModeSemiAutomatic);
}

// The sensor data are open to the service only; a build without a service
// access code keeps them closed.
bool serviceAccess(ItemCall& call)
{
    const std::optional<int> code = serviceAccessCode();
    return code.has_value() && call.equals(item_id::sensor_abgleich_code, *code);
}

}  // namespace

// ---------------------------------------------------------------- range and bias (indices 59 to 65)

// ID 541, at the index of the lower input scale.
constexpr VariableData item_data::trans1_meas_begin = rangeValue(matrix_position_label::std_V0H1, 0.0, ".2f");

// ID 543, at the index of the upper input scale.
constexpr VariableData item_data::trans1_meas_end = rangeValue(matrix_position_label::std_V0H2, 1.0, ".2f");

// ID 544.
constexpr VariableData item_data::trans1_auto_meas_begin =
    makerEnumeration(matrix_position_label::std_V0H3, kClassParameter, 1, kConfirm);

// ID 545.
constexpr VariableData item_data::trans1_auto_meas_end =
    makerEnumeration(matrix_position_label::std_V0H4, kClassParameter, 1, kConfirm);

// ID 546.
constexpr VariableData item_data::trans1_bias_press =
    rangeValue(matrixLabel<"V0H5", "Set Bias Pressure", "Setze Bias Druck">, 0.0, ".1f");

// ID 547.
constexpr VariableData item_data::trans1_auto_bias_press =
    makerEnumeration(matrix_position_label::std_V0H6, kClassParameter, 1, kConfirm);

// ID 548, in seconds.
constexpr VariableData item_data::trans1_damping = [] {
    VariableData data = makerFloat(matrixLabel<"V0H7", "Set Output Damping", "Dämpfung Ausgang">, 0.0,
                                   Handling::ReadWrite);
    data.unit = "s";
    return data;
}();

// ID 549.
constexpr VariableData item_data::trans1_max_press_event =
    makerUnsigned(matrix_position_label::std_V2H5, kClassParameter, 1,
                  Handling::ReadWrite);

// ---------------------------------------------------------------- level characteristics (indices 67 to 72)

// IDs 551 and 553: the display range, copied into the output scale after an edit.
constexpr Action kCopyToLowerOutputScale[] = {
    {ActionKind::PostEdit, item_id::meth_assign_trans1_displ_lin_beg_to_trans1_scale_out_lower_value},
};
constexpr Action kCopyToUpperOutputScale[] = {
    {ActionKind::PostEdit, item_id::meth_assign_trans1_displ_lin_end_to_trans1_scale_out_upper_value},
};

constexpr VariableData item_data::trans1_displ_lin_beg = conditionalFloat(
    matrixLabel<"V3H1", "Start Point", "Meßanfang">, kClassParameter, 0.0, nullptr, characterised,
    kCopyToLowerOutputScale);

constexpr VariableData item_data::trans1_displ_lin_end = conditionalFloat(
    matrixLabel<"V3H2", "Full Scale", "Meßende">, kClassParameter, 100.0, nullptr, characterised,
    kCopyToUpperOutputScale);

// ID 554.
constexpr VariableData item_data::trans1_density = conditionalFloat(
    matrixLabel<"V3H4", "Density Factor", "Dichtefaktor">, kClassParameter, 1.0, nullptr, levelCharacteristic, {});

// ID 555: how the level table is entered.
constexpr VariableData item_data::trans1_lin_tab_edit_mode =
    makerEnumeration(matrix_position_label::std_V3H6, kClassDynamic | kClassParameter,
                     kEditModeActivate, kLevelTableEditModes);

// IDs 556 and 557: the point selected by trans1_tab_entry.
constexpr VariableData item_data::trans1_lin_table_x =
    conditionalFloat(matrix_position_label::std_V3H8, kClassDynamic | kClassParameter, 0.0,
                     "%", levelEnteredByHand, {});

constexpr VariableData item_data::trans1_lin_table_y = conditionalFloat(
    matrix_position_label::std_V3H9, kClassParameter, 0.0, "%", volumeEnteredByHand, {});

// ---------------------------------------------------------------- totalizer (indices 73 to 76)

// IDs 558 to 560: the counter with its status.
constexpr VariableData item_data::trans1_totalizer_value = processValue(matrix_position_label::std_V5H0, "");

constexpr VariableData item_data::trans1_totalizer_value_status_quality = kPAStatusQualityVariable;

constexpr VariableData item_data::trans1_totalizer_value_status_limit = kPAStatusLimitVariable;

// ID 561.
constexpr Enumerator kTotalizerDisplays[] = {
    {0, "Flow  |de|Durchfluß"},
    {1, "Counter  |de|Zähler"},
};

constexpr VariableData item_data::trans1_totalizer_display_select = makerEnumeration(
    matrixLabel<"V5H1", "Display Selector", "Anzeigeauswahl">, kClassParameter, 0, kTotalizerDisplays);

// ID 562: what a negative flow does to the counter.
constexpr Enumerator kTotalizerModes[] = {
    {0, "Totalizer: Off  |de|Zähler: Aus"},
    {1, "neg. flow: Stop  |de|neg. Durchfluß: Stop"},
    {2, "neg. flow: Decr.  |de|neg. Durchfluß: Abwärts"},
    {3, "neg. flow: Incr.  |de|neg. Durchfluß: Aufwärts"},
};

constexpr VariableData item_data::trans1_totalizer_op_mode = makerEnumeration(
    matrixLabel<"V5H2", "Totalizer Operation Mode", "Betriebsart Zähler">, kClassParameter, 0, kTotalizerModes);

// ID 563.
constexpr VariableData item_data::trans1_totalizer_conv_factor =
    makerFloat(matrixLabel<"V5H3", "Conversation Factor", "Umrechnungsfaktor">, 1.0, Handling::ReadWrite);

// ---------------------------------------------------------------- zero correction (indices 78 to 80)

// ID 565.
constexpr VariableData item_data::trans1_sensor_trim_off =
    makerFloat(matrix_position_label::std_V9H5, 0.0, Handling::ReadWrite);

// ID 566.
constexpr VariableData item_data::trans1_sensor_trim_off_value =
    makerFloat(matrixLabel<"V9H6", "Zero Correction Value", "Wert Nullpunkt-Korrektur">, 0.0, Handling::Read);

// ID 569.
constexpr VariableData item_data::trans1_biased_pressure =
    makerFloat(matrixLabel<"V9H8", "Biased Pressure", "Druck nach Biaskorrektur">, 0.0, Handling::Read);

// ---------------------------------------------------------------- sensor data (indices 66, 67 and 81)

// ID 567.
constexpr VariableData item_data::trans1_sensor_tab_index =
    makerUnsigned(matrixLabel<"V2H7", "Sensor Tab Index", "Sensor Daten Index">, kClassParameter, 1,
                  Handling::ReadWrite);

// ID 568: writable while the security locking holds the service access code.
constexpr VariableData item_data::trans1_sensor_tab_value =
    makerUnsigned(matrixLabel<"V2H8", "Sensor Tab Value", "Sensor Daten Wert">, kClassDynamic | kClassParameter, 2,
                  Handling::Conditional, serviceAccess);

// ---------------------------------------------------------------- procedure values

// ID 534: the span between the range values.
constexpr VariableData item_data::span = localValue("SPAN");

// ID 535: the bias pressure before the last change.
constexpr VariableData item_data::trans1_bias_press_last = localValue("Last Bias");
