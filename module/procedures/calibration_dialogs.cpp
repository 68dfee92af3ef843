// Calibration values of the Transducer Block entered one at a time: each is
// written to the device and the values that depend on it are read back.
#include "procedures/calibration_steps.h"
#include "procedures/method_sequence.h"
#include "procedures/texts.h"

using procedures::Local;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

// Shared by the three entry methods 848, 849 and 850; it sets just the label, so their other
// MethodData fields keep the defaults. The sensor unit method below carries its own label and is
// not covered by a change here.
constexpr MethodData kChangeMethod{.label = "Change  |de|Ändern"};

// One entered value: its prompt (whose "%{0}" is the sensor unit), the
// variable, its write command and the two reads that follow.
struct EnteredValue {
    // "%{0}" is index 0 of the ID array passed with the prompt, so enterValue must have filled
    // var_id[0] before the prompt is shown.
    const char* prompt;
    DDLong variable;
    DDLong write;
    // The two reads name the other members of the trio lower range, upper range and bias pressure,
    // not the value just entered.
    DDLong firstRead;
    DDLong secondRead;
};

// A nonzero answer to the prompt aborts inside enteredWrite, so neither the write nor the reads
// happen. A failed write ends the run too, unless the host asked to go on; the reads then still
// take place.
void enterValue(MethodRun& run, const EnteredValue& value)
{
    // Local keeps a pointer to each variable, not its value, so both must stay alive until the
    // last dialogue of the run. The host sees what they hold when the prompt opens: ret still 0
    // and var_id[0] the unit's ID.
    int ret = 0;
    DDLong var_id[1] = {};
    run.setLocals({Local("ret", ret), Local("var_id", var_id)});

    // Registered ahead of the prompt, because the prompt is the first step where the user can
    // abort.
    run.addAbortMethod(item_id::meth_abort);
    var_id[0] = run.getItemId(item_id::trans1_sensor_unit);
    procedures::enteredWrite(run, ret, value.prompt, var_id, value.variable, value.write);
    // The reads must follow the write: done earlier, they would fetch values from before the
    // device took the new one. Their results are not tested, so when the host asked to go on, a
    // failed first read does not skip the second.
    run.readCommand(value.firstRead);
    run.readCommand(value.secondRead);
    run.checkpoint();
}

}  // namespace

// ---------------------------------------------------------------- ID 848

constexpr MethodData item_data::meth_trans1_meas_begin = kChangeMethod;

// Writes the lower value, then reads the upper value and the bias pressure.
constexpr EnteredValue kLowerRangeValue{
    "Insert Lower Range Value in '%{0}' (V0H1)!  |de|Geben Sie den Meßanfang in '%{0}' ein (V0H1)!",
    item_id::trans1_scale_in_lower_value,
    item_id::write_trans1_scale_in_lower_value,
    item_id::read_trans1_scale_in_upper_value,
    item_id::read_trans1_bias_press,
};

int CAttributeCalculation::exec_meth_trans1_meas_begin(int context, CDDObject* method, int hostArgument,
                                                       bool continueOnError)
{
    return run_meth_trans1_meas_begin(context, method, hostArgument, continueOnError, host);
}

// Takes the host as an argument, while the exec form above passes the calculation's own; the steps
// are the same for both.
int CAttributeCalculation::run_meth_trans1_meas_begin(int context, CDDObject* method, int hostArgument,
                                                      bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host},
                                 [](MethodRun& run) { enterValue(run, kLowerRangeValue); });
}

// ---------------------------------------------------------------- ID 849

constexpr MethodData item_data::meth_trans1_meas_end = kChangeMethod;

constexpr EnteredValue kUpperRangeValue{
    "Insert Upper Range Value in '%{0}' (V0H2)!  |de|Geben Sie das Meßende in '%{0}' ein (V0H2)!",
    item_id::trans1_scale_in_upper_value,
    item_id::write_trans1_scale_in_upper_value,
    item_id::read_trans1_scale_in_lower_value,
    item_id::read_trans1_bias_press,
};

int CAttributeCalculation::exec_meth_trans1_meas_end(int context, CDDObject* method, int hostArgument,
                                                     bool continueOnError)
{
    return run_meth_trans1_meas_end(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_trans1_meas_end(int context, CDDObject* method, int hostArgument,
                                                    bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host},
                                 [](MethodRun& run) { enterValue(run, kUpperRangeValue); });
}

// ---------------------------------------------------------------- ID 850

constexpr MethodData item_data::meth_trans1_bias_press = kChangeMethod;

constexpr EnteredValue kBiasPressure{
    "Insert Bias Pressure in '%{0}' (V0H5)!  |de|Geben Sie den Bias Druck in '%{0}' ein (V0H5)!",
    item_id::trans1_bias_press,
    item_id::write_trans1_bias_press,
    item_id::read_trans1_scale_in_lower_value,
    item_id::read_trans1_scale_in_upper_value,
};

int CAttributeCalculation::exec_meth_trans1_bias_press(int context, CDDObject* method, int hostArgument,
                                                       bool continueOnError)
{
    return run_meth_trans1_bias_press(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_trans1_bias_press(int context, CDDObject* method, int hostArgument,
                                                      bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host},
                                 [](MethodRun& run) { enterValue(run, kBiasPressure); });
}

// ---------------------------------------------------------------- ID 851

// Sends the sensor unit as it stands and reads the range and bias pressure
// back; asks nothing. Run by ID only.
constexpr MethodData item_data::meth_trans1_sensor_unit {.label = procedures::kTransferLabel};

int CAttributeCalculation::exec_meth_trans1_sensor_unit(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError)
{
    return run_meth_trans1_sensor_unit(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_trans1_sensor_unit(int context, CDDObject* method, int hostArgument,
                                                       bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // No setLocals here: locals are handed to the host just before a dialogue, and this body
        // opens none.
        run.addAbortMethod(item_id::meth_abort);
        run.writeCommand(item_id::write_trans1_sensor_unit);
        // Three reads rather than the two of enterValue, since none of these values was entered in
        // this run.
        run.readCommand(item_id::read_trans1_scale_in_lower_value);
        run.readCommand(item_id::read_trans1_scale_in_upper_value);
        run.readCommand(item_id::read_trans1_bias_press);
        run.checkpoint();
    });
}
