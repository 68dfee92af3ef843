// The Analog Input block's parameters at relative indices 5 to 8: the target
// mode, the mode record, the alarm summary and the batch information.
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"

using namespace items;

// ---------------------------------------------------------------- modes (relative indices 5 and 6)

// ID 239, TARGET_MODE.
constexpr VariableData item_data::func1_AI_target_mode = paTargetModeVariable(PABlock::Function);

// ID 240, actual mode, set by the block itself.
constexpr VariableData item_data::func1_AI_actual_mode = paActualModeVariable(PABlock::Function);

// ID 241, permitted mode: the same modes, one bit each.
constexpr VariableData item_data::func1_AI_permitted_mode = paPermittedModeVariable(PABlock::Function);

// ID 242, normal mode.
constexpr VariableData item_data::func1_AI_normal_mode = paNormalModeVariable(PABlock::Function);

// ---------------------------------------------------------------- ALARM_SUM (relative index 7)

namespace {

// The four two-byte fields differ only in label and help: the four limit
// bits and the parameter modification, no entry for "no alarm" and no
// default. They set the parameter bit once ahead of their label.
constexpr VariableData alarmSum(const char* label, const char* help)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassDynamic | kClassParameter,
        .type = DDTypeBitEnumerated,
        .size = 2,
        .maxIndex = 0x8000,
        .enumerators = paAlarmSummary(PABlock::Function),
        .handling = Handling::Read,
        .preludeClassBits = kClassParameter,
    };
}

}  // namespace

// IDs 243 to 246.
constexpr VariableData item_data::func1_AI_current_state_alarm_sum =
    alarmSum(pa_text::kCurrentAlarmSumLabel, pa_text::kCurrentAlarmSumHelp);
constexpr VariableData item_data::func1_AI_unacknowledged_state_alarm_sum =
    alarmSum(pa_text::kUnacknowledgedAlarmSumLabel, pa_text::kUnacknowledgedAlarmSumHelp);
constexpr VariableData item_data::func1_AI_unreported_state_alarm_sum =
    alarmSum(pa_text::kUnreportedAlarmSumLabel, pa_text::kUnreportedAlarmSumHelp);
constexpr VariableData item_data::func1_AI_disabled_state_alarm_sum =
    alarmSum(pa_text::kDisabledAlarmSumLabel, pa_text::kDisabledAlarmSumHelp);

// ---------------------------------------------------------------- BATCH (relative index 8)

namespace {

// The four batch fields, 0 by default; the labels have no German part.
constexpr VariableData batchField(const char* label, const char* help, int size)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeUnsigned,
        .size = size,
        .defaultValue = intValue(0),
        .handling = Handling::ReadWrite,
    };
}

}  // namespace

// ID 247.
constexpr VariableData item_data::func1_AI_batch_id = batchField(
    "Batch ID  |fr|ID de lot  |it|ID batch  |es|ID de lote",
    "Identifies a certain batch to allow assignment of equipment-related   information (e.g. faults, alarms "
    "...) to the batch.  "
    "|de|Kennzeichnet eine bestimmte Charge, damit ihr anlagenbezogene Informationen (z. B. Fehler, Alarme "
    "...) zugeordnet werden können.  "
    "|fr|Identifie un lot donné afin de pouvoir lui attribuer des informations relatives à l'installation "
    "(p. ex. défauts, alarmes ...).  "
    "|it|Identifica un determinato lotto per consentire di assegnargli informazioni relative all'impianto "
    "(ad es. errori, allarmi ...).  "
    "|es|Identifica un lote determinado para poder asignarle información relativa a la instalación (p. ej. "
    "fallos, alarmas ...).",
    4);

// ID 248.
constexpr VariableData item_data::func1_AI_batch_unit = batchField(
    "Batch Unit  |fr|Unité de lot  |it|Unità batch  |es|Unidad de lote",
    "Identifies the active Control Recipe Unit Procedure or the related   Unit (e.g. reactor, centrifuge, "
    "drier).  "
    "|de|Kennzeichnet die aktive Teilrezeptprozedur des Steuerrezepts oder die zugehörige Teilanlage (z. B. "
    "Reaktor, Zentrifuge, Trockner).  "
    "|fr|Identifie la procédure d'unité active de la recette de commande ou l'unité associée (p. ex. "
    "réacteur, centrifugeuse, séchoir).  "
    "|it|Identifica la procedura di unità attiva della ricetta di controllo o l'unità associata (ad es. "
    "reattore, centrifuga, essiccatore).  "
    "|es|Identifica el procedimiento de unidad activo de la receta de control o la unidad correspondiente "
    "(p. ej. reactor, centrífuga, secador).",
    2);

// ID 249.
constexpr VariableData item_data::func1_AI_batch_operation = batchField(
    "Batch Operation  |fr|Opération de lot  |it|Operazione batch  |es|Operación de lote",
    "Identifies the active Control Recipe Operation.  "
    "|de|Kennzeichnet die aktive Grundoperation des Steuerrezepts.  "
    "|fr|Identifie l'opération active de la recette de commande.  "
    "|it|Identifica l'operazione attiva della ricetta di controllo.  "
    "|es|Identifica la operación activa de la receta de control.",
    2);

// ID 250.
constexpr VariableData item_data::func1_AI_batch_phase = batchField(
    "Batch Phase  |fr|Phase de lot  |it|Fase batch  |es|Fase de lote",
    "Identifies the active Control Recipe Phase.  "
    "|de|Kennzeichnet die aktive Phase des Steuerrezepts.  "
    "|fr|Identifie la phase active de la recette de commande.  "
    "|it|Identifica la fase attiva della ricetta di controllo.  "
    "|es|Identifica la fase activa de la receta de control.",
    2);
