/*
 * Writes recorded method calls as text, one string per call, for a whole run or one context of it.
 */
#include "frame/method.h"

namespace dtmframe {

std::string MethodCall::text() const
{
    std::string out = name;
    // No arguments means no parentheses: name "Get" with arguments "1" and "2" and answer "5"
    // gives "Get(1, 2) -> 5", without both just "Get".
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
    for (const MethodCall& call : calls)
        if (context == 0 || call.context == context) texts.push_back(call.text());
    return texts;
}

}  // namespace dtmframe
