/*
 * Answers the builtins of a running method from a script, the frame's data set or the frame's
 * command sending, and logs each call. A builtin that can fail first asks scriptedFailure, then
 * takes an answer or touches the data, and ends in record, which stores the call and sets what
 * hasFailed says next. The answer queues, the call counters and the list of calls live in the
 * RunRecord, so contexts given the same record draw from the same queues in call order. The failed
 * and aborted flags belong to one context.
 */
#include "api/method_context.h"

#include <cstdlib>

#include "frame/text.h"

namespace dtmframe {
namespace {

std::string quoted(const CStrPP& text) { return formatValue(CDDCommonVariant(text)); }

// Used for the log; lookups in the data set and the frame take the raw bytes() instead.
std::string plain(const CStrPP& text) { return cp1252ToUtf8(text.bytes()); }

// ids as "ids=[a, b]": as many entries as the prompt's highest "%{n}" asks
// for, at least one; nothing when ids is null.
std::vector<std::string> withIds(std::vector<std::string> arguments, const CStrPP& prompt, const DDLong* ids)
{
    // A non-null ids must hold as many entries as the prompt asks for, since nothing here can tell
    // its length. The prompt "%{0} of %{2}" reads ids[0] to ids[2]; a prompt without placeholders
    // still reads ids[0].
    if (!ids) return arguments;
    std::size_t count = 1;
    const std::string& text = prompt.bytes();
    for (std::size_t at = text.find("%{"); at != std::string::npos; at = text.find("%{", at + 2)) {
        char* end = nullptr;
        const long index = std::strtol(text.c_str() + at + 2, &end, 10);
        // Counts a placeholder only if digits were read and a closing brace follows at once, so
        // "%{}" and "%{x}" are passed over. The limit of 64 keeps a huge number in a prompt from
        // reading far beyond ids.
        if (end != text.c_str() + at + 2 && *end == '}' && index >= 0 && index < 64)
            count = std::max<std::size_t>(count, static_cast<std::size_t>(index) + 1);
    }
    std::string shown = "ids=[";
    for (std::size_t i = 0; i < count; ++i) shown += (i ? ", " : "") + std::to_string(ids[i]);
    arguments.push_back(shown + "]");
    return arguments;
}

std::string yesNo(bool value) { return value ? "true" : "false"; }

}  // namespace

MethodContext::MethodContext(Frame::Impl& frame, std::shared_ptr<RunRecord> record, int number)
    : m_frame(frame), m_record(std::move(record)), m_number(number)
{
}

// The record is shared, so the count can still be read after the context is gone.
MethodContext::~MethodContext() { ++m_record->run.contextsDeleted; }

void MethodContext::record(const char* builtin, std::vector<std::string> arguments, std::string answer, bool failed)
{
    // Overwrites the flag on each recorded call, so a call recorded as successful clears an
    // earlier failure.
    m_failed = failed;
    m_record->run.calls.push_back({m_number, builtin, std::move(arguments), std::move(answer)});
}

bool MethodContext::scriptedFailure(const char* builtin)
{
    const std::string_view name(builtin);
    auto counted = m_record->builtinCalls.find(name);
    if (counted == m_record->builtinCalls.end()) counted = m_record->builtinCalls.emplace(name, 0).first;
    // Counts from 1 and before any check, so calls that fail are numbered too. With failingCalls
    // holding 2 for getItemId, the first call passes and the second fails. Asking twice within one
    // builtin would shift these numbers.
    const int call = ++counted->second;
    const MethodScript& script = m_record->script;
    if (script.failingBuiltins.find(name) != script.failingBuiltins.end()) return true;
    const auto calls = script.failingCalls.find(name);
    return calls != script.failingCalls.end() && calls->second.count(call) != 0;
}

ScriptedAnswer MethodContext::nextAnswer()
{
    auto& answers = m_record->script.answers;
    // An exhausted queue gives a default ScriptedAnswer instead of an error.
    if (answers.empty()) return {};
    ScriptedAnswer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

std::optional<DDLong> MethodContext::failedGetAnswer(bool failed) const
{
    // Empty when the get succeeded or the script has no such answer; the getters then fall back to
    // their own value.
    return failed ? m_record->script.failedGetAnswer : std::nullopt;
}

const CDDCommonVariant* MethodContext::variableValue(const CStrPP& variable) const
{
    return m_frame.data.find(variable.bytes());
}

std::string MethodContext::shownValue(const CStrPP& variable, const CDDCommonVariant& value) const
{
    return formatValue(value, m_frame.data.type(variable.bytes()));
}

int MethodContext::beginMethod(int context, IAttributeCalculationHost*, const CDDDefinition* method,
                               int hostArgument)
{
    record("beginMethod",
           {std::to_string(context), method ? plain(method->name()) : std::string("<null>"),
            std::to_string(hostArgument)},
           "0", false);
    return 0;
}

void MethodContext::setLocalVariables(CVBCollection* locals)
{
    // Takes ownership: the collection is deleted on return, also if recording throws. A null
    // collection is recorded as a call without arguments.
    const std::unique_ptr<CVBCollection> owned(locals);
    std::vector<std::string> arguments;
    if (owned)
        for (std::size_t i = 0; i < owned->getCount(); ++i)
            arguments.push_back(plain(owned->getAt(i).getName()) + "=" + formatValue(owned->getAt(i).getValue()));
    record("setLocalVariables", std::move(arguments), "", false);
}

int MethodContext::getResult()
{
    const int result = m_aborted ? -1 : 0;
    // Goes straight to the list instead of through record, which would reset the flag hasFailed
    // reports.
    m_record->run.calls.push_back({m_number, "getResult", {}, std::to_string(result)});
    return result;
}

void MethodContext::reportAbort(int code)
{
    m_aborted = true;
    // Context 1 alone marks the whole run as aborted; another context keeps the abort to itself,
    // where its getResult turns it into -1.
    if (m_number == 1) m_record->run.aborted = true;
    record("reportAbort", {std::to_string(code)}, "", false);
}

bool MethodContext::hasFailed()
{
    // Bypasses record so that asking does not change the answer: two hasFailed calls in a row
    // agree.
    m_record->run.calls.push_back({m_number, "hasFailed", {}, yesNo(m_failed)});
    return m_failed;
}

void MethodContext::abortOnError(int code) { record("abortOnError", {std::to_string(code)}, "", false); }

int MethodContext::acknowledge(const CStrPP& prompt, const DDLong* ids)
{
    const bool scripted = scriptedFailure("acknowledge");
    // The answer is taken from the queue even if this call is scripted to fail, so later prompts
    // keep their places in the script.
    const ScriptedAnswer answer = nextAnswer();
    record("acknowledge", withIds({quoted(prompt)}, prompt, ids), std::to_string(answer.answer),
           answer.fails || scripted);
    return static_cast<int>(answer.answer);
}

bool MethodContext::addAbortMethod(const CStrPP& method)
{
    const bool scripted = scriptedFailure("addAbortMethod");
    // A scripted failure does not stop the entry being added or change the returned true; it shows
    // up in hasFailed alone.
    if (m_number == 1) m_record->run.abortMethods.push_back(method.bytes());
    record("addAbortMethod", {plain(method)}, "true", scripted);
    return true;
}

bool MethodContext::putValue(const char* builtin, const CStrPP& variable, const CDDCommonVariant& value,
                             std::string shown)
{
    const bool scripted = scriptedFailure(builtin);
    // A scripted failure skips the assignment and leaves the variable as it was. Otherwise assign
    // decides, and its refusal counts as a failure as well.
    const bool stored = !scripted && m_frame.data.assign(variable.bytes(), value);
    record(builtin, {plain(variable), std::move(shown)}, yesNo(stored), !stored);
    return stored;
}

bool MethodContext::putFloatValue(const CStrPP& variable, float value)
{
    return putValue("putFloatValue", variable, CDDCommonVariant(value), formatValue(CDDCommonVariant(value)));
}

bool MethodContext::putIntValue(const CStrPP& variable, int value)
{
    // Shown through the variable's type, so a value put into an unsigned variable is logged
    // unsigned; the value stored is not affected.
    return putValue("putIntValue", variable, CDDCommonVariant(value), shownValue(variable, CDDCommonVariant(value)));
}

bool MethodContext::putLongValue(const CStrPP& variable, DDLong value)
{
    const CDDCommonVariant put = CDDCommonVariant::fromLong(value);
    return putValue("putLongValue", variable, put, shownValue(variable, put));
}

double MethodContext::getCurrentValue()
{
    const bool scripted = scriptedFailure("getCurrentValue");
    auto& values = m_record->script.currentValues;
    double value = 0.0;
    // A scripted value is used up even if this call fails, so the next call sees the next one.
    // With values 1.5 and 2.5 and the first call failing with failedGetAnswer 7, the calls return
    // 7 and 2.5.
    if (!values.empty()) {
        value = values.front();
        values.pop_front();
    }
    if (const auto answer = failedGetAnswer(scripted)) value = static_cast<double>(*answer);
    record("getCurrentValue", {}, formatValue(CDDCommonVariant(value)), scripted);
    return value;
}

float MethodContext::getFloatValue(const CStrPP& variable)
{
    const bool scripted = scriptedFailure("getFloatValue");
    const CDDCommonVariant* found = variableValue(variable);
    const auto answer = failedGetAnswer(!found || scripted);
    // The order matters: the script's answer for a failed get comes first, then the variable's
    // value, even on a scripted failure, then 0 for an unknown variable.
    const float value = answer ? static_cast<float>(*answer) : found ? found->getFloat() : 0.0f;
    record("getFloatValue", {plain(variable)}, formatValue(CDDCommonVariant(value)), !found || scripted);
    return value;
}

DDLong MethodContext::getIntValue(const CStrPP& variable)
{
    const bool scripted = scriptedFailure("getIntValue");
    const CDDCommonVariant* found = variableValue(variable);
    // value_or evaluates its argument even when the script's answer wins, so the null check on
    // found is needed in both cases.
    const DDLong value = failedGetAnswer(!found || scripted).value_or(found ? found->getLong() : 0);
    record("getIntValue", {plain(variable)}, shownValue(variable, CDDCommonVariant::fromLong(value)), !found || scripted);
    return value;
}

DDLong MethodContext::getLongValue(const CStrPP& variable)
{
    const bool scripted = scriptedFailure("getLongValue");
    const CDDCommonVariant* found = variableValue(variable);
    // Same fallback order as getIntValue; the two are scripted and counted under separate names.
    const DDLong value = failedGetAnswer(!found || scripted).value_or(found ? found->getLong() : 0);
    record("getLongValue", {plain(variable)}, shownValue(variable, CDDCommonVariant::fromLong(value)), !found || scripted);
    return value;
}

int MethodContext::editVariableValue(const CStrPP& prompt, const DDLong* ids, const CStrPP& variable)
{
    const bool scripted = scriptedFailure("editVariableValue");
    const ScriptedAnswer answer = nextAnswer();
    // An unknown variable fails the call, but the answer has already left the queue by then.
    bool failed = answer.fails || scripted || !variableValue(variable);
    std::string shown = std::to_string(answer.answer);
    // The variable changes only on answer 0 with a value given and no failure so far. The logged
    // value is read back from the data set, so it shows what was stored.
    if (!failed && answer.answer == 0 && answer.value) {
        // A value the variable cannot hold is refused like a failed entry.
        if (m_frame.data.assign(variable.bytes(), *answer.value))
            shown += ", " + plain(variable) + "=" + shownValue(variable, m_frame.data.value(variable.bytes()));
        else
            failed = true;
    }
    record("editVariableValue", withIds({quoted(prompt), plain(variable)}, prompt, ids), std::move(shown), failed);
    // The scripted answer is returned even if the value was refused; hasFailed is what tells the
    // method.
    return static_cast<int>(answer.answer);
}

void MethodContext::abortMethod() { record("abortMethod", {}, "", false); }

void MethodContext::checkpoint() { record("checkpoint", {}, "", false); }

DDLong MethodContext::selectFromList(const CStrPP& prompt, const DDLong* ids, const CStrPP& options)
{
    const bool scripted = scriptedFailure("selectFromList");
    const ScriptedAnswer answer = nextAnswer();
    std::vector<std::string> arguments = withIds({quoted(prompt)}, prompt, ids);
    // Added after withIds so that the options follow the ids in the log.
    arguments.push_back(quoted(options));
    record("selectFromList", std::move(arguments), std::to_string(answer.answer), answer.fails || scripted);
    return answer.answer;
}

DDLong MethodContext::getItemId(const CStrPP& item)
{
    const bool scripted = scriptedFailure("getItemId");
    const CDDObject* found = m_frame.find(item.bytes());
    // An unknown item gives id 0 and sets the failed flag, which tells it from a real id.
    const DDLong id = found ? found->getcDefinition()->getID() : 0;
    record("getItemId", {plain(item)}, std::to_string(id), !found || scripted);
    return id;
}

void MethodContext::command(const char* builtin, const CStrPP& command, CommandDirection direction)
{
    const bool scripted = scriptedFailure(builtin);
    // A scripted failure is decided before sending, so sendCommand is not called for it. The
    // builtins return nothing, and the method learns the outcome through hasFailed.
    const bool sent = !scripted && m_frame.sendCommand(command.bytes(), direction);
    record(builtin, {plain(command)}, sent ? "ok" : "failed", !sent);
}

void MethodContext::readCommand(const CStrPP& name) { command("readCommand", name, CommandDirection::Read); }

void MethodContext::writeCommand(const CStrPP& name) { command("writeCommand", name, CommandDirection::Write); }

void MethodContext::displayMessage(const CStrPP& text, const DDLong* ids)
{
    const bool scripted = scriptedFailure("displayMessage");
    record("displayMessage", withIds({quoted(text)}, text, ids), "", scripted);
}

}  // namespace dtmframe
