// The Transducer Block's standard parameters at relative indices 0 to 7: the
// block object record, static revision, tag, strategy, alert key, target
// mode, mode record and alarm summary. Nothing here depends on the host's
// values.
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"

using namespace items;

namespace {

// The target and normal mode: one byte, no default, maximum index 128.
constexpr VariableData mode(const char* label, const char* help, Handling handling)
{
    // Serves trans1_target_mode, which may be written, and trans1_normal_mode, which may only be
    // read. The highest index, 128, still fits the single byte, whose unsigned range ends at 255.
    // No defaultValue is named, so the member keeps the default of its type. trans1_permitted_mode
    // uses the same list from paBlockMode but cannot use this helper: its type is
    // DDTypeBitEnumerated, where one byte can hold several modes at once, for example 128 together
    // with a lower bit, while an enumerated byte holds exactly one code.
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeEnumerated,
        .size = 1,
        .maxIndex = 128,
        .enumerators = paBlockMode(PABlock::Transducer),
        .handling = handling,
    };
}

}  // namespace

// ---------------------------------------------------------------- BLOCK_OBJECT (relative index 0)

// ID 350.
constexpr VariableData item_data::trans1_blk_reserve = paBlockObjectField(pa_text::kReserveLabel, pa_text::kReserveHelp, 1);

// ID 351: "Transducer Block" only.
constexpr VariableData item_data::trans1_blk_object = paBlockObjectVariable(PABlock::Transducer);

// ID 352: "Pressure" only.
constexpr VariableData item_data::trans1_blk_parent_class = paBlockObjectEnumeration(
    pa_text::kParentClassLabel,
    "Parent Class: Defines the transducer block parent class (Pressure,   Temperature, Flow etc.).  "
    "|de|Hauptklasse: Legt die Hauptklasse des Transducer Block fest (Druck, Temperatur, Durchfluß usw.).  "
    "|fr|Catégorie principale : définit la catégorie principale du bloc transducteur (pression, température, "
    "débit, etc.).  "
    "|it|Classe principale: definisce la classe principale del blocco trasduttore (pressione, temperatura, "
    "portata ecc.).  "
    "|es|Clase principal: define la clase principal del bloque transductor (presión, temperatura, caudal, "
    "etc.).",
    1, intValue(1), 0, paParentClass(PABlock::Transducer));

// ID 353: "Pressure Level Flow" by default.
constexpr VariableData item_data::trans1_blk_class = paBlockObjectEnumeration(
    pa_text::kClassLabel,
    "Class: Defines the transducer block class (Differential, Absolute, Gage).  "
    "|de|Klasse: Legt die Klasse des Transducer Block fest (Differenzdruck, Absolutdruck, Überdruck).  "
    "|fr|Catégorie : définit la catégorie du bloc transducteur (pression différentielle, absolue, relative).  "
    "|it|Classe: definisce la classe del blocco trasduttore (pressione differenziale, assoluta, relativa).  "
    "|es|Clase: define la clase del bloque transductor (presión diferencial, absoluta, relativa).",
    1, intValue(4), 0, paBlockClass(PABlock::Transducer));

// ID 354.
constexpr VariableData item_data::trans1_blk_dd_reference =
    paBlockObjectField(pa_text::kDdReferenceLabel, pa_text::kDdReferenceHelp, 4);

// ID 355.
constexpr VariableData item_data::trans1_blk_dd_rev = paBlockObjectField(pa_text::kDdRevisionLabel, pa_text::kDdRevisionHelp, 2);

// ID 356: Compact Class A by default.
constexpr VariableData item_data::trans1_blk_profile =
    paBlockObjectEnumeration(pa_text::kProfileLabel, pa_text::kProfileHelp, 2, intValue(16385), 0, kPAProfileCode);

// ID 357: 3.0 by default.
constexpr VariableData item_data::trans1_blk_profile_rev = kPAProfileRevisionVariable;

// ID 358.
constexpr VariableData item_data::trans1_blk_execution_time =
    paBlockObjectField(pa_text::kExecutionTimeLabel, pa_text::kExecutionTimeHelp, 1);

// ID 359.
constexpr VariableData item_data::trans1_blk_num_parameters =
    paBlockObjectField(pa_text::kNumParametersLabel, pa_text::kNumParametersHelp, 2);

// ID 360.
constexpr VariableData item_data::trans1_blk_index_view_1 =
    paBlockObjectField(pa_text::kIndexView1Label, pa_text::kIndexView1Help, 2);

// ID 361.
constexpr VariableData item_data::trans1_blk_num_view_lists =
    paBlockObjectField(pa_text::kNumViewListsLabel, pa_text::kNumViewListsHelp, 1);

// ---------------------------------------------------------------- relative indices 1 to 5

// ID 362.
constexpr VariableData item_data::trans1_st_rev = kPAStRevVariable;

// ID 363.
constexpr VariableData item_data::trans1_tag_desc = kPATagDescVariable;

// ID 364.
constexpr VariableData item_data::trans1_strategy = paStrategyVariable({});

// ID 365.
constexpr VariableData item_data::trans1_alert_key = paAlertKeyVariable({});

// ID 366.
constexpr VariableData item_data::trans1_target_mode =
    mode(pa_text::kTargetModeLabel, pa_text::kTargetModeHelp, Handling::ReadWrite);

// ---------------------------------------------------------------- MODE_BLK (relative index 6)

// ID 367, set by the block itself.
constexpr VariableData item_data::trans1_actual_mode = paActualModeVariable(PABlock::Transducer);

// ID 368: the allowed modes, one bit each.
constexpr VariableData item_data::trans1_permitted_mode {
    .label = pa_text::kPermittedModeLabel,
    .help = pa_text::kPermittedModeHelp,
    .classBits = kClassParameter,
    .type = DDTypeBitEnumerated,
    .size = 1,
    .maxIndex = 128,
    .enumerators = paBlockMode(PABlock::Transducer),
    .handling = Handling::Read,
};

// ID 369.
constexpr VariableData item_data::trans1_normal_mode = mode(pa_text::kNormalModeLabel, pa_text::kNormalModeHelp, Handling::Read);

// ---------------------------------------------------------------- ALARM_SUM (relative index 7)

// IDs 370 to 373.
constexpr VariableData item_data::trans1_current_state_alarm_sum =
    paAlarmSumVariable(PABlock::Transducer, pa_text::kCurrentAlarmSumLabel, pa_text::kCurrentAlarmSumHelp);
// ID 371, the second of four fields that share relative index 7. All four calls pass
// PABlock::Transducer, so whatever depends on the block is the same for them, and they differ in
// label and help alone. These two are separate arguments and have to be picked as a pair; a help
// text taken from a neighbouring field would leave the operator with the wrong explanation under a
// correct label.
constexpr VariableData item_data::trans1_unacknowledged_state_alarm_sum =
    paAlarmSumVariable(PABlock::Transducer, pa_text::kUnacknowledgedAlarmSumLabel,
                       pa_text::kUnacknowledgedAlarmSumHelp);
// ID 372. The four fields are separate items and not views of one variable: each has its own ID
// and its own description, so a change to one definition leaves the other three as they are. A
// change inside paAlarmSumVariable, on the other hand, reaches all four.
constexpr VariableData item_data::trans1_unreported_state_alarm_sum =
    paAlarmSumVariable(PABlock::Transducer, pa_text::kUnreportedAlarmSumLabel, pa_text::kUnreportedAlarmSumHelp);
// ID 373 closes the standard parameters. The IDs run without a gap: 350 to 361 for the twelve
// fields of the block object, 362 to 366 for the five single parameters, 367 to 369 for the mode
// record and 370 to 373 for the alarm summary. The next one, 374, is the raw pressure value at
// relative index 8, so an item added here has no free ID between its neighbours.
constexpr VariableData item_data::trans1_disabled_state_alarm_sum =
    paAlarmSumVariable(PABlock::Transducer, pa_text::kDisabledAlarmSumLabel, pa_text::kDisabledAlarmSumHelp);
