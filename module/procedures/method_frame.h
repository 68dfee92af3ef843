// The frame every method body runs in.
//
// A body is the method's statements as plain code on a MethodRun:
//
//     return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host},
//                                  [&](procedures::MethodRun& run) {
//         if (run.putIntValueChecked(item_id::phys_factory_reset, 2712))
//             run.writeCommand(item_id::write_phys_factory_reset);
//         run.checkpoint();
//     });
//
// runMethod opens the host's method context, begins it, runs the statements,
// turns the integer that a failed builtin or the method's own abort throws
// into reportAbort(-2), and returns the context's result. Any other exception
// passes out; the context, the pool and the locals are released on the way.
//
// A value the host could not give (a failed get) is never put, sent or
// copied, nor does it decide what is: the get ends the run, whatever the host
// asked, and tells the user which value could not be read (an action, below,
// ends at once). Only the bodies that cope with a missing value themselves
// get it as an optional.
//
// A method that an item names as an action around reading or writing it
// (isTransferAction) goes on past no failure, whatever the host asked: the
// host's transfer relies on what it prepares or restores, and an action that
// could not must end aborted. There a failed get or abort method is a failed
// step as any other, which ends the run at once.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/attribute_calculation.h"

namespace procedures {

// The five arguments every body takes.
struct MethodCall {
    int context;
    CDDObject* method;
    int hostArgument;
    bool continueOnError;
    IAttributeCalculationHost* host;
};

// A device parameter that sendIntValue sends a value to: its variable, the
// commands that write and read it, and its name as the user is told it.
struct SentParameter {
    DDLong variable;
    DDLong write;
    DDLong read;
    const char* name;
};

// One of the body's own variables, as the locals collection before each
// dialog shows it: its name and where its current value lives.
class Local {
public:
    Local(const char* name, const int& value) : m_name(name), m_kind(Kind::Int), m_value(&value) {}
    Local(const char* name, const float& value) : m_name(name), m_kind(Kind::Float), m_value(&value) {}
    Local(const char* name, const double& value) : m_name(name), m_kind(Kind::Double), m_value(&value) {}
    template <std::size_t N>
    Local(const char* name, const char (&text)[N]) : m_name(name), m_kind(Kind::Text), m_value(text)
    {
    }
    // An array of longs passes as the address of its first element.
    template <std::size_t N>
    Local(const char* name, const DDLong (&values)[N]) : m_name(name), m_kind(Kind::Longs), m_value(values)
    {
    }

    const char* name() const { return m_name; }
    // A new variant of the local's current value.
    CDDCommonVariant* value() const;

private:
    enum class Kind { Int, Float, Double, Text, Longs };
    const char* m_name;
    Kind m_kind;
    const void* m_value;
};

// One run of one method: the host's context, the value channel through which
// builtin results pass, and the pool of the locals' variants. Items are named
// by ID; each builtin receives the item's name.
class MethodRun {
public:
    MethodRun(CAttributeCalculation& calculation, const MethodCall& call);
    ~MethodRun();
    MethodRun(const MethodRun&) = delete;
    MethodRun& operator=(const MethodRun&) = delete;

    // Whether the host gave a context; a run without one does nothing.
    bool isOpen() const { return m_context != nullptr; }

    // The locals that every dialog hands to the context, in this order; they
    // must outlive the statements. A body without locals hands an empty
    // collection.
    void setLocals(std::vector<Local> locals) { m_locals = std::move(locals); }

    // Builtins without a failure check, but in a transfer action, where
    // addAbortMethod ends the run when it fails. A put answers whether the
    // host took the value.
    bool addAbortMethod(DDLong method);
    bool putFloatValue(DDLong variable, float value);
    bool putIntValue(DDLong variable, int value);
    bool putLongValue(DDLong variable, DDLong value);
    void checkpoint();

    // Gets: a value the host could not give ends the run whatever the host
    // asked, the user told which value could not be read (in an action, at
    // once as any failed step; see above).
    double getFloatValue(DDLong variable);
    int getIntValue(DDLong variable);
    DDLong getLongValue(DDLong variable);
    // The value the device measures now.
    double getCurrentValue();
    // Gets for a body that copes with a missing value: none when the host
    // could not give it (in an action a failed get ends the run).
    std::optional<double> getFloatValueIfGiven(DDLong variable);
    std::optional<int> getIntValueIfGiven(DDLong variable);

    // Dialogs: the locals collection first, the failure check after.
    int acknowledge(const char* prompt, const DDLong* ids = nullptr);
    int editVariableValue(const char* prompt, const DDLong* ids, DDLong variable);
    DDLong selectFromList(const char* prompt, const DDLong* ids, const char* options);

    // Builtins with a failure check. A command answers whether it went
    // through; a failure ends the run unless the host asked to go on (see
    // above for the actions).
    DDLong getItemId(DDLong item);
    bool readCommand(DDLong command);
    bool writeCommand(DDLong command);

    // Puts of a value that a later send or step relies on. A refused value is
    // a failed builtin: it ends the run unless the host asked to go on, and
    // then the answer is false and the body leaves out what relied on it.
    bool putFloatValueChecked(DDLong variable, float value);
    bool putIntValueChecked(DDLong variable, int value);
    bool putLongValueChecked(DDLong variable, DDLong value);

    // A value that selects, opens, unlocks or locks: put checked, then sent
    // with the parameter's write. When the send fails, its read brings the
    // value the device kept into the data set in its place; when that read
    // fails too (a lost link), the value the data set held before is put
    // back. Either failure is a failed builtin; true when the value reached
    // the device. A refused put-back, or none for want of the value held
    // before (its get failed), leaves the unsent value in the data set: the
    // user is told (endTold) and the run ends whatever the host asked.
    bool sendIntValue(const SentParameter& parameter, int value);

    // Shows `text` with each {parameter} and {value} filled in, each language
    // part of it with the filling's part in that language (else its first),
    // then ends the run aborted whatever the host asked: `text` tells the
    // user what the run could not rightly go on from (a value the data set
    // holds that is not the device's, or one the host could not give) and
    // how to put it right.
    [[noreturn]] void endTold(std::string_view text, std::string_view parameter, std::string_view value);

    // The method's own abort, and giving up without asking hasFailed; both
    // end the statements.
    [[noreturn]] void abortMethod();
    [[noreturn]] void abortOnError();
    // Ends the statements as aborted without a builtin, where the cause was
    // already shown (a nested run's abort).
    [[noreturn]] void endAborted();

    // Parts for bodies that call a builtin of their own.
    IMethodExecutionContext& context() { return *m_context; }
    CStrPP name(DDLong item) const;
    void handLocals();
    // After a builtin: asks hasFailed and, unless the host asked to go on,
    // gives up. True when the builtin went through.
    bool failureCheck();
    // The same for a step whose outcome the body already holds.
    bool check(bool wentThrough);
    // Whether the run went on past a failed step, as the host asked: closing
    // words then do not claim the whole procedure was carried out.
    bool wentOnPastAFailure() const { return m_wentOnPastAFailure; }

    // The frame's own steps (runMethod).
    void reportAbort();
    int finish();

private:
    CAttributeCalculation& m_calculation;
    MethodCall m_call;
    CDDCommonVariant m_result;
    std::unique_ptr<IMethodExecutionContext> m_context;
    CTemporaryObjectPool m_pool;
    std::vector<Local> m_locals;
    bool m_wentOnPastAFailure = false;
    // Named by an item as a read or write action; see above.
    bool m_transferAction = false;

    // After addAbortMethod: the failure check, in an action only.
    void checkInAnAction();
    // After a get: whether the host gave the value (in an action a failed
    // get ends the run).
    bool given();
    // After a get the body relies on: when it failed, `text` (naming the
    // value as `parameter`, multilingual as a label is) is told outside an
    // action, and the run ends.
    void endUnlessGiven(const char* text, std::string_view parameter);
};

// How a run ended: the context's result, and whether its statements ended
// through an abort.
struct RunOutcome {
    int result;
    bool aborted;
};

// Runs a body in the frame; see above. -1 when the host gives no context.
template <class Body>
RunOutcome runMethodWithOutcome(CAttributeCalculation& calculation, const MethodCall& call, Body&& body)
{
    MethodRun run(calculation, call);
    if (!run.isOpen()) return {-1, false};
    bool aborted = false;
    try {
        body(run);
    } catch (int) {
        run.reportAbort();
        aborted = true;
    }
    return {run.finish(), aborted};
}

template <class Body>
int runMethod(CAttributeCalculation& calculation, const MethodCall& call, Body&& body)
{
    return runMethodWithOutcome(calculation, call, std::forward<Body>(body)).result;
}

// The value a parameterised method's entry passes to its body: the first
// named parameter's own integer when its name is empty, otherwise the current
// value of the variable whose ID that integer is. 0 when the method carries
// no parameter or the ID names no item.
int methodParameterValue(CAttributeCalculation& calculation, int context, const CDDObject* method);

}  // namespace procedures
