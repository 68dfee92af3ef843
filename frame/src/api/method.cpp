/*
 * Renders the recorded calls of a method run as text, one line per call, and lists the builtins
 * that can be made to fail.
 */
#include "frame/method.h"

namespace dtmframe {

// The names match those MethodContext passes to scriptedFailure, so a builtin that starts or stops
// asking there has to change here too.
bool canFail(std::string_view builtin)
{
    static const std::set<std::string_view> kFailing = {
        "acknowledge",   "addAbortMethod", "displayMessage", "editVariableValue", "getCurrentValue",
        "getFloatValue", "getIntValue",    "getItemId",      "getLongValue",      "putFloatValue",
        "putIntValue",   "putLongValue",   "readCommand",    "selectFromList",    "writeCommand"};
    return kFailing.count(builtin) != 0;
}

std::string MethodCall::text() const
{
    // An acknowledge call with argument "Go" and answer 0 reads acknowledge("Go") -> 0; empty
    // arguments drop the brackets and an empty answer drops the arrow.
    std::string out = name;
    if (!arguments.empty()) {
        out += '(';
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (i) out += ", ";
            out += arguments[i];
        }
        out += ')';
    }
    if (!answer.empty()) out += " -> " + answer;
    return out;
}

std::vector<std::string> MethodRun::callTexts(int context) const
{
    std::vector<std::string> texts;
    // Context 0 selects the calls of all contexts, in the order they were recorded.
    for (const MethodCall& call : calls)
        if (context == 0 || call.context == context) texts.push_back(call.text());
    return texts;
}

}  // namespace dtmframe
