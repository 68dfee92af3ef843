// The input scaling range derived from the value the host supplies: a span
// from the lower end, an upper end from the span, and a shift of the whole
// range by the change of the bias pressure. span and trans1_bias_press_last
// carry values from one run to the next in the host's data set.
//
// Sums and differences are worked out in double and kept as float; a result
// that does not fit a float changes and sends nothing and aborts the run.
#include "procedures/float_results.h"
#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"

using procedures::checkedFloat;
using procedures::keptAsFloat;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

constexpr MethodData kRangeMethod{.classBit = DDMethodClassBit2};

// What one shift of the range did: the values it replaced, and how far it got.
struct RangeShift {
    float lower = 0.0f;
    float upper = 0.0f;
    float last = 0.0f;
    // The new values the host took.
    bool lowerTaken = false;
    bool upperTaken = false;
    bool lastTaken = false;
    // The new values the device took.
    bool lowerSent = false;
    bool upperSent = false;
};

// After a shift that stopped short. While no range end has reached the
// device, the host gets back what it took, so that a retry shifts the old
// range from the old note. Once one has, the host keeps the new ends and the
// note: a retry at the same bias pressure then moves nothing further and
// sends the ends the device still lacks.
void undoShift(MethodRun& run, const RangeShift& shift)
{
    if (shift.lowerSent || shift.upperSent) return;
    if (shift.lowerTaken) run.putFloatValue(item_id::trans1_scale_in_lower_value, shift.lower);
    if (shift.upperTaken) run.putFloatValue(item_id::trans1_scale_in_upper_value, shift.upper);
    if (shift.lastTaken) run.putFloatValue(item_id::trans1_bias_press_last, shift.last);
}

// The statements of 539: the range moves by the change of the bias pressure
// since it was noted, the new bias pressure is noted, and bias pressure and
// range are sent. Range and note move together: when the host refuses one of
// them and the run goes on, it gets back the others and no range end is sent,
// as a part of the shift would leave the next one starting from a note that
// does not match the range.
void shiftRange(MethodRun& run, RangeShift& shift)
{
    const double current = keptAsFloat(run.getCurrentValue());
    shift.last = static_cast<float>(run.getFloatValue(item_id::trans1_bias_press_last));
    const double offset = keptAsFloat(current - shift.last);
    shift.lower = static_cast<float>(run.getFloatValue(item_id::trans1_scale_in_lower_value));
    shift.upper = static_cast<float>(run.getFloatValue(item_id::trans1_scale_in_upper_value));
    const float lower = checkedFloat(run, shift.lower - offset);
    const float upper = checkedFloat(run, shift.upper - offset);
    const float last = checkedFloat(run, current);

    shift.lowerTaken = run.putFloatValueChecked(item_id::trans1_scale_in_lower_value, lower);
    shift.upperTaken = run.putFloatValueChecked(item_id::trans1_scale_in_upper_value, upper);
    shift.lastTaken = run.putFloatValueChecked(item_id::trans1_bias_press_last, last);
    const bool whole = shift.lowerTaken && shift.upperTaken && shift.lastTaken;
    if (!whole) {
        undoShift(run, shift);
        shift = RangeShift{};
    }
    run.checkpoint();
    run.writeCommand(item_id::write_trans1_bias_press);
    if (!whole) return;
    shift.lowerSent = run.writeCommand(item_id::write_trans1_scale_in_lower_value);
    shift.upperSent = run.writeCommand(item_id::write_trans1_scale_in_upper_value);
}

}  // namespace

// ---------------------------------------------------------------- ID 536

constexpr MethodData item_data::meth_calc_span = kRangeMethod;

int CAttributeCalculation::exec_meth_calc_span(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_meth_calc_span(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_calc_span(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                              IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        const double current = keptAsFloat(run.getCurrentValue());
        const double span = current - run.getFloatValue(item_id::trans1_scale_in_lower_value);
        // The span is what the next upper end is worked out from.
        run.putFloatValueChecked(item_id::span, checkedFloat(run, span));
        run.checkpoint();
        run.writeCommand(item_id::write_trans1_scale_in_lower_value);
    });
}

// ---------------------------------------------------------------- ID 537

constexpr MethodData item_data::meth_calc_new_trans1_meas_end = kRangeMethod;

int CAttributeCalculation::exec_meth_calc_new_trans1_meas_end(int context, CDDObject* method, int hostArgument,
                                                              bool continueOnError)
{
    return run_meth_calc_new_trans1_meas_end(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_calc_new_trans1_meas_end(int context, CDDObject* method, int hostArgument,
                                                             bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        const double current = keptAsFloat(run.getCurrentValue());
        const double upper = run.getFloatValue(item_id::span) + current;
        const bool taken = run.putFloatValueChecked(item_id::trans1_scale_in_upper_value, checkedFloat(run, upper));
        run.checkpoint();
        if (taken) run.writeCommand(item_id::write_trans1_scale_in_upper_value);
    });
}

// ---------------------------------------------------------------- ID 538

// Notes the bias pressure the next shift starts from; a refused note fails
// the run, as that shift would send a range moved from a stale one.
constexpr MethodData item_data::meth_set_trans1_bias_press_last = kRangeMethod;

int CAttributeCalculation::exec_meth_set_trans1_bias_press_last(int context, CDDObject* method, int hostArgument,
                                                                bool continueOnError)
{
    return run_meth_set_trans1_bias_press_last(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_set_trans1_bias_press_last(int context, CDDObject* method, int hostArgument,
                                                               bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        run.putFloatValueChecked(item_id::trans1_bias_press_last,
                                 static_cast<float>(run.getFloatValue(item_id::trans1_bias_press)));
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- ID 539

// Shifts the range by the change of the bias pressure since it was noted,
// notes the new one and sends bias pressure and range. When the run aborts
// before a range end reached the device, the host gets back the old range and
// note, as in 540.
constexpr MethodData item_data::meth_save_values_offline = kRangeMethod;

int CAttributeCalculation::exec_meth_save_values_offline(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError)
{
    return run_meth_save_values_offline(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_save_values_offline(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        RangeShift shift;
        try {
            shiftRange(run, shift);
        } catch (int) {
            undoShift(run, shift);
            throw;
        }
    });
}

// ---------------------------------------------------------------- ID 540

// Runs the statements of 539 in a context of its own, as its body does. When
// that run aborts before a range end reached the device, the host gets back the
// old range and note, and this run ends as aborted too.
constexpr MethodData item_data::meth_calc_new_trans1_meas_begin_trans1_meas_end = kRangeMethod;

int CAttributeCalculation::exec_meth_calc_new_trans1_meas_begin_trans1_meas_end(int context, CDDObject* method,
                                                                                int hostArgument, bool continueOnError)
{
    return run_meth_calc_new_trans1_meas_begin_trans1_meas_end(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_calc_new_trans1_meas_begin_trans1_meas_end(int context, CDDObject* method,
                                                                               int hostArgument, bool continueOnError,
                                                                               IAttributeCalculationHost* host)
{
    const procedures::MethodCall call{context, method, hostArgument, continueOnError, host};
    return procedures::runMethod(*this, call, [&](MethodRun& run) {
        RangeShift shift;
        const procedures::RunOutcome nested =
            procedures::runMethodWithOutcome(*this, call, [&](MethodRun& inner) { shiftRange(inner, shift); });
        if (!nested.aborted) return;
        undoShift(run, shift);
        run.endAborted();
    });
}
