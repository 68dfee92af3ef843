// The alarm hysteresis, the four limits and the output value of the Analog
// Input block. All six show as many decimals as the block's decimal point
// asks for, switching to significant digits for very large values; the
// limits bound one another, the hysteresis defaults to 1/100 of the output
// scale, and the output value is writable in manual mode only.
#include <iterator>

#include "items/common/item_data.h"
#include "items/function_block/function_block.h"

using namespace items;
using namespace items::analog_input;

namespace {

// ---------------------------------------------------------------- display format

// Beyond this magnitude (both bounds excluded) a value is shown with
// significant digits instead of fixed decimals.
constexpr int kFixedDecimalsUpTo = 999999999;

struct DecimalFormats {
    const char* beyond;  // the value lies beyond ±kFixedDecimalsUpTo
    const char* ordinary;
};

// By decimal point 0 to 7; any other setting takes the fallback.
constexpr DecimalFormats kDecimalPointFormats[] = {
    {".1g", ".0f"}, {".2g", ".1f"}, {".3g", ".2f"}, {".4g", ".3f"},
    {".5g", ".4f"}, {".6g", ".5f"}, {".7g", ".6f"}, {".8g", ".7f"},
};
constexpr DecimalFormats kOtherDecimalPointFormats{"8.4g", "7.4f"};

// The format of variable Self: its own value decides the column (the lower
// bound is read only when the upper one does not already hold), one read of
// the decimal point the row.
template <DDLong Self>
const char* decimalPointFormat(ItemCall& call)
{
    const bool beyond = call.greater(Self, kFixedDecimalsUpTo) || call.less(Self, -kFixedDecimalsUpTo);
    const CDDCommonVariant decimalPoint = call.select(item_id::func1_AI_out_decimal_point);
    const DecimalFormats* formats = &kOtherDecimalPointFormats;
    for (int digits = 0; digits < static_cast<int>(std::size(kDecimalPointFormats)); ++digits) {
        if (decimalPoint == CDDCommonVariant(digits)) {
            formats = &kDecimalPointFormats[digits];
            break;
        }
    }
    return beyond ? formats->beyond : formats->ordinary;
}

// ---------------------------------------------------------------- shared values

// The double nearest to 3.4e38, not the largest float.
constexpr double kLimitBound = 3.4e38;

constexpr Action kCheckHysteresisAfterEdit[] = {
    {ActionKind::PostEdit, item_id::method_check_func1_AI_alarm_hys},
};

// A limit: a float in the output unit whose range runs between its neighbours.
constexpr VariableData limit(const char* label, const char* help, double defaultValue,
                             DisplayFormatChoice format, std::span<const RangeLimit> range)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(defaultValue),
        .chooseDisplayFormat = format,
        .limits = range,
        .handling = Handling::ReadWrite,
        .actions = kCheckHysteresisAfterEdit,
    };
}

// 1/100 of the output scale: (upper - lower) / 100, lower read first.
std::optional<CDDCommonVariant> hysteresisDefault(ItemCall& call)
{
    const CDDCommonVariant divisor(100);
    const CDDCommonVariant& lower = call.value(item_id::func1_AI_out_lower_range_value);
    const CDDCommonVariant& upper = call.value(item_id::func1_AI_out_upper_range_value);
    return (upper - lower) / divisor;
}

}  // namespace

// ---------------------------------------------------------------- ALARM_HYS (relative index 19)

// ID 228.
constexpr VariableData item_data::func1_AI_alarm_hys {
    .label = "Limit Hysteresis  |de|Grenzwerthysterese  |fr|Hystérésis des limites  |it|Isteresi dei valori limite  "
             "|es|Histéresis de los límites",
    .help = "Hysteresis expressed in the engineering units of the output value   scale. An alarm occurs when a "
            "value exceeds an upper limit. The alarm's   status remains true until the value drops below the "
            "limit minus the   alarm hysteresis. The directions are reversed for low limit detection.   The "
            "hysteresis is also used for the warnings.  "
            "|de|Hysterese in der physikalischen Einheit der Ausgangsskalierung. Ein Alarm tritt auf, wenn ein Wert "
            "einen oberen Grenzwert überschreitet. Der Alarmzustand bleibt bestehen, bis der Wert unter den "
            "Grenzwert abzüglich der Alarmhysterese fällt. Bei unteren Grenzwerten gilt die umgekehrte Richtung. "
            "Die Hysterese gilt auch für die Warnungen.  "
            "|fr|Hystérésis exprimée dans l'unité physique de l'échelle de la valeur de sortie. Une alarme se "
            "déclenche lorsqu'une valeur dépasse une limite supérieure. L'état d'alarme persiste jusqu'à ce que "
            "la valeur redescende sous la limite moins l'hystérésis d'alarme. Le sens est inversé pour les limites "
            "inférieures. L'hystérésis s'applique aussi aux avertissements.  "
            "|it|Isteresi espressa nell'unità ingegneristica della scala del valore di uscita. Un allarme si "
            "verifica quando un valore supera un limite superiore. Lo stato di allarme permane finché il valore "
            "non scende sotto il limite meno l'isteresi di allarme. Per i limiti inferiori la direzione è "
            "invertita. L'isteresi vale anche per gli avvisi.  "
            "|es|Histéresis expresada en la unidad física de la escala del valor de salida. Se produce una "
            "alarma cuando un valor supera un límite superior. El estado de alarma se mantiene hasta que el valor "
            "desciende por debajo del límite menos la histéresis de alarma. Para los límites inferiores la "
            "dirección se invierte. La histéresis se aplica también a las advertencias.",
    .classBits = kClassParameter,
    .type = DDTypeFloat,
    .computedDefault = hysteresisDefault,
    .chooseDisplayFormat = decimalPointFormat<item_id::func1_AI_alarm_hys>,
    .handling = Handling::ReadWrite,
    .actions = kCheckHysteresisAfterEdit,
};

// ---------------------------------------------------------------- limits (relative indices 21 to 27)

// ID 229: from the upper warning limit up.
constexpr RangeLimit kHiHiRange[] = {minimumFrom(item_id::func1_AI_hi_lim), maximum(doubleValue(kLimitBound))};
constexpr VariableData item_data::func1_AI_hi_hi_lim =
    limit(text::kUpperLimitAlarm,
          "The setting for the upper alarm limit in engineering units  "
          "|de|Einstellung des oberen Alarmgrenzwerts in physikalischen Einheiten  "
          "|fr|Réglage de la limite d'alarme supérieure en unités physiques  "
          "|it|Impostazione del valore limite superiore di allarme in unità ingegneristiche  "
          "|es|Ajuste del valor límite superior de la alarma en unidades físicas",
          kLimitBound, decimalPointFormat<item_id::func1_AI_hi_hi_lim>, kHiHiRange);

// ID 230: between the lower warning and the upper alarm limit, maximum first.
constexpr RangeLimit kHiRange[] = {maximumFrom(item_id::func1_AI_hi_hi_lim), minimumFrom(item_id::func1_AI_lo_lim)};
constexpr VariableData item_data::func1_AI_hi_lim =
    limit(text::kUpperLimitWarning,
          "The setting for the upper warning limit in engineering units  "
          "|de|Einstellung des oberen Warngrenzwerts in physikalischen Einheiten  "
          "|fr|Réglage de la limite d'avertissement supérieure en unités physiques  "
          "|it|Impostazione del valore limite superiore di avviso in unità ingegneristiche  "
          "|es|Ajuste del valor límite superior de advertencia en unidades físicas",
          kLimitBound, decimalPointFormat<item_id::func1_AI_hi_lim>, kHiRange);

// ID 231: between the lower alarm and the upper warning limit, maximum first.
constexpr RangeLimit kLoRange[] = {maximumFrom(item_id::func1_AI_hi_lim), minimumFrom(item_id::func1_AI_lo_lo_lim)};
constexpr VariableData item_data::func1_AI_lo_lim =
    limit(text::kLowerLimitWarning,
          "The setting for the lower warning limit in engineering units  "
          "|de|Einstellung des unteren Warngrenzwerts in physikalischen Einheiten  "
          "|fr|Réglage de la limite d'avertissement inférieure en unités physiques  "
          "|it|Impostazione del valore limite inferiore di avviso in unità ingegneristiche  "
          "|es|Ajuste del valor límite inferior de advertencia en unidades físicas",
          -kLimitBound, decimalPointFormat<item_id::func1_AI_lo_lim>, kLoRange);

// ID 232: up to the lower warning limit.
constexpr RangeLimit kLoLoRange[] = {minimum(doubleValue(-kLimitBound)), maximumFrom(item_id::func1_AI_lo_lim)};
constexpr VariableData item_data::func1_AI_lo_lo_lim =
    limit(text::kLowerLimitAlarm,
          "The setting for the lower alarm limit in engineering units  "
          "|de|Einstellung des unteren Alarmgrenzwerts in physikalischen Einheiten  "
          "|fr|Réglage de la limite d'alarme inférieure en unités physiques  "
          "|it|Impostazione del valore limite inferiore di allarme in unità ingegneristiche  "
          "|es|Ajuste del valor límite inferior de la alarma en unidades físicas",
          -kLimitBound, decimalPointFormat<item_id::func1_AI_lo_lo_lim>, kLoLoRange);

// ---------------------------------------------------------------- OUT (relative index 10)

// ID 251, the block output; its status pair lives beside it.
constexpr VariableData item_data::func1_AI_out_value {
    .label = text::kOutputValue,
    .help = text::kOutputValueHelp,
    .classBits = kClassDynamic | kClassOutput,
    .type = DDTypeFloat,
    .defaultValue = doubleValue(0.0),
    .chooseDisplayFormat = decimalPointFormat<item_id::func1_AI_out_value>,
    .handling = Handling::Conditional,
    .writable = inManualMode,
};
