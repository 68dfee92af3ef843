// The method run frame: context, value channel, locals and failure handling.
#include "procedures/method_frame.h"

#include <string>
#include <utility>
#include <vector>

#include "procedures/texts.h"

namespace procedures {
namespace {

// A language tag of a multilingual text at `at`: "|", two lowercase letters, "|".
bool isLanguageTag(std::string_view text, std::size_t at)
{
    const auto lower = [&](std::size_t i) { return text[i] >= 'a' && text[i] <= 'z'; };
    // The length test must stand first, since it keeps the later indexes inside the text. In
    // "x|de" the bar at 1 needs index 4 of a text of size 4, so it is no tag.
    return at + 3 < text.size() && text[at] == '|' && lower(at + 1) && lower(at + 2) && text[at + 3] == '|';
}

// The parts of a multilingual text, each with its language code: the first,
// untagged, with none.
std::vector<std::pair<std::string_view, std::string_view>> languageParts(std::string_view text)
{
    // The parts are views into `text`, which must outlive them.
    std::vector<std::pair<std::string_view, std::string_view>> parts;
    std::string_view code;
    std::size_t start = 0;
    // Example: "Change  |de|Ändern" has its tag at 8. "Change  " is stored without a code, the
    // code becomes "de", start becomes 12, and the scan resumes at 12.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!isLanguageTag(text, at)) continue;
        parts.emplace_back(code, text.substr(start, at - start));
        code = text.substr(at + 1, 2);
        start = at + 4;
        // Skips the tag's closing bar; otherwise "|de|fr|" would yield a second tag from that same
        // bar.
        at += 3;
    }
    // Added even when empty, so the result has at least one part; partIn relies on that when it
    // takes the front.
    parts.emplace_back(code, text.substr(start));
    return parts;
}

// The part of a filling in the language `code`, else its first, without the
// blanks around it.
std::string_view partIn(std::string_view filling, std::string_view code)
{
    const auto parts = languageParts(filling);
    // The fallback for a missing language. An untagged filling such as a number therefore serves
    // in each language.
    std::string_view part = parts.front().second;
    for (const auto& [partCode, text] : parts)
        if (partCode == code) part = text;
    const std::size_t first = part.find_first_not_of(' ');
    // A blank or empty part has no first character; without this return, substr would throw on
    // npos.
    if (first == std::string_view::npos) return {};
    return part.substr(first, part.find_last_not_of(' ') + 1 - first);
}

// How the user is told of a variable: by its label, as the host shows it; by
// its name where it has none.
std::string_view shownName(DDLong variable, const CStrPP& name)
{
    // The view may point into `name`, so the caller must keep that string alive while using the
    // result; the getters hold it in `item` for this reason.
    const char* label = variableLabel(variable);
    return label != nullptr ? std::string_view(label) : std::string_view(name.bytes());
}

}  // namespace

// Makes a new variant from the variable's present value at each call; handLocals passes it to the
// pool. The stored pointer is cast by m_kind, so kind and type must agree.
CDDCommonVariant* Local::value() const
{
    switch (m_kind) {
    case Kind::Int:
        return new CDDCommonVariant(*static_cast<const int*>(m_value));
    case Kind::Float:
        return new CDDCommonVariant(*static_cast<const float*>(m_value));
    case Kind::Double:
        return new CDDCommonVariant(*static_cast<const double*>(m_value));
    case Kind::Text:
        return new CDDCommonVariant(static_cast<const char*>(m_value));
    case Kind::Longs:
        break;
    }
    return new CDDCommonVariant(static_cast<const DDLong*>(m_value));
}

MethodRun::MethodRun(CAttributeCalculation& calculation, const MethodCall& call)
    : m_calculation(calculation),
      m_call(call),
      m_transferAction(isTransferAction(call.method->getcDefinition()->getID()))
{
    // In a transfer action a failed step always ends the run, whatever the host asked.
    if (m_transferAction) m_call.continueOnError = false;
    // Without a host, or when the host gives no context, m_context stays null. The steps below use
    // it untested, so the body must not run then.
    if (m_call.host == nullptr) return;
    m_context.reset(m_call.host->createMethodContext(m_call.context));
    if (m_context)
        m_context->beginMethod(m_call.context, m_call.host, m_call.method->getcDefinition(), m_call.hostArgument);
}

MethodRun::~MethodRun() = default;

CStrPP MethodRun::name(DDLong item) const
{
    // An ID outside 1 to kHighestItemId, or one without a definition, gives an empty name instead
    // of a lookup out of range.
    const CDDDefinition* definition = item > 0 && item <= kHighestItemId ? m_calculation.definition(item) : nullptr;
    return definition != nullptr ? definition->getName() : CStrPP();
}

// Called before each dialogue so that the host gets the values of that moment. The release hands
// the collection to the context.
void MethodRun::handLocals()
{
    auto locals = std::make_unique<CVBCollection>();
    for (const Local& local : m_locals) locals->Add(CStrPP(local.name()), *m_pool.push(local.value()));
    m_context->setLocalVariables(locals.release());
}

bool MethodRun::failureCheck()
{
    return check(!m_context->hasFailed());
}

void MethodRun::checkInAnAction()
{
    // Outside transfer actions a failure here does not end the run; the caller just gets the
    // host's answer.
    if (m_transferAction) failureCheck();
}

// Returns false only when the host asked to go on; otherwise a failure leaves by exception. Code
// after a false result is thus the path of a run that continues, and the flag records that it did.
bool MethodRun::check(bool wentThrough)
{
    if (!wentThrough) {
        if (!m_call.continueOnError) abortOnError();
        m_wentOnPastAFailure = true;
    }
    return wentThrough;
}

void MethodRun::abortMethod()
{
    m_context->abortMethod();
    // The exception unwinds the body, so nothing after the call runs. The 0 carries no reason;
    // that was given to the context beforehand.
    throw 0;
}

void MethodRun::abortOnError()
{
    m_context->abortOnError(0);
    throw 0;
}

void MethodRun::endAborted()
{
    throw 0;
}

void MethodRun::reportAbort()
{
    m_context->reportAbort(-2);
}

int MethodRun::finish()
{
    // The result must be fetched before the reset, which destroys the context; no step may follow.
    const int result = m_context->getResult();
    m_context.reset();
    return result;
}

// ---------------------------------------------------------------- builtins

bool MethodRun::addAbortMethod(DDLong method)
{
    const bool added = m_context->addAbortMethod(name(method));
    checkInAnAction();
    return added;
}

bool MethodRun::putFloatValue(DDLong variable, float value)
{
    // Returns the host's answer unchecked, for callers that deal with a refusal themselves; the
    // Checked form ends the run or records the failure.
    return m_context->putFloatValue(name(variable), value);
}

bool MethodRun::putIntValue(DDLong variable, int value)
{
    return m_context->putIntValue(name(variable), value);
}

bool MethodRun::putLongValue(DDLong variable, DDLong value)
{
    return m_context->putLongValue(name(variable), value);
}

void MethodRun::checkpoint()
{
    m_context->checkpoint();
}

bool MethodRun::given()
{
    // Outside an action the caller decides what a missing value means. In an action failureCheck
    // throws, so true is returned just for a value that was given.
    if (!m_transferAction) return !m_context->hasFailed();
    failureCheck();
    return true;
}

void MethodRun::endUnlessGiven(const char* text, std::string_view parameter)
{
    if (!m_context->hasFailed()) return;
    // endTold does not return, so the plain abort below is reached in transfer actions, which end
    // without a message. continueOnError plays no part: a missing value ends the run either way.
    if (!m_transferAction) endTold(text, parameter, {});
    abortOnError();
}

double MethodRun::getFloatValue(DDLong variable)
{
    const CStrPP item = name(variable);
    m_result = CDDCommonVariant(m_context->getFloatValue(item));
    endUnlessGiven(kValueNotReadText, shownName(variable, item));
    return m_result.getDouble();
}

int MethodRun::getIntValue(DDLong variable)
{
    const CStrPP item = name(variable);
    m_result = CDDCommonVariant::fromLong(m_context->getIntValue(item));
    endUnlessGiven(kValueNotReadText, shownName(variable, item));
    return m_result.getInt();
}

DDLong MethodRun::getLongValue(DDLong variable)
{
    const CStrPP item = name(variable);
    m_result = CDDCommonVariant::fromLong(m_context->getLongValue(item));
    endUnlessGiven(kValueNotReadText, shownName(variable, item));
    return m_result.getLong();
}

double MethodRun::getCurrentValue()
{
    m_result = CDDCommonVariant(m_context->getCurrentValue());
    // No variable is involved, so there is no name to fill in.
    endUnlessGiven(kMeasuredValueNotReadText, {});
    return m_result.getDouble();
}

std::optional<double> MethodRun::getFloatValueIfGiven(DDLong variable)
{
    m_result = CDDCommonVariant(m_context->getFloatValue(name(variable)));
    if (!given()) return std::nullopt;
    return m_result.getDouble();
}

std::optional<int> MethodRun::getIntValueIfGiven(DDLong variable)
{
    m_result = CDDCommonVariant::fromLong(m_context->getIntValue(name(variable)));
    if (!given()) return std::nullopt;
    return m_result.getInt();
}

int MethodRun::acknowledge(const char* prompt, const DDLong* ids)
{
    // Must precede the dialogue, or the host would show locals from an earlier one.
    handLocals();
    m_result = CDDCommonVariant(m_context->acknowledge(CStrPP(prompt), ids));
    failureCheck();
    return m_result.getInt();
}

int MethodRun::editVariableValue(const char* prompt, const DDLong* ids, DDLong variable)
{
    handLocals();
    m_result = CDDCommonVariant(m_context->editVariableValue(CStrPP(prompt), ids, name(variable)));
    failureCheck();
    return m_result.getInt();
}

DDLong MethodRun::selectFromList(const char* prompt, const DDLong* ids, const char* options)
{
    handLocals();
    m_result = CDDCommonVariant::fromLong(m_context->selectFromList(CStrPP(prompt), ids, CStrPP(options)));
    failureCheck();
    return m_result.getLong();
}

DDLong MethodRun::getItemId(DDLong item)
{
    m_result = CDDCommonVariant::fromLong(m_context->getItemId(name(item)));
    failureCheck();
    return m_result.getLong();
}

bool MethodRun::readCommand(DDLong command)
{
    m_context->readCommand(name(command));
    return failureCheck();
}

bool MethodRun::writeCommand(DDLong command)
{
    m_context->writeCommand(name(command));
    return failureCheck();
}

// The put's own answer, not hasFailed: a host may refuse a value without
// marking the run as failed.
bool MethodRun::putFloatValueChecked(DDLong variable, float value)
{
    return check(putFloatValue(variable, value));
}

bool MethodRun::putIntValueChecked(DDLong variable, int value)
{
    return check(putIntValue(variable, value));
}

bool MethodRun::putLongValueChecked(DDLong variable, DDLong value)
{
    return check(putLongValue(variable, value));
}

bool MethodRun::sendIntValue(const SentParameter& parameter, int value)
{
    // What the data set holds is what the device last gave or took; unknown
    // when the host could not give it.
    const std::optional<int> held = getIntValueIfGiven(parameter.variable);
    if (!putIntValueChecked(parameter.variable, value)) return false;
    // Calls the context directly, because the run's own writeCommand could throw on failure before
    // the read-back below.
    m_context->writeCommand(name(parameter.write));
    if (!m_context->hasFailed()) return true;
    // After a failed write the device is asked what it holds, so that the data set does not keep a
    // value the device may not have taken.
    m_context->readCommand(name(parameter.read));
    // Neither the value nor the device's answer came through: the device
    // still holds what the data set held, which the data set gets back when
    // it is known.
    if (m_context->hasFailed()) {
        if (!held) endTold(kNotSentNorHeldReadText, parameter.name, std::to_string(value));
        // A refused put-back matters only if the values differ. With 3 held and 5 entered, the
        // user is told of 3; with 5 held and 5 entered, nothing was lost.
        if (!putIntValue(parameter.variable, *held) && *held != value)
            endTold(kNotSentNorSetBackText, parameter.name, std::to_string(*held));
    }
    // The write failed even if the read-back worked, so the step still counts as failed.
    return check(false);
}

void MethodRun::endTold(std::string_view text, std::string_view parameter, std::string_view value)
{
    // The text is rebuilt with its tags, each language part filled from the same language of the
    // fillings, so it stays multilingual for the host.
    std::string shown;
    for (const auto& [code, part] : languageParts(text)) {
        if (!code.empty()) (shown += '|').append(code) += '|';
        std::string filled(part);
        const std::pair<std::string_view, std::string_view> fillings[] = {{"{parameter}", partIn(parameter, code)},
                                                                          {"{value}", partIn(value, code)}};
        for (const auto& [mark, filling] : fillings)
            for (std::size_t at = filled.find(mark); at != std::string::npos;
                 at = filled.find(mark, at + filling.size()))
                filled.replace(at, mark.size(), filling);
        shown += filled;
    }
    acknowledge(shown.c_str());
    // Ends the run even when the host asked to go on.
    abortOnError();
}

// ---------------------------------------------------------------- parameterised entries

int methodParameterValue(CAttributeCalculation& calculation, int context, const CDDObject* method)
{
    const CDDNamedVariant* parameter = method->getcDefinition()->getNamedParameters()->getBegin();
    if (parameter == nullptr) return 0;
    // An unnamed parameter is itself the value; a named one holds a variable's ID.
    if (parameter->getName().Length() == 0) return parameter->getInt();

    // The parameter names a variable by ID; the value read is released at once.
    const int id = parameter->getInt();
    CDDDefinition* variable = id > 0 && id <= kHighestItemId ? calculation.definition(id) : nullptr;
    IHostServices* services = calculation.services();
    // 0 also stands for an unknown variable, absent services or a value not given, so a caller
    // cannot tell these from a real 0.
    if (variable == nullptr || services == nullptr) return 0;
    const std::unique_ptr<CDDCommonVariant> value(services->getVariableValue(context, variable));
    return value ? value->getInt() : 0;
}

}  // namespace procedures
