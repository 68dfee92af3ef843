// The input scaling range derived from the value the host supplies: a span
// from the lower end, an upper end from the span, and a shift of the whole
// range by the change of the bias pressure. span and trans1_bias_press_last
// carry values from one run to the next in the host's data set.
#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"

using procedures::MethodData;
using procedures::MethodRun;

namespace {

// The five method names below are all references to this one object, so a change to it reaches
// every method here. Fields not named keep their defaults.
constexpr MethodData kRangeMethod{.classBit = DDMethodClassBit2};

// Sums and differences are worked out in double and kept as float.
float narrowed(double value)
{
    // The explicit cast marks each place where precision is dropped: 16777217.0 becomes
    // 16777216.0f.
    return static_cast<float>(value);
}

}  // namespace

// ---------------------------------------------------------------- ID 536

constexpr const MethodData& meth_calc_span = kRangeMethod;

// Each method comes as the same three functions: calc_ hands the method's data to the shared
// sequence, exec_ adds a host to its arguments, and run_ holds the body.
CDDObject* CAttributeCalculation::calc_meth_calc_span(int context, CDDObject* item)
{
    return procedures::runMethodSequence(*this, context, item, meth_calc_span);
}

int CAttributeCalculation::exec_meth_calc_span(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    // No host is passed in here, so the object's own goes on.
    return run_meth_calc_span(context, method, hostArgument, continueOnError, host);
}

// The host parameter hides the object's own of the same name, so a caller of run_ decides which
// host the body works with.
int CAttributeCalculation::run_meth_calc_span(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                              IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        const float current = narrowed(run.getCurrentValue());
        // The current value stands for an upper end here: with 150 and a lower end of 50, the span
        // is 100. The lower end is only read, and the span stays in the data set for the next
        // method.
        run.putFloatValue(item_id::span, narrowed(current - run.getFloatValue(item_id::trans1_scale_in_lower_value)));
        run.checkpoint();
        run.writeCommand(item_id::write_trans1_scale_in_lower_value);
    });
}

// ---------------------------------------------------------------- ID 537

constexpr const MethodData& meth_calc_new_trans1_meas_end = kRangeMethod;

CDDObject* CAttributeCalculation::calc_meth_calc_new_trans1_meas_end(int context, CDDObject* item)
{
    return procedures::runMethodSequence(*this, context, item, meth_calc_new_trans1_meas_end);
}

int CAttributeCalculation::exec_meth_calc_new_trans1_meas_end(int context, CDDObject* method, int hostArgument,
                                                              bool continueOnError)
{
    return run_meth_calc_new_trans1_meas_end(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_calc_new_trans1_meas_end(int context, CDDObject* method, int hostArgument,
                                                             bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        const float current = narrowed(run.getCurrentValue());
        // Here the current value stands for a lower end: 20 and a stored span of 100 give an upper
        // end of 120. The span must have been stored before, by meth_calc_span for one. It is not
        // changed, so a second run with the same value gives the same upper end.
        run.putFloatValue(item_id::trans1_scale_in_upper_value, narrowed(run.getFloatValue(item_id::span) + current));
        run.checkpoint();
        run.writeCommand(item_id::write_trans1_scale_in_upper_value);
    });
}

// ---------------------------------------------------------------- ID 538

// Notes the bias pressure the next shift starts from.
constexpr const MethodData& meth_set_trans1_bias_press_last = kRangeMethod;

CDDObject* CAttributeCalculation::calc_meth_set_trans1_bias_press_last(int context, CDDObject* item)
{
    return procedures::runMethodSequence(*this, context, item, meth_set_trans1_bias_press_last);
}

int CAttributeCalculation::exec_meth_set_trans1_bias_press_last(int context, CDDObject* method, int hostArgument,
                                                                bool continueOnError)
{
    return run_meth_set_trans1_bias_press_last(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_set_trans1_bias_press_last(int context, CDDObject* method, int hostArgument,
                                                               bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // Neither the current value nor a command is used; one item is copied to another. With a
        // bias pressure of 5 noted here, a later save with 8 shifts the range by 3.
        run.putFloatValue(item_id::trans1_bias_press_last, narrowed(run.getFloatValue(item_id::trans1_bias_press)));
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- ID 539

// Shifts the range by the change of the bias pressure since it was noted,
// notes the new one and sends bias pressure and range.
constexpr const MethodData& meth_save_values_offline = kRangeMethod;

CDDObject* CAttributeCalculation::calc_meth_save_values_offline(int context, CDDObject* item)
{
    return procedures::runMethodSequence(*this, context, item, meth_save_values_offline);
}

int CAttributeCalculation::exec_meth_save_values_offline(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError)
{
    return run_meth_save_values_offline(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_save_values_offline(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        const float current = narrowed(run.getCurrentValue());
        // Measured against the noted pressure before that is replaced below. Noted 5 and current 8
        // give a shift of 3, so a range of 10 to 110 becomes 7 to 107; both ends move alike and
        // the span item needs no change. A fall in pressure gives a negative shift and raises both
        // ends.
        const float shift = narrowed(current - run.getFloatValue(item_id::trans1_bias_press_last));
        const float lower = narrowed(run.getFloatValue(item_id::trans1_scale_in_lower_value) - shift);
        const float upper = narrowed(run.getFloatValue(item_id::trans1_scale_in_upper_value) - shift);
        run.putFloatValue(item_id::trans1_scale_in_lower_value, lower);
        run.putFloatValue(item_id::trans1_scale_in_upper_value, upper);
        // Without this note a second run with 8 would shift the range by 3 again, to 4 to 104;
        // with it the shift is 0.
        run.putFloatValue(item_id::trans1_bias_press_last, current);
        run.checkpoint();
        // The commands come after all three values are put, so the range and the noted pressure
        // already agree when the first is sent.
        run.writeCommand(item_id::write_trans1_bias_press);
        run.writeCommand(item_id::write_trans1_scale_in_lower_value);
        run.writeCommand(item_id::write_trans1_scale_in_upper_value);
    });
}

// ---------------------------------------------------------------- ID 540

// Runs the body of 539 in a context of its own; its result is dropped.
constexpr const MethodData& meth_calc_new_trans1_meas_begin_trans1_meas_end = kRangeMethod;

CDDObject* CAttributeCalculation::calc_meth_calc_new_trans1_meas_begin_trans1_meas_end(int context, CDDObject* item)
{
    return procedures::runMethodSequence(*this, context, item, meth_calc_new_trans1_meas_begin_trans1_meas_end);
}

int CAttributeCalculation::exec_meth_calc_new_trans1_meas_begin_trans1_meas_end(int context, CDDObject* method,
                                                                                int hostArgument, bool continueOnError)
{
    return run_meth_calc_new_trans1_meas_begin_trans1_meas_end(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_calc_new_trans1_meas_begin_trans1_meas_end(int context, CDDObject* method,
                                                                               int hostArgument, bool continueOnError,
                                                                               IAttributeCalculationHost* host)
{
    // Captures by reference, since the inner call needs this call's arguments; the body makes no
    // use of its own MethodRun. The references hold only until this function returns.
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [&](MethodRun&) {
        // Calls run_ and not exec_, so that the host given to this call reaches the inner run
        // instead of the object's own. The inner run notes the pressure as well, so running 539
        // afterwards with the same current value shifts nothing more.
        run_meth_save_values_offline(context, method, hostArgument, continueOnError, host);
    });
}
