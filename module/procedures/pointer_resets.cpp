// Resets of the Transducer Block's min/max (drag) pointers: the user picks
// the maximum, the minimum or both, confirms, and the chosen pointers' write
// commands are sent.
#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"
#include "procedures/texts.h"

using procedures::Local;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

// Each language part lists its entries in the order of Mode, because the selection comes back as
// an index: 0 is the maximum, 1 the minimum, 2 both. Reordering one part alone would reset the
// wrong pointer for users of that language.
constexpr const char* kModeOptions =
    "Max (R);Min (R);Max (R) & Min (R)   |de|Max (R);Min (R);Max (R) & Min (R)   |fr|Max (R);Min (R);Max (R) & Min "
    "(R)   |it|Max (R);Min (R);Max (R) & Min (R)  |es|Max (R);Min (R);Max (R) & Min (R)";
constexpr const char* kModePrompt =
    "Select to reset   |de|Wähle Rücksetzen   |fr|Choisir remettre à zéro   |it|Seleziona   |es|Seleccionar reset";
constexpr const char* kConfirmPrompt =
    "Reset ?  |de|Rücksetzen?   |fr|Remettre à zéro?   |it|Reset ?  |es|¿Resetear?";
constexpr const char* kMaximumResetText =
    "Pointer max (R) is reset   |de|Schleppzeiger max (R) ist rückgesetzt   |fr|L'aiguille entrainée maximale (R) est "
    "mise à zéro   |it|L'indicatore massimo (R) è stato portato sullo zero  |es|Indicador de máx (R) reseteado";
constexpr const char* kMinimumResetText =
    "Pointer min (R) is reset   |de|Schleppzeiger min (R) ist rückgesetzt   |fr|L'aiguille entrainée minimale (R) est "
    "mise à zéro   |it|L'indicatore minimo (R) è stato portato sullo zero  |es|Indicador de mín. (R) reseteado";
constexpr const char* kBothResetText =
    "Pointers max (R) & min (R) are reset   |de|Schleppzeiger max (R) & min (R) sind rückgesetzt   |fr|L'aiguille "
    "entrainée max (R) et min (R) sont mises à zéro   |it|L'indicatore massimo (R) e minimo (R) sono stati portati "
    "sullo zero  |es|Indicador max (R) y mín (R) reseteados";

// Selection indices.
enum Mode { kMaximum = 0, kMinimum = 1, kBoth = 2 };
// Compared as an index too, so these values must follow the entry order of
// procedures::kNoYesChoice.
enum Confirmation { kNo = 0, kYes = 1 };

// A status from this value on means the settings may be incomplete.
constexpr int kStatusIncomplete = 3000;

// The pair of write commands one method sends.
struct PointerCommands {
    // The callers fill this struct by position and both fields have the same type, so a swapped
    // pair compiles and resets the opposite pointer to the one the message names.
    DDLong maximum;
    DDLong minimum;
};

// Both dialogs come before the first command, so a run that ends in either one has sent nothing to
// the device. The commands go out through send, and tell turns its answer into the closing
// message.
void resetPointers(MethodRun& run, const PointerCommands& commands)
{
    // No statement assigns status; it stays below the abort threshold.
    int status = 0;
    int choice_mode = 0;
    int choise_reset = 0;
    // Local keeps only addresses, so each dialog shows the values of that moment: the mode prompt
    // shows choice_mode as 0, the confirmation shows the index just picked, for instance 2 for
    // both. The variables have to outlive the dialogs below.
    run.setLocals({Local("status", status), Local("choice_mode", choice_mode), Local("choise_reset", choise_reset)});

    // Whether the pointer was reset.
    const auto send = [&](DDLong command) {
        // False comes back only when the command failed and the host asked to go on; otherwise a
        // failure throws here and the closing message is not reached.
        const bool sent = run.writeCommand(command);
        if (status >= kStatusIncomplete) {
            run.acknowledge(procedures::kProcessAbortedText);
            run.checkpoint();
            run.checkpoint();
            run.abortMethod();
        }
        return sent;
    };
    // A message of a reset that did not come is replaced by the closing words
    // of an incomplete procedure.
    const auto tell = [&](bool reset, const char* text) {
        run.acknowledge(reset ? text : procedures::kNotCompletedText);
    };

    choice_mode = run.selectFromList(kModePrompt, nullptr, kModeOptions);
    choise_reset = run.selectFromList(kConfirmPrompt, nullptr, procedures::kNoYesChoice);
    // Declining is a normal end: no command is sent, and the run reaches the last checkpoint
    // without abortMethod, so its outcome is not marked as aborted.
    if (choise_reset == kNo) {
        run.acknowledge(procedures::kProcessAbortedText);
    } else if (choise_reset == kYes) {
        switch (choice_mode) {
        case kMaximum:
            tell(send(commands.maximum), kMaximumResetText);
            break;
        case kMinimum:
            tell(send(commands.minimum), kMinimumResetText);
            break;
        case kBoth: {
            // Both answers are stored before they are combined, so the minimum is still sent after
            // a failed maximum that the host let pass. Calling send inside the && would skip the
            // second command. One false answer is enough for the closing words of an incomplete
            // procedure.
            const bool maximum = send(commands.maximum);
            const bool minimum = send(commands.minimum);
            tell(maximum && minimum, kBothResetText);
            break;
        }
        // An index outside 0 to 2 sends nothing and shows no message.
        default:
            break;
        }
    }
    run.checkpoint();
}

}  // namespace

// ---------------------------------------------------------------- ID 452

constexpr MethodData item_data::reset_pressure_pointer {.label = procedures::kResetText, .help = ""};

// host is no parameter here, so the calculation object's own host is passed on;
// run_reset_pressure_pointer takes it as an argument instead.
int CAttributeCalculation::exec_reset_pressure_pointer(int context, CDDObject* method, int hostArgument,
                                                       bool continueOnError)
{
    return run_reset_pressure_pointer(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_reset_pressure_pointer(int context, CDDObject* method, int hostArgument,
                                                      bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        resetPointers(run, {item_id::write_trans1_max_sensor_value, item_id::write_trans1_min_sensor_value});
    });
}

// ---------------------------------------------------------------- ID 453

constexpr MethodData item_data::reset_temperatur_pointer {
    .label = procedures::kResetText,
    .help = "Resets the sensor temperature min/max pointer   |de|Rücksetzen des Schleppzeigers für die "
            "Sensortemperatur.   |fr|Initialiser l'aiguille entrainée pour la température du capteur.   |it|Effettua "
            "il reset dell'indicatore della temperatura del sensore  |es|Resetear el indicador de mín/max del sensor "
            "de temperatura.",
};

int CAttributeCalculation::exec_reset_temperatur_pointer(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError)
{
    return run_reset_temperatur_pointer(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_reset_temperatur_pointer(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        resetPointers(run, {item_id::write_trans1_max_temperature, item_id::write_trans1_min_temperature});
    });
}
