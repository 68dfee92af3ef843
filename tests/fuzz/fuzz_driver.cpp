/*
 * Turns a string of bytes into a bounded series of requests to a frame: values set, attributes and
 * validity asked for, commands sent, scripted methods run. The constructor sorts the frame's items
 * by kind and keeps copies of the data set and the device parameters. A run decodes its steps from
 * one Input, stops at the first problem and then restores those copies, so that one input does not
 * influence the next. Problems are exceptions, a foreign object as answer, unbalanced method
 * contexts, and a changed number of live library objects.
 */
#include "fuzz_driver.h"

#include <bit>
#include <cmath>
#include <limits>

#include "engine/attribute_calculation.h"
#include "support/dispatchers.h"

namespace fuzz {
namespace {

using test_support::AttributeDispatcher;
using test_support::kAttributeDispatchers;

using test_support::ValidityDispatcher;
using test_support::kValidityDispatchers;

// Builtins a script can make fail on every call.
constexpr const char* kBuiltins[] = {
    "acknowledge",  "addAbortMethod", "displayMessage", "editVariableValue", "getCurrentValue",
    "getFloatValue", "getIntValue",   "getItemId",      "getLongValue",      "selectFromList",
    "putFloatValue", "putIntValue",   "putLongValue",   "readCommand",       "writeCommand",
};

// The same value, kind and bits alike: -0.0 is not 0.0, and a NaN is itself.
bool sameValue(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    // Values of different kinds differ even when their numbers agree, so an Int 1 in place of a
    // Double 1.0 gets restored. The cases below can then rely on both sides having the same kind.
    if (a.getKind() != b.getKind()) return false;
    switch (a.getKind()) {
    case CDDCommonVariant::Empty: return true;
    case CDDCommonVariant::Float: return std::bit_cast<std::uint32_t>(a.getFloat()) == std::bit_cast<std::uint32_t>(b.getFloat());
    case CDDCommonVariant::Double: return std::bit_cast<std::uint64_t>(a.getDouble()) == std::bit_cast<std::uint64_t>(b.getDouble());
    case CDDCommonVariant::String: return a == b;
    case CDDCommonVariant::LongPointer: return a.getLongPointer() == b.getLongPointer();
    default: return a.getLong() == b.getLong();
    }
}

// Puts back every value that differs from start; a set whose variables
// changed (none of the requests can do that) is copied whole.
void restoreValues(dtmframe::DataSet& current, const dtmframe::DataSet& start, std::uint64_t& restoredAt)
{
    // An unchanged generation means that nothing was written since the last restore, which saves
    // walking through all values.
    if (current.generation() == restoredAt) return;
    const dtmframe::DataSet::Values& now = current.values();
    if (now.size() != start.values().size()) {
        current = start;
    } else {
        // Both iterators advance together. That is sound because the sizes were found equal, so
        // was cannot pass its end before is does.
        auto was = start.values().begin();
        for (auto is = now.begin(); is != now.end(); ++is, ++was) {
            if (is->first != was->first) {
                current = start;
                // The assignment replaces the container that now and is refer to, so the loop must
                // not take another step.
                break;
            }
            // Writes while the loop walks the same container. The name is known to exist at this
            // point, so a value is replaced and no entry is added.
            if (!sameValue(is->second, was->second)) current.set(was->first, was->second);
        }
    }
    // Read after the writes above, since those can move the generation themselves.
    restoredAt = current.generation();
}

// IDs no item has.
constexpr DDLong kForeignIds[] = {0, -1, -2, std::numeric_limits<DDLong>::min(), kHighestItemId + 1, 1052, 4096,
                                  std::numeric_limits<DDLong>::max()};

// These limits keep the work for one input bounded, however long it is.
constexpr int kMaxSteps = 48;
constexpr int kMaxMethodRuns = 3;
constexpr std::size_t kMaxAnswers = 12;

// The class comes from its own choice and not from the definition's kind, so the two may disagree.
// The remainder is 0 to 7, which leaves only 7 for the default.
std::unique_ptr<CDDObject> objectOfKind(std::uint8_t choice, const CDDDefinition& definition)
{
    switch (choice % 8) {
    case 0: return std::make_unique<CDDVariable>(definition);
    case 1: return std::make_unique<CDDCommand>(definition);
    case 2: return std::make_unique<CDDMenu>(definition);
    case 3: return std::make_unique<CDDMethod>(definition);
    case 4: return std::make_unique<CDDBlock>(definition);
    case 5: return std::make_unique<CDDCollection>(definition);
    case 6: return std::make_unique<CDDUnit>(definition);
    default: return std::make_unique<CDDRefresh>(definition);
    }
}

// Favours the edge values: raw bits are taken only for the remainders 8 and 9. Case 7 gives small
// whole numbers, so a byte of 0xFE becomes -2.
float pickFloat(Input& input)
{
    switch (input.byte() % 10) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return std::numeric_limits<float>::infinity();
    case 2: return -std::numeric_limits<float>::infinity();
    case 3: return -0.0f;
    case 4: return std::numeric_limits<float>::max();
    case 5: return std::numeric_limits<float>::lowest();
    case 6: return std::numeric_limits<float>::denorm_min();
    case 7: return static_cast<float>(static_cast<std::int8_t>(input.byte()));
    default: return std::bit_cast<float>(input.word());
    }
}

double pickDouble(Input& input)
{
    switch (input.byte() % 8) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return -std::numeric_limits<double>::infinity();
    case 2: return std::numeric_limits<double>::max();
    case 3: return std::numeric_limits<double>::lowest();
    // Finite as a double but far beyond the largest float, which is about 3.4e38.
    case 4: return 1e300;
    // Gives quarters from -32 to 31.75; the byte 0xFD is -3 and becomes -0.75.
    case 5: return static_cast<double>(static_cast<std::int8_t>(input.byte())) / 4;
    default: return std::bit_cast<double>(input.wide());
    }
}

DDLong pickLong(Input& input)
{
    switch (input.byte() % 6) {
    case 0: return std::numeric_limits<DDLong>::min();
    case 1: return std::numeric_limits<DDLong>::max();
    case 2: return -1;
    case 3: return static_cast<DDLong>(input.byte());
    default: return static_cast<DDLong>(input.word());
    }
}

}  // namespace

std::uint32_t Input::word()
{
    std::uint32_t value = 0;
    // The first byte ends up highest: 01 02 03 04 gives 0x01020304.
    for (int i = 0; i < 4; ++i) value = value << 8 | byte();
    return value;
}

std::uint64_t Input::wide() { return static_cast<std::uint64_t>(word()) << 32 | word(); }

std::string Input::bytes(std::size_t maxLength)
{
    // The added 1 makes maxLength itself possible. The text can still turn out shorter, because
    // the loop also ends when the input is used up.
    const std::size_t length = below(maxLength + 1);
    std::string text;
    for (std::size_t i = 0; i < length && !empty(); ++i) text.push_back(static_cast<char>(byte()));
    return text;
}

Driver::Driver(const std::filesystem::path& modulePath) : m_frame(std::make_unique<dtmframe::Frame>(modulePath))
{
    for (const auto& item : m_frame->items()) {
        // These plain pointers refer to items the frame owns, so they are valid only as long as
        // m_frame is.
        m_items.push_back(item.get());
        const std::string& name = item->getcDefinition()->name().bytes();
        switch (item->getcDefinition()->getKind()) {
        case DDKindVariable: m_variables.push_back(name); break;
        case DDKindCommand: m_commands.push_back(name); break;
        case DDKindMethod: m_methods.push_back(name); break;
        default: break;
        }
    }
    // Copied before the first request, as every later restore goes back to this state.
    m_startData = m_frame->dataSet();
    m_startDevice = m_frame->device().parameters();
    m_dataRestoredAt = m_frame->dataSet().generation();
    m_deviceRestoredAt = m_frame->device().parameters().generation();
}

Driver::~Driver() = default;

std::string Driver::run(const std::uint8_t* data, std::size_t size)
{
    m_problem.clear();
    m_frame->clearCollectionCache();
    // Counted with the collection cache empty, as is the count at the end; otherwise a collection
    // cached during the run would look like a leftover object.
    const long before = CDDPersistent::liveObjects();
    Input input(data, size);
    m_frame->setContext(static_cast<int>(input.byte() % 4));
    int methodRuns = 0;
    try {
        for (int step = 0; step < kMaxSteps && !input.empty(); ++step) {
            switch (input.byte() % 8) {
            case 0:
            case 1: setValue(input); break;
            case 2:
            case 3: requestAttributes(input); break;
            case 4: requestValidity(input); break;
            case 5: sendCommand(input); break;
            case 6:
                // The counter also rises for refused runs. The fourth and later choices of a
                // method use up a step but take no further bytes.
                if (methodRuns++ < kMaxMethodRuns) runMethod(input);
                break;
            default: m_frame->setContext(static_cast<int>(pickLong(input))); break;
            }
            if (!m_problem.empty()) break;
        }
    } catch (const std::exception& error) {
        m_problem = std::string("a request threw: ") + error.what();
    } catch (...) {
        m_problem = "a request threw something that is no std::exception";
    }
    // Placed after the handlers so that the frame is also reset when a request threw.
    restore();
    m_frame->clearCollectionCache();
    const long after = CDDPersistent::liveObjects();
    // An earlier problem is kept, since objects left behind may just be its consequence.
    if (m_problem.empty() && after != before)
        m_problem = "library objects alive: " + std::to_string(before) + " before, " + std::to_string(after) + " after";
    return m_problem;
}

void Driver::restore()
{
    restoreValues(m_frame->dataSet(), m_startData, m_dataRestoredAt);
    restoreValues(m_frame->device().parameters(), m_startDevice, m_deviceRestoredAt);
    m_frame->device().clearHeld();
    // Only commands made to fail in this run are listed. One that is listed twice is simply
    // switched back twice.
    for (const std::string& command : m_failingCommands) m_frame->device().setCommandFails(command, false);
    m_failingCommands.clear();
    m_frame->device().clearTransfers();
    m_frame->clearErrorReports();
    m_frame->resetServiceCounts();
    m_frame->setContext(0);
}

const std::string& Driver::pickName(Input& input, const std::vector<std::string>& names)
{
    // The list must not be empty, because no index would be valid then.
    return names[input.below(names.size())];
}

CDDCommonVariant Driver::pickValue(Input& input)
{
    switch (input.byte() % 8) {
    case 0: return CDDCommonVariant();
    case 1: return CDDCommonVariant(static_cast<int>(pickLong(input)));
    case 2: return CDDCommonVariant::fromLong(pickLong(input));
    case 3: return CDDCommonVariant(pickFloat(input));
    case 4: return CDDCommonVariant(pickDouble(input));
    case 5: return CDDCommonVariant(input.flag());
    case 6: return CDDCommonVariant(CStrPP(input.bytes(40)));
    default: return CDDCommonVariant(CStrPP(std::string(input.below(600), static_cast<char>(input.byte()))));
    }
}

void Driver::setValue(Input& input)
{
    ++m_requests.values;
    // Bit 0x10 takes a free name, 0x20 the device's parameters, and bit 1 assign in place of set.
    // So 0x21 assigns to a registered name on the device.
    const std::uint8_t how = input.byte();
    const std::string name = how & 0x10 ? input.bytes(12) : pickName(input, m_variables);
    const CDDCommonVariant value = pickValue(input);
    dtmframe::DataSet& target = how & 0x20 ? m_frame->device().parameters() : m_frame->dataSet();
    if (how & 1) {
        target.assign(name, value);
    } else if (target.contains(name)) {
        target.set(name, value);
    }
}

std::unique_ptr<CDDObject> Driver::pickObject(Input& input)
{
    const std::uint8_t how = input.byte();
    // Seven of eight choices copy a registered item. The copy belongs to the caller, so requests
    // fill it and not the frame's own item.
    if (how % 8 != 0) return std::unique_ptr<CDDObject>(m_items[input.below(m_items.size())]->clone());
    // No item has this ID: any kind, any name (a registered one included).
    const DDLong id = how & 0x10 ? kForeignIds[input.below(std::size(kForeignIds))] : pickLong(input);
    // The picked number can fall into the items' range by chance. A copy of a real item is used
    // then, so an object built below has an ID outside that range.
    if (id >= 1 && id <= kHighestItemId) return std::unique_ptr<CDDObject>(m_items[input.below(m_items.size())]->clone());
    const std::string name = how & 0x20 ? m_items[input.below(m_items.size())]->getcDefinition()->name().bytes()
                                        : input.bytes(16);
    const CDDDefinition definition(id, CStrPP(name), static_cast<enumDDObjectKind>(input.byte() % 13));
    return objectOfKind(input.byte(), definition);
}

void Driver::requestAttributes(Input& input)
{
    ++m_requests.attributes;
    const AttributeDispatcher dispatcher = kAttributeDispatchers[input.below(std::size(kAttributeDispatchers))];
    std::unique_ptr<CDDObject> object = pickObject(input);
    CDDObject* answer = (m_frame->calculation().*dispatcher)(m_frame->context(), object.get());
    // Null and the given object are both accepted. Any other object has no owner here and is
    // deleted, while the given one stays with its unique_ptr.
    if (answer != nullptr && answer != object.get()) {
        m_problem = "an attribute request answered another object than it was given";
        delete answer;
    }
}

void Driver::requestValidity(Input& input)
{
    ++m_requests.validity;
    const ValidityDispatcher dispatcher = kValidityDispatchers[input.below(std::size(kValidityDispatchers))];
    // The answer is not looked at; this request can fail only by throwing or by leaving objects
    // behind.
    std::unique_ptr<CDDObject> object = pickObject(input);
    (m_frame->calculation().*dispatcher)(m_frame->context(), object.get());
}

void Driver::sendCommand(Input& input)
{
    ++m_requests.commands;
    const std::string& command = pickName(input, m_commands);
    const std::uint8_t how = input.byte();
    if (how & 2) {
        m_frame->device().setCommandFails(command);
        // Noted for restore. Until then the command keeps failing, also for later steps of the
        // same run.
        m_failingCommands.push_back(command);
    }
    m_frame->sendCommand(command, how & 1 ? dtmframe::CommandDirection::Write : dtmframe::CommandDirection::Read);
}

void Driver::runMethod(Input& input)
{
    const std::string& method = pickName(input, m_methods);
    dtmframe::MethodScript script;
    const std::size_t answers = input.below(kMaxAnswers + 1);
    for (std::size_t i = 0; i < answers; ++i) {
        dtmframe::ScriptedAnswer answer;
        const std::uint8_t how = input.byte();
        // One byte decides several things. For 0x78 the answer is 120 % 4 = 0, the bits 0x70 are
        // all set so the call fails, and 0x08 adds a value.
        answer.answer = how & 0x80 ? pickLong(input) : static_cast<DDLong>(how % 4);
        answer.fails = (how & 0x70) == 0x70;
        if (how & 0x08) answer.value = pickValue(input);
        script.answers.push_back(std::move(answer));
    }
    const std::size_t currentValues = input.below(5);
    for (std::size_t i = 0; i < currentValues; ++i) script.currentValues.push_back(pickDouble(input));
    // Half of the choices let all builtins work. Otherwise bit i stands for entry i of the list,
    // so 5 makes acknowledge and displayMessage fail. One word has room for 32 entries.
    const std::uint32_t failing = input.byte() & 1 ? input.word() : 0;
    for (std::size_t i = 0; i < std::size(kBuiltins); ++i)
        if (failing & (1u << i)) script.failingBuiltins.insert(kBuiltins[i]);
    // The count of 0 to 2 is drawn once, at the start of the loop.
    for (std::size_t i = input.below(3); i > 0; --i) {
        const std::string& command = pickName(input, m_commands);
        m_frame->device().setCommandFails(command);
        m_failingCommands.push_back(command);
    }
    dtmframe::RunOptions options;
    const std::uint8_t how = input.byte();
    options.continueOnError = how & 1;
    options.runAbortMethods = !(how & 2);
    options.hostArgument = how & 4 ? static_cast<int>(pickLong(input)) : 0;
    ++m_requests.methodRuns;
    const dtmframe::MethodRun run = m_frame->runMethod(method, std::move(script), options);
    m_requests.builtinCalls += static_cast<long>(run.calls.size());
    // Each method context made during the run has to be deleted by its end, also when a builtin
    // failed or the method was aborted.
    if (run.contextsCreated != run.contextsDeleted)
        m_problem = method + ": " + std::to_string(run.contextsCreated) + " method contexts made, " +
                    std::to_string(run.contextsDeleted) + " deleted";
}

}  // namespace fuzz
