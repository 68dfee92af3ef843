// Method runs: what the user answers, and what the run did.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ddlib/objects.h"

namespace dtmframe {

// One answer of the user, taken in order by acknowledge, editVariableValue
// and selectFromList.
struct ScriptedAnswer {
    // The builtin's answer: 0 = OK for acknowledge and editVariableValue, the
    // index of the chosen entry (from 0) for selectFromList.
    DDLong answer = 0;
    // editVariableValue: the value entered; it goes into the data set when
    // answer is 0 and the builtin does not fail.
    std::optional<CDDCommonVariant> value;
    // The builtin reports failure (hasFailed answers true).
    bool fails = false;
};

// What the user and the frame answer during one run. With no answer left a
// dialog answers 0 (OK, the first entry); getCurrentValue answers 0.
struct MethodScript {
    std::deque<ScriptedAnswer> answers;
    std::deque<double> currentValues;
    // Builtins (by name, e.g. "displayMessage") that fail on every call.
    std::set<std::string, std::less<>> failingBuiltins;
    // Builtins that fail at some calls only: the calls' numbers (from 1,
    // counted per builtin over the whole run, abort methods included).
    std::map<std::string, std::set<int>, std::less<>> failingCalls;
    // What a failed get (getCurrentValue, getFloatValue, getIntValue,
    // getLongValue) answers, as a host may answer anything then; none: the
    // value it would have answered.
    std::optional<DDLong> failedGetAnswer;
};

// Whether the script can make this builtin fail: acknowledge,
// addAbortMethod, displayMessage, editVariableValue, getCurrentValue,
// getFloatValue, getIntValue, getItemId, getLongValue, putFloatValue,
// putIntValue, putLongValue, readCommand, selectFromList, writeCommand.
bool canFail(std::string_view builtin);

struct RunOptions {
    bool continueOnError = false;
    int hostArgument = 0;
    // After a run that reported an abort, run the methods it named through
    // addAbortMethod, in order; their calls are recorded with the run's.
    bool runAbortMethods = true;
};

// One builtin call: the context it was made on (1 for the first context of
// the run), the builtin's name, its arguments and its answer as UTF-8 text.
struct MethodCall {
    int context = 1;
    std::string name;
    std::vector<std::string> arguments;
    std::string answer;

    // "name(arg, arg) -> answer"; without " -> " when there is no answer.
    std::string text() const;
};

struct MethodRun {
    // What executeMethod answered.
    int result = 0;
    // Whether the first context reported an abort (reportAbort).
    bool aborted = false;
    // Every builtin call of every context of the run, in order.
    std::vector<MethodCall> calls;
    // The methods named by addAbortMethod on the first context.
    std::vector<std::string> abortMethods;
    int contextsCreated = 0;
    int contextsDeleted = 0;

    // The calls' texts (MethodCall::text), optionally of one context only.
    std::vector<std::string> callTexts(int context = 0) const;
};

}  // namespace dtmframe
