// Calibration against an applied reference pressure: the whole dialogue, its
// level-empty and level-full steps on their own, the bias pressure and unit
// take-overs, and the abort method the transducer dialogues register.
#include "items/transducer_block/characterisation_types.h"
#include "procedures/calibration_steps.h"
#include "procedures/method_sequence.h"
#include "procedures/texts.h"

using items::transducer::kLinTypePressure;
using procedures::Local;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

// FACTORY_RESET code the calibration may start with.
constexpr DDLong kCalibrationReset = 2380;

// The 2380 in this text repeats kCalibrationReset, so a change of one needs the other.
constexpr const char* kResetPrompt =
    "Reset Device - 2380(V2H9)?  |de|Zum Durchführen des Abgleichs mit Referenzdruck\n  muß das Gerät an einem "
    "füllbaren Behälter montiert sein.\n\n  Rücksetzen des Geräts - 2380 (V2H9)?";
constexpr const char* kOperationModePrompt =
    "Choice Operation Mode (V3H0)!  |de|Wählen Sie die Betriebsart/Kennlinientyp (V3H0)!";
constexpr const char* kUnitPrompt =
    "Choice Unit after Linearization (V3H3)!  |de|Wählen Sie die Einheit nach der Linearisierung (V3H3)!";
constexpr const char* kSuccessText =
    "Reference pressure calibration was successfully processed!  |de|Der Abgleich mit Referenzdruck wurde erfolgreich "
    "ausgeführt!";
constexpr const char* kBiasText =
    "Apply the bias pressure!  |de|Übernehmen Sie den am Gerät anliegenden Druck als Bias Druck, \nindem Sie 'OK' "
    "drücken!";
constexpr const char* kUnitText = "Apply the unit!  |de|Übernehmen Sie die Einheit, \nindem Sie 'OK' drücken!";

// One calibration point: the device takes over the applied pressure, then the
// user enters the level it stands for.
struct LevelPoint {
    // message and takeOver go to confirmedWrite; entryPrompt, level and levelWrite go to
    // enteredWrite. In entryPrompt, %{0} stands for the first ID of the list handed over with it,
    // so var_id[0] must be filled before the prompt is shown.
    const char* message;
    DDLong takeOver;
    const char* entryPrompt;
    DDLong level;
    DDLong levelWrite;
};

// Initialised by position. takeOver, level and levelWrite are all DDLong, so exchanging the edited
// variable and its write command would still compile.
constexpr LevelPoint kLevelEmpty{
    "Adjust status 'level empty'!\n\n  Apply the pressure (V0H3) at status 'level empty'!  |de|Stellen Sie den "
    "Zustand 'Füllstand leer' ein!\n\n  Übernehmen Sie den am Gerät anliegenden Druck (V0H3), \nindem Sie 'OK' "
    "drücken!",
    item_id::write_trans1_auto_meas_begin,
    "Insert actual level at status 'level empty' in '%{0}' (V3H1)!  |de|Geben Sie den aktuellen Füllstand für den "
    "Zustand 'Füllstand leer' in '%{0}' ein (V3H1)!",
    item_id::trans1_displ_lin_beg,
    item_id::write_trans1_displ_lin_beg,
};

// Same layout as kLevelEmpty. All three items must be those of the upper point, since a lower one
// left among them would overwrite what the empty point has set.
constexpr LevelPoint kLevelFull{
    "Adjust status 'level full'!\n\n  Apply the pressure (V0H4) at status 'level full'!  |de|Stellen Sie den "
    "Zustand 'Füllstand voll' ein!\n\n  Übernehmen Sie den am Gerät anliegenden Druck (V0H4), \nindem Sie 'OK' "
    "drücken!",
    item_id::write_trans1_auto_meas_end,
    "Insert actual level at status 'level full' in '%{0}' (V3H2)!  |de|Geben Sie den aktuellen Füllstand für den "
    "Zustand 'Füllstand voll' in '%{0}' ein (V3H2)!",
    item_id::trans1_displ_lin_end,
    item_id::write_trans1_displ_lin_end,
};

// A level point on its own: the level is asked only in a linearised mode.
void levelPoint(MethodRun& run, const LevelPoint& point)
{
    int ret = 0;
    DDLong var_id[1] = {};
    // var_id passes as the address of its first element, so the ID assigned further down shows up
    // in the dialogs after it, while a dialog before the assignment still shows 0.
    run.setLocals({Local("ret", ret), Local("var_id", var_id)});

    // Registered before the other steps, so that an abort further down finds it. meth_abort sets
    // local_abort to 1 and tells the user. The answer is not looked at: outside a transfer action
    // a failed registration does not stop the run.
    run.addAbortMethod(item_id::meth_abort);
    procedures::confirmedWrite(run, ret, point.message, point.takeOver);
    // The mode is read after the pressure take-over. If the host cannot give it, getIntValue ends
    // the run, and the level is neither asked nor sent although the pressure step is already
    // behind. With kLinTypePressure the point is complete without a level.
    if (run.getIntValue(item_id::trans1_lin_type) != kLinTypePressure) {
        var_id[0] = run.getItemId(item_id::trans1_primary_value_unit);
        procedures::enteredWrite(run, ret, point.entryPrompt, var_id, point.level, point.levelWrite);
    }
    run.checkpoint();
}

}  // namespace

// ---------------------------------------------------------------- ID 865

// Optional device reset, operation mode, both level points, unit after
// linearisation, closing message; the success message only when every step
// went through.
constexpr MethodData item_data::meth_calibrate_reference {
    .label = "Reference Pressure Calibration  |de|Abgleich mit Referenzdruck",
};

int CAttributeCalculation::exec_meth_calibrate_reference(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError)
{
    return run_meth_calibrate_reference(context, method, hostArgument, continueOnError, host);
}

// The order of the steps matters: the reset goes first, as one sent later could discard what the
// other steps have written, and the mode is entered before the levels, as it decides which unit
// their prompts name. A failed step ends the run unless the host asked to go on.
int CAttributeCalculation::run_meth_calibrate_reference(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        int ret = 0;
        DDLong var_id[1] = {};
        run.setLocals({Local("ret", ret), Local("var_id", var_id)});

        run.addAbortMethod(item_id::meth_abort);
        // Only index 1 leads to the reset. With 0 the put and the command are both skipped and the
        // calibration starts from the present settings; declining is no failure, so the success
        // text can still close the run.
        ret = run.selectFromList(kResetPrompt, nullptr, procedures::kNoYesChoice);
        // A refused code is not sent: the device would run another reset.
        if (ret == 1 && run.putLongValueChecked(item_id::phys_factory_reset, kCalibrationReset))
            run.writeCommand(item_id::write_phys_factory_reset);
        // The ID list is null because this prompt has no %{0}. The branch below reads the entered
        // mode back from the data set to pick the unit.
        procedures::enteredWrite(run, ret, kOperationModePrompt, nullptr, item_id::trans1_lin_type,
                                 item_id::write_trans1_lin_type);
        // The levels are in the sensor unit for pressure, else in the unit after linearisation.
        if (run.getIntValue(item_id::trans1_lin_type) == kLinTypePressure)
            var_id[0] = run.getItemId(item_id::trans1_sensor_unit);
        else
            var_id[0] = run.getItemId(item_id::trans1_primary_value_unit);
        // The empty point is finished before the full one starts: take over V0H3, enter V3H1, take
        // over V0H4, enter V3H2. Unlike levelPoint, this loop asks for the levels in pressure mode
        // too, with var_id[0] then naming the sensor unit.
        for (const LevelPoint* point : {&kLevelEmpty, &kLevelFull}) {
            procedures::confirmedWrite(run, ret, point->message, point->takeOver);
            procedures::enteredWrite(run, ret, point->entryPrompt, var_id, point->level, point->levelWrite);
        }
        procedures::enteredWrite(run, ret, kUnitPrompt, nullptr, item_id::trans1_primary_value_unit,
                                 item_id::write_trans1_primary_value_unit);
        // wentOnPastAFailure can be true here only when the host asked to go on. For example, a
        // refused reset code then skips the reset command, the later steps still run, and the
        // closing words are kNotCompletedText.
        run.acknowledge(run.wentOnPastAFailure() ? procedures::kNotCompletedText : kSuccessText);
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- ID 866

// Marks the download list as aborted and tells the user.
constexpr MethodData item_data::meth_abort {};

int CAttributeCalculation::exec_meth_abort(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_meth_abort(context, method, hostArgument, continueOnError, host);
}

// Unlike the other bodies here, this one registers no abort method and sets no locals, so its
// dialog hands over an empty collection.
int CAttributeCalculation::run_meth_abort(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                          IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // The user is told in any case; a refused flag then fails the run, as
        // the next read of the download list would not come out empty.
        const bool flagged = run.putIntValue(item_id::local_abort, 1);
        run.acknowledge(procedures::kProcessAbortedText);
        // Applies the usual failure rule to the stored answer: false ends the run here unless the
        // host asked to go on. putIntValueChecked would have applied it before the dialog, and the
        // user would not have seen the message.
        run.check(flagged);
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- IDs 867 and 868

constexpr MethodData item_data::meth_set_auto_meas_begin {.label = matrix_position_label::std_V0H3};

int CAttributeCalculation::exec_meth_set_auto_meas_begin(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError)
{
    return run_meth_set_auto_meas_begin(context, method, hostArgument, continueOnError, host);
}

// Runs the empty point without a reset, mode or unit entry, so it relies on the mode and unit that
// the data set already holds.
int CAttributeCalculation::run_meth_set_auto_meas_begin(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host},
                                 [](MethodRun& run) { levelPoint(run, kLevelEmpty); });
}

constexpr MethodData item_data::meth_set_auto_meas_end {.label = matrix_position_label::std_V0H4};

int CAttributeCalculation::exec_meth_set_auto_meas_end(int context, CDDObject* method, int hostArgument,
                                                       bool continueOnError)
{
    return run_meth_set_auto_meas_end(context, method, hostArgument, continueOnError, host);
}

// Differs from run_meth_set_auto_meas_begin only in the point. A change to levelPoint affects both
// methods, but not the full calibration, which walks the points in its own loop.
int CAttributeCalculation::run_meth_set_auto_meas_end(int context, CDDObject* method, int hostArgument,
                                                      bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host},
                                 [](MethodRun& run) { levelPoint(run, kLevelFull); });
}

// ---------------------------------------------------------------- IDs 869 and 870

constexpr MethodData item_data::meth_set_auto_bias_press {
    .label = matrix_position_label::std_V0H6,
};

int CAttributeCalculation::exec_meth_set_auto_bias_press(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError)
{
    return run_meth_set_auto_bias_press(context, method, hostArgument, continueOnError, host);
}

// The user enters no value: confirmedWrite gets just the message and the command, and the bias is
// the pressure that the device itself takes over. The operation mode is not consulted.
int CAttributeCalculation::run_meth_set_auto_bias_press(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // var_id is registered, never assigned.
        int ret = 0;
        DDLong var_id[1] = {};
        run.setLocals({Local("ret", ret), Local("var_id", var_id)});

        run.addAbortMethod(item_id::meth_abort);
        procedures::confirmedWrite(run, ret, kBiasText, item_id::write_trans1_auto_bias_press);
        run.checkpoint();
    });
}

// The device takes over the unit: the Physical Block's set-unit-to-bus command.
constexpr MethodData item_data::meth_set_unit_to_bus {.label = procedures::kSetUnitToBusLabel};

int CAttributeCalculation::exec_meth_set_unit_to_bus(int context, CDDObject* method, int hostArgument,
                                                     bool continueOnError)
{
    return run_meth_set_unit_to_bus(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_set_unit_to_bus(int context, CDDObject* method, int hostArgument,
                                                    bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        int ret = 0;
        run.setLocals({Local("ret", ret)});

        run.addAbortMethod(item_id::meth_abort);
        // The message has no placeholder and no ID list is passed, so the dialog does not name the
        // unit that is taken over.
        procedures::confirmedWrite(run, ret, kUnitText, item_id::write_phys_pa_set_unit_to_bus);
        run.checkpoint();
    });
}
