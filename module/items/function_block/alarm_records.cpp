// The Analog Input block's four limit-alarm records (upper alarm, upper
// warning, lower warning, lower alarm), each split into its five fields:
// unacknowledged, state, time stamp, subcode and value. The device changes
// them; the host only reads them.
#include "items/common/item_data.h"
#include "items/function_block/function_block.h"

using namespace items;

namespace {

// Builds twenty variable descriptions at compile time from four text tables and five field shapes.
// Each AlarmRecordTexts holds only what sets a record apart; unacknowledged(), state(), subcode()
// and value() copy from it into a VariableData and fix type, class and handling themselves, while
// kTimeStamp is one ready description that serves all four records. The definitions at the end
// pair each item_data name with a table. runSequence() takes data of this kind and puts it on the
// host's variable. The two class bits below are common to all five fields.
constexpr std::uint32_t kAlarmClass = kClassDynamic | kClassParameter;

// What differs between the records.
struct AlarmRecordTexts {
    // The only text of this field that a record can change, since unacknowledged() fixes the help
    // as a blank.
    const char* unacknowledgedLabel;
    const char* stateLabel;
    const char* stateHelp;
    // A span refers to its array without copying it, so the array has to be static, as the ones at
    // namespace scope here are.
    std::span<const Enumerator> states;  // 0 inactive, 1 active
    // Only the help varies: the label "Cause" is written once in subcode() for all records.
    const char* subcodeHelp;
    const char* valueLabel;
    const char* valueHelp;
};

// Describes an unsigned field of size 1. In numeric() it gets "%u" for display and edit and a
// scaling factor of 1.0.
constexpr VariableData unacknowledged(const AlarmRecordTexts& record)
{
    // The blank help is not null, so help() does put it, first "" and then " ". A null would make
    // help() return without touching the variable's help.
    return {
        .label = record.unacknowledgedLabel,
        .help = " ",
        .classBits = kAlarmClass,
        .type = DDTypeUnsigned,
        .size = 1,
        .handling = Handling::Read,
    };
}

// Describes the enumerated field, the only one of the five with a default. That default is fixed
// at 0 here and not taken from the record, so value 0 has to remain the inactive entry in every
// states array.
constexpr VariableData state(const AlarmRecordTexts& record)
{
    return {
        .label = record.stateLabel,
        .help = record.stateHelp,
        .classBits = kAlarmClass,
        .type = DDTypeEnumerated,
        .size = 1,
        .defaultValue = intValue(0),
        .maxIndex = 0,
        .enumerators = record.states,
        .handling = Handling::Read,
    };
}

// The same in every record: the type alone fixes the field.
constexpr VariableData kTimeStamp{
    .label = "Time Stamp  |de|Zeitpunkt  |fr|Moment  |it|Data e ora  |es|Fecha y hora",
    .help = "The time of day when a change in limit state was detected that was   unreported.  "
            "|de|Die Uhrzeit, zu der eine noch nicht gemeldete Änderung des Grenzwertzustands erkannt wurde.  "
            "|fr|L'heure à laquelle a été détecté un changement non signalé de l'état de la limite.  "
            "|it|L'ora in cui è stata rilevata una variazione non segnalata dello stato del valore limite.  "
            "|es|La hora en la que se detectó un cambio no notificado del estado del límite.",
    .classBits = kAlarmClass,
    .type = DDTypeTimeStamp,
    .handling = Handling::Read,
};

// Like unacknowledged() an unsigned field shown with "%u", but of size 2, and with a real help
// text taken from the record.
constexpr VariableData subcode(const AlarmRecordTexts& record)
{
    return {
        .label = "Cause  |de|Ursache  |fr|Cause  |it|Causa  |es|Causa",
        .help = record.subcodeHelp,
        .classBits = kAlarmClass,
        .type = DDTypeUnsigned,
        .size = 2,
        .handling = Handling::Read,
    };
}

// Gives no size because type() passes one on only where hasSize() holds, and it does not for
// DDTypeFloat; a size set here would have no effect. numeric() uses "%G" for display and edit.
constexpr VariableData value(const AlarmRecordTexts& record)
{
    return {
        .label = record.valueLabel,
        .help = record.valueHelp,
        .classBits = kAlarmClass,
        .type = DDTypeFloat,
        .handling = Handling::Read,
    };
}

// Alarms and warnings each share their unacknowledged and value labels and
// the inactive state.
constexpr const char* kUnacknowledgedAlarms =
    "Unacknowledged Alarms  |de|Unquittierte Alarme  |fr|Alarme non validée  |it|Allarmi non confermati  "
    "|es|Alarmas ignoradas";
// Serves the upper and the lower warning, so an edit changes two items. The text shows the pattern
// of the labels here: English first without a mark, then each language after its |de|, |fr|, |it|
// or |es|. A new text needs all five parts to match its neighbours.
constexpr const char* kUnacknowledgedWarnings =
    "Unacknowledged Warnings  |de|Unquittierte Warnungen  |fr|Messages non validés  |it|Avvisi non confermati  "
    "|es|Advertencias ignoradas";
// Names neither upper nor lower, which is what lets both alarm records use it; the side is named
// in each record's valueHelp.
constexpr const char* kAlarmOutputValue =
    "Alarm Output Value  |de|Alarm-Ausgangswert  |fr|Valeur de sortie d'alarme  |it|Valore di uscita allarme  "
    "|es|Valor de salida de la alarma";
// The warning counterpart, shared by kUpperWarning and kLowerWarning in the same way.
constexpr const char* kWarningOutputValue =
    "Warning Output Value  |de|Warn-Ausgangswert  |fr|Valeur de sortie d'avertissement  "
    "|it|Valore di uscita avviso  |es|Valor de salida de advertencia";
// Copied as first element into both alarm arrays; its value 0 is the one state() sets as default.
constexpr Enumerator kNoAlarm{0, "No Alarm  |de|Kein Alarm  |fr|Pas d'alarme  |it|Nessun allarme  |es|No alarma"};
// Has the same value 0 as kNoAlarm and differs in text only, so one default in state() fits alarms
// and warnings alike.
constexpr Enumerator kNoWarning{
    0, "No Warning  |de|Keine Warnung  |fr|Pas de message  |it|Nessun avviso  |es|No advertencia"};

// Relative index 30.
constexpr Enumerator kUpperAlarmStates[] = {
    kNoAlarm,
    {1, "Upper Limit Alarm  |de|Oberer Alarmgrenzwert  |fr|Limite d'alarme supérieure  "
        "|it|Valore limite superiore allarme   |es|Valor límite superior de la alarma"},
};
// The designators have to follow the member order of AlarmRecordTexts. A member left out still
// compiles and becomes null: a missing stateLabel, for example, would reach label() as null and
// leave the variable with an empty label.
constexpr AlarmRecordTexts kUpperAlarm{
    .unacknowledgedLabel = kUnacknowledgedAlarms,
    .stateLabel = analog_input::text::kUpperLimitAlarmState,
    .stateHelp = "Status: The status for the upper alarm.  |de|Status: Der Status des oberen Alarms.  "
                 "|fr|Etat : l'état de l'alarme supérieure.  |it|Stato: lo stato dell'allarme superiore.  "
                 "|es|Status: el status de la alarma superior.",
    .states = kUpperAlarmStates,
    .subcodeHelp = "Cause: The cause of the upper alarm.  |de|Ursache: Die Ursache des oberen Alarms.  "
                   "|fr|Cause : la cause de l'alarme supérieure.  |it|Causa: la causa dell'allarme superiore.  "
                   "|es|Causa: la causa de la alarma superior.",
    .valueLabel = kAlarmOutputValue,
    .valueHelp = "Alarm Output Value: The output value at the time of the upper alarm  "
                 "|de|Alarm-Ausgangswert: Der Ausgangswert zum Zeitpunkt des oberen Alarms  "
                 "|fr|Valeur de sortie d'alarme : la valeur de sortie au moment de l'alarme supérieure  "
                 "|it|Valore di uscita allarme: il valore di uscita al momento dell'allarme superiore  "
                 "|es|Valor de salida de la alarma: el valor de salida en el momento de la alarma superior",
};

// Relative index 31.
constexpr Enumerator kUpperWarningStates[] = {
    kNoWarning,
    {1, "Upper Limit Warning  |de|Oberer Warngrenzwert  |fr|Limite d'avertissement supérieure  "
        "|it|Valore limite superiore avviso   |es|Valor límite superior de advertencia"},
};
// Shares no text constant with kUpperAlarm. Passed to state(), it gives an enumeration of 0 "No
// Warning" and 1 "Upper Limit Warning" with 0 as default.
constexpr AlarmRecordTexts kUpperWarning{
    .unacknowledgedLabel = kUnacknowledgedWarnings,
    .stateLabel = analog_input::text::kUpperLimitWarningState,
    .stateHelp = "Status: The status for upper warning.  |de|Status: Der Status der oberen Warnung.  "
                 "|fr|Etat : l'état de l'avertissement supérieur.  |it|Stato: lo stato dell'avviso superiore.  "
                 "|es|Status: el status de la advertencia superior.",
    .states = kUpperWarningStates,
    .subcodeHelp = "Cause: The cause of the upper warning.  |de|Ursache: Die Ursache der oberen Warnung.  "
                   "|fr|Cause : la cause de l'avertissement supérieur.  "
                   "|it|Causa: la causa dell'avviso superiore.  |es|Causa: la causa de la advertencia superior.",
    .valueLabel = kWarningOutputValue,
    .valueHelp = "Warning Output Value: The output value at the time of the upper warning  "
                 "|de|Warn-Ausgangswert: Der Ausgangswert zum Zeitpunkt der oberen Warnung  "
                 "|fr|Valeur de sortie d'avertissement : la valeur de sortie au moment de l'avertissement "
                 "supérieur  "
                 "|it|Valore di uscita avviso: il valore di uscita al momento dell'avviso superiore  "
                 "|es|Valor de salida de advertencia: el valor de salida en el momento de la advertencia superior",
};

// Relative index 32.
constexpr Enumerator kLowerWarningStates[] = {
    kNoWarning,
    {1, "Lower Limit Warning  |de|Unterer Warngrenzwert  |fr|Limite d'avertissement inférieure  "
        "|it|Valore limite inferiore avviso   |es|Valor límite inferior de advertencia"},
};
// Takes the same unacknowledged and value labels as kUpperWarning, so the state label, the state
// list and the three help texts alone tell the two warnings apart.
constexpr AlarmRecordTexts kLowerWarning{
    .unacknowledgedLabel = kUnacknowledgedWarnings,
    .stateLabel = analog_input::text::kLowerLimitWarningState,
    .stateHelp = "Status: The status for lower warning.  |de|Status: Der Status der unteren Warnung.  "
                 "|fr|Etat : l'état de l'avertissement inférieur.  |it|Stato: lo stato dell'avviso inferiore.  "
                 "|es|Status: el status de la advertencia inferior.",
    .states = kLowerWarningStates,
    .subcodeHelp = "Cause: The cause of the lower warning.  |de|Ursache: Die Ursache der unteren Warnung.  "
                   "|fr|Cause : la cause de l'avertissement inférieur.  "
                   "|it|Causa: la causa dell'avviso inferiore.  |es|Causa: la causa de la advertencia inferior.",
    .valueLabel = kWarningOutputValue,
    .valueHelp = "Warning Output Value: The output value at the time of the lower warning  "
                 "|de|Warn-Ausgangswert: Der Ausgangswert zum Zeitpunkt der unteren Warnung  "
                 "|fr|Valeur de sortie d'avertissement : la valeur de sortie au moment de l'avertissement "
                 "inférieur  "
                 "|it|Valore di uscita avviso: il valore di uscita al momento dell'avviso inferiore  "
                 "|es|Valor de salida de advertencia: el valor de salida en el momento de la advertencia inferior",
};

// Relative index 33.
constexpr Enumerator kLowerAlarmStates[] = {
    kNoAlarm,
    {1, "Lower Limit Alarm  |de|Unterer Alarmgrenzwert  |fr|Limite d'alarme inférieure  "
        "|it|Valore limite inferiore allarme   |es|Valor límite inferior de la alarma"},
};
// Takes the same unacknowledged label as kUpperAlarm. Since unacknowledged() reads nothing else
// from a record, it returns equal data for both alarms.
constexpr AlarmRecordTexts kLowerAlarm{
    .unacknowledgedLabel = kUnacknowledgedAlarms,
    .stateLabel = analog_input::text::kLowerLimitAlarmState,
    .stateHelp = "Status: The status for the lower alarm.  |de|Status: Der Status des unteren Alarms.  "
                 "|fr|Etat : l'état de l'alarme inférieure.  |it|Stato: lo stato dell'allarme inferiore.  "
                 "|es|Status: el status de la alarma inferior.",
    .states = kLowerAlarmStates,
    .subcodeHelp = "Cause: The cause of the lower alarm.  |de|Ursache: Die Ursache des unteren Alarms.  "
                   "|fr|Cause : la cause de l'alarme inférieure.  |it|Causa: la causa dell'allarme inferiore.  "
                   "|es|Causa: la causa de la alarma inferior.",
    .valueLabel = kAlarmOutputValue,
    .valueHelp = "Alarm Output Value: The output value at the time of the lower alarm  "
                 "|de|Alarm-Ausgangswert: Der Ausgangswert zum Zeitpunkt des unteren Alarms  "
                 "|fr|Valeur de sortie d'alarme : la valeur de sortie au moment de l'alarme inférieure  "
                 "|it|Valore di uscita allarme: il valore di uscita al momento dell'allarme inferiore  "
                 "|es|Valor de salida de la alarma: el valor de salida en el momento de la alarma inferior",
};

}  // namespace

// ---------------------------------------------------------------- HI_HI_ALM, IDs 264 to 268

constexpr VariableData item_data::func1_AI_hi_hi_alm_unacknowledged = unacknowledged(kUpperAlarm);
// The four calls of a group have to name the same table. With kUpperWarning here, for instance,
// the state would offer "No Warning" while the subcode and value helps still spoke of the upper
// alarm.
constexpr VariableData item_data::func1_AI_hi_hi_alm_state = state(kUpperAlarm);
constexpr VariableData item_data::func1_AI_hi_hi_alm_subcode = subcode(kUpperAlarm);
// Traced through: the label is kAlarmOutputValue, the help is that of the upper alarm, and
// runSequence() gives it a float type with "%G" and read handling.
constexpr VariableData item_data::func1_AI_hi_hi_alm_value = value(kUpperAlarm);

// Needs no table, because the text names no record; an edit of kTimeStamp changes all four items.
// It stands last in the group although it is the record's third field, which does no harm: each
// definition is bound to its declaration by name, not by position.
constexpr VariableData item_data::func1_AI_hi_hi_alm_time_stamp = kTimeStamp;

// ---------------------------------------------------------------- HI_ALM, IDs 269 to 273

constexpr VariableData item_data::func1_AI_hi_alm_unacknowledged = unacknowledged(kUpperWarning);
// The single "hi" is the warning and the double one above the alarm, so this group takes
// kUpperWarning.
constexpr VariableData item_data::func1_AI_hi_alm_state = state(kUpperWarning);
constexpr VariableData item_data::func1_AI_hi_alm_subcode = subcode(kUpperWarning);
constexpr VariableData item_data::func1_AI_hi_alm_value = value(kUpperWarning);

// A copy equal to func1_AI_hi_hi_alm_time_stamp in every member; just the item name differs.
constexpr VariableData item_data::func1_AI_hi_alm_time_stamp = kTimeStamp;

// ---------------------------------------------------------------- LO_ALM, IDs 274 to 278

constexpr VariableData item_data::func1_AI_lo_alm_unacknowledged = unacknowledged(kLowerWarning);
// On the lower side the warning comes before the alarm, the reverse of the upper side, in line
// with relative indices 32 and 33.
constexpr VariableData item_data::func1_AI_lo_alm_state = state(kLowerWarning);
constexpr VariableData item_data::func1_AI_lo_alm_subcode = subcode(kLowerWarning);
// Has the same label as func1_AI_hi_alm_value; only the help says that the value belongs to the
// lower warning.
constexpr VariableData item_data::func1_AI_lo_alm_value = value(kLowerWarning);

constexpr VariableData item_data::func1_AI_lo_alm_time_stamp = kTimeStamp;

// ---------------------------------------------------------------- LO_LO_ALM, IDs 279 to 283

constexpr VariableData item_data::func1_AI_lo_lo_alm_unacknowledged = unacknowledged(kLowerAlarm);
// The double "lo" takes the alarm table again: 0 is "No Alarm", 1 is "Lower Limit Alarm".
constexpr VariableData item_data::func1_AI_lo_lo_alm_state = state(kLowerAlarm);
constexpr VariableData item_data::func1_AI_lo_lo_alm_subcode = subcode(kLowerAlarm);
// Carries the label of func1_AI_hi_hi_alm_value, with a help that names the lower alarm instead.
constexpr VariableData item_data::func1_AI_lo_lo_alm_value = value(kLowerAlarm);

constexpr VariableData item_data::func1_AI_lo_lo_alm_time_stamp = kTimeStamp;
