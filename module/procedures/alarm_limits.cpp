// The Analog Input block's alarm hysteresis check, the status-limit reset
// for Good qualities, and the preset of the widest alarm limits.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "procedures/float_results.h"
#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"
#include "procedures/texts.h"

using procedures::Local;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

// Share of the alarm span that a corrected hysteresis takes.
constexpr double kHysteresisShare = 0.05;

// The widest limits the device takes.
constexpr float kHighestLimit = 3.4e38f;
constexpr float kLowestLimit = -3.4e38f;

// PAStatusQuality Good codes, PAStatusLimit OK, PABlockMode MAN.
constexpr int kQualityGood = 32;
constexpr int kQualityGoodAlternative = 48;
constexpr int kLimitOk = 0;
constexpr int kModeManual = 16;

bool isGood(int quality)
{
    return quality == kQualityGood || quality == kQualityGoodAlternative;
}

constexpr const char* kHysteresisInvalidText =
    "The error signal hysteresis is invalid and will be set to 5 percent of the alarm limit value.  |de|Alarm-Hysterese "
    "ist ungültig und wird auf 5 Prozent der Alarmgrenzwerte eingestellt!  |fr|L'hystérésis du signal d'alarme n'est "
    "pas valide et sera réglée à 5 % de la valeur limite d'alarme.  |it|L'isteresi per l'elaborazione dell'allarme "
    "non è valida e viene, pertanto impostata al 5 % dei valori limite.  |es|La histéresis de la alarma no es "
    "válida, por lo que se ajustará al 5% de los límites de la alarma.";
// The same when the host refused the corrected hysteresis and the run went on.
constexpr const char* kHysteresisNotSetText =
    "The error signal hysteresis is invalid and could not be set to 5 percent of the alarm limit value.  "
    "|de|Alarm-Hysterese ist ungültig und konnte nicht auf 5 Prozent der Alarmgrenzwerte eingestellt werden!  "
    "|fr|L'hystérésis du signal d'alarme n'est pas valide et n'a pas pu être réglée à 5 % de la valeur limite "
    "d'alarme.  |it|L'isteresi per l'elaborazione dell'allarme non è valida e non è stato possibile impostarla al "
    "5 % dei valori limite.  |es|La histéresis de la alarma no es válida y no se ha podido ajustar al 5% de los "
    "límites de la alarma.";

}  // namespace

// ---------------------------------------------------------------- ID 227

// After an alarm value was edited: a hysteresis outside [0, span) between
// HI_HI_LIM and LO_LO_LIM becomes 5 percent of that span, and the user is told.
// The span is worked out in double: limits far apart exceed a float, and 5
// percent of their span still fits. The float local fDiff shows it to the
// host (infinite when it exceeds a float). A refused hysteresis is a failed
// step; when the run goes on, the message says it was not set.
constexpr MethodData item_data::method_check_func1_AI_alarm_hys {.classBit = DDMethodClassBit2};

int CAttributeCalculation::exec_method_check_func1_AI_alarm_hys(int context, CDDObject* method, int hostArgument,
                                                                bool continueOnError)
{
    return run_method_check_func1_AI_alarm_hys(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_check_func1_AI_alarm_hys(int context, CDDObject* method, int hostArgument,
                                                               bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        float hi_hi_lim = 0.0f;
        float lo_lo_lim = 0.0f;
        float hyst = 0.0f;
        float hyst_new = 0.0f;
        float fDiff = 0.0f;
        DDLong var_id[2] = {};
        run.setLocals({Local("hi_hi_lim", hi_hi_lim), Local("lo_lo_lim", lo_lo_lim), Local("hyst", hyst),
                       Local("hyst_new", hyst_new), Local("fDiff", fDiff), Local("var_id", var_id)});

        hi_hi_lim = static_cast<float>(run.getFloatValue(item_id::func1_AI_hi_hi_lim));
        lo_lo_lim = static_cast<float>(run.getFloatValue(item_id::func1_AI_lo_lo_lim));
        double span = procedures::keptAsFloat(static_cast<double>(hi_hi_lim) - static_cast<double>(lo_lo_lim));
        hyst = static_cast<float>(run.getFloatValue(item_id::func1_AI_alarm_hys));
        if (span < 0) span = -span;
        fDiff = procedures::floatLocal(span);
        if (!(hyst < 0) && hyst < span) return;

        // Only limits that are themselves infinite or NaN leave no finite share.
        hyst_new = procedures::checkedFloat(run, span * kHysteresisShare);
        const bool set = run.putFloatValueChecked(item_id::func1_AI_alarm_hys, hyst_new);
        var_id[0] = run.getItemId(item_id::func1_AI_alarm_hys);
        var_id[1] = run.getItemId(item_id::func1_AI_out_unit);
        run.acknowledge(set ? kHysteresisInvalidText : kHysteresisNotSetText);
    });
}

// ---------------------------------------------------------------- ID 337

// A Good quality allows only the limits OK and constant; the limit goes back
// to OK, for the output status only in manual mode.
constexpr MethodData item_data::method_set_status_limit_1 {.classBit = DDMethodClassBit2};

int CAttributeCalculation::exec_method_set_status_limit_1(int context, CDDObject* method, int hostArgument,
                                                          bool continueOnError)
{
    return run_method_set_status_limit_1(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_set_status_limit_1(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        int quality = run.getIntValue(item_id::func1_AI_simulate_status_quality);
        if (isGood(quality)) run.putIntValue(item_id::func1_AI_simulate_status_limit, kLimitOk);

        const int mode = run.getIntValue(item_id::func1_AI_target_mode);
        quality = run.getIntValue(item_id::func1_AI_out_status_quality);
        if (mode == kModeManual && isGood(quality)) run.putIntValue(item_id::func1_AI_out_status_limit, kLimitOk);
    });
}

// ---------------------------------------------------------------- ID 894

// Sends the widest HI_HI and LO_LO limits; the host's data set keeps its own.
constexpr MethodData item_data::method_preset_alarm {.classBit = DDMethodClassBit2};

namespace {

// Told when the host keeps the preset in place of the user's limit after the
// preset was sent (procedures::kNotSentNorSetBackText when it was not);
// {parameter} is the limit's name, {value} the user's limit.
constexpr std::string_view kNotSetBackText =
    "{parameter} could not be set back to {value} after the preset was sent. Please enter {value} again.  "
    "|de|{parameter} konnte nach dem Senden der Vorgabe nicht auf {value} zurückgesetzt werden. Bitte geben Sie "
    "{value} erneut ein.  |fr|{parameter} n'a pas pu être remis à {value} après l'envoi de la présélection. Veuillez "
    "saisir {value} à nouveau.  |it|Non è stato possibile reimpostare {parameter} a {value} dopo l'invio della "
    "preimpostazione. Immettere di nuovo {value}.  |es|No se ha podido restablecer {parameter} a {value} tras "
    "enviar el preajuste. Introduzca de nuevo {value}.";

// A limit in its shortest exact form, whatever the locale.
std::string shownLimit(float limit)
{
    char number[32] = {};
    return std::string(number, std::to_chars(number, number + sizeof number, limit).ptr);
}

// Sends `widest` through the host's limit, then puts the user's limit back
// whether or not the write went through, so that no later transfer sends the
// preset; a failed write then ends the run unless the host asked to go on. A
// refused put-back leaves the preset in the host in place of another limit of
// the user's: the user is told which value to enter again, and the run ends
// whatever the host asked; the text says whether the preset was sent. A
// refused preset is not sent: the device would receive the user's limit. A
// limit the host could not give could not be put back: the preset is neither
// put nor sent, the user is told, and the run ends whatever the host asked.
void presetLimit(MethodRun& run, DDLong limit, std::string_view limitName, float widest, DDLong write)
{
    const std::optional<double> given = run.getFloatValueIfGiven(limit);
    if (!given) run.endTold(procedures::kNotSentNorHeldReadText, limitName, shownLimit(widest));
    const float saved = static_cast<float>(*given);
    if (!run.putFloatValueChecked(limit, widest)) return;
    run.context().writeCommand(run.name(write));
    const bool sent = !run.context().hasFailed();
    if (!run.putFloatValue(limit, saved) && saved != widest)
        run.endTold(sent ? kNotSetBackText : procedures::kNotSentNorSetBackText, limitName, shownLimit(saved));
    run.check(sent);
}

}  // namespace

int CAttributeCalculation::exec_method_preset_alarm(int context, CDDObject* method, int hostArgument,
                                                    bool continueOnError)
{
    return run_method_preset_alarm(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_preset_alarm(int context, CDDObject* method, int hostArgument,
                                                   bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        presetLimit(run, item_id::func1_AI_hi_hi_lim, "HI_HI_LIM", kHighestLimit, item_id::write_func1_AI_hi_hi_lim);
        presetLimit(run, item_id::func1_AI_lo_lo_lim, "LO_LO_LIM", kLowestLimit, item_id::write_func1_AI_lo_lo_lim);
        run.checkpoint();
    });
}
