/*
 * Carries out the program's commands on a Session and returns each result as JSON. The item
 * commands resolve the names they are given before they ask the module for attributes or validity,
 * and read the module's error reports last. A method run first prepares the frame and its
 * simulated device, then reports what the run changed. Registration goes through the module's own
 * entry points; registry failures on the way reach a thread-local slot through the exported
 * function at the end, provided that a watch is alive on the calling thread.
 */
#include "commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

#include "errors.h"
#include "frame/registry.h"
#include "frame/text.h"
#include "win/registry_store_access.h"
#include "item_json.h"
#include "module_requests.h"
#include "names.h"

namespace dtmframe::app {
namespace {

// Role codes and special-item codes a frame asks the information object for.
constexpr int kRoleCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                              10001, 10002, 10003, 10004, 10005, 10006, 10007};
constexpr int kSpecialItemCodes[] = {0, 1, 2};

// The device's table: the selector parameter, and the commands whose
// parameters it keeps once per entry (the 31-point table value, and the
// level and volume of the level table).
constexpr const char* kTableSelector = "trans1_tab_entry";
constexpr const char* kTableCommands[] = {"read_trans1_tab_x_y_value", "read_trans1_lin_table_x",
                                          "read_trans1_lin_table_y"};

// Where a device-type manager of this family registers, under HKEY_LOCAL_MACHINE;
// the device name is the last component.
constexpr const char* kRegistrationParent = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\";

// The module's text is Windows-1252 and JSON needs UTF-8, so bytes above 0x7F have to be
// converted: a degree sign, 0xB0, becomes 0xC2 0xB0.
Json utf8(const std::string& bytes) { return cp1252ToUtf8(bytes); }

Json namesJson(const std::vector<std::string>& names)
{
    Json list = Json::array();
    for (const std::string& name : names) list.push_back(utf8(name));
    return list;
}

// The calculated attributes; for a variable also its current value.
Json shownItem(Frame& frame, const CDDObject& item)
{
    Json shown = attributesJson(*calculated(frame, item));
    if (item.getcDefinition()->getKind() == DDKindVariable) {
        // The value comes from the frame's data set, not from the calculated item. The declared
        // type goes along with it, as the variant alone does not tell how the number is to be
        // shown.
        const CDDCommonVariant value = frame.dataSet().value(nameOf(item));
        shown["value"] = {{"value", valueJson(value, frame.dataSet().type(nameOf(item)))},
                          {"kind", valueKindName(value.getKind())}};
    }
    return shown;
}

// Called once the module has answered, so that reports made during those answers are included. The
// braced lists that use it keep this order, as they are evaluated from left to right.
Json moduleErrors(const Frame& frame) { return namesJson(frame.errorReports()); }

// The kinds are compared first, so an integer 1 and a double 1 differ even if both print as 1.
// Within a kind, two values that format alike count as the same.
bool sameValue(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    return a.getKind() == b.getKind() && formatValue(a) == formatValue(b);
}

std::string hresultText(HRESULT result)
{
    // Ten characters and the terminator fit easily. The cast is needed because HRESULT is signed
    // while %X takes an unsigned number: E_FAIL gives 0x80004005.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

// Wording of last resort, from the status alone, for a refusal whose cause neither the watch nor a
// second look at the store could tell.
std::string registryProblem(LONG status)
{
    switch (status) {
    case ERROR_BADDB: return "the registry store is unreadable (not a registry store, or damaged)";
    case ERROR_ACCESS_DENIED: return "access to the registry store is denied";
    case ERROR_PATH_NOT_FOUND: return "the registry store cannot be located";
    default: return "the registry store cannot be read (error " + std::to_string(status) + ")";
    }
}

// As the output shows every path (a message escapes it further).
Json registryFile()
{
    const char* file = std::getenv("DTM_REGISTRY_FILE");
    // A variable that is set but empty counts as unset. Null is what registryStoreNamed takes as
    // the sign for the default store.
    return file && *file ? Json(outputText(file)) : Json(nullptr);
}

// Which store a message is about.
std::string registryStoreNamed()
{
    const Json file = registryFile();
    return file.is_null() ? " (the per-user default store)" : " (DTM_REGISTRY_FILE=" + file.get<std::string>() + ")";
}

// The first failure that the registry stand-ins in the program (its own
// and the module's copy) report on this thread while one is watched.
struct RegistryFailure {
    // The code can be set while the cause is empty, so readers test the two separately.
    LONG code = ERROR_SUCCESS;
    std::string cause;
};
// Points into the watch alive on this thread, and is null when there is none. Being thread-local,
// it keeps a failure on another thread out of this thread's report.
thread_local std::optional<RegistryFailure>* t_registryFailure = nullptr;

// Watches for the registry failures of the calls made while it lives.
class RegistryFailureWatch {
public:
    // Watches do not nest: the destructor sets the slot to null rather than back to an earlier
    // watch. Keep one at a time on a thread, and end it before calling a function that makes its
    // own.
    RegistryFailureWatch() { t_registryFailure = &m_first; }
    // Runs before m_first is destroyed, so the slot does not point at a dead object.
    ~RegistryFailureWatch() { t_registryFailure = nullptr; }
    // A copy would have its own m_first while the slot still pointed at the first one, so failures
    // would be missed.
    RegistryFailureWatch(const RegistryFailureWatch&) = delete;
    RegistryFailureWatch& operator=(const RegistryFailureWatch&) = delete;
    const std::optional<RegistryFailure>& first() const { return m_first; }

private:
    std::optional<RegistryFailure> m_first;
};

// Does not return, which is why readBack can end its handler with this call and no return value.
[[noreturn]] void storeUnreadable(const std::string& cause)
{
    throw FrameError("the registry store cannot be read: " + cause + registryStoreNamed());
}

// Fails with a clear message when the store behind the key cannot be read.
void checkRegistryStore(const std::string& key)
{
    HKEY handle = nullptr;
    const RegistryFailureWatch watch;
    // Opened for reading only, to learn the status; the handle is closed again at once.
    const LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle);
    if (status == ERROR_SUCCESS) RegCloseKey(handle);
    // A missing key is no failure: the store could be read, and nothing is registered under that
    // key yet.
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) return;
    // A shortage of memory says nothing about the store, so it leaves as bad_alloc and not as a
    // message about the registry.
    if (status == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
    // The cause as the refusal met it; looked for again only where none was
    // reported, as a store another process changes meanwhile may look sound.
    if (watch.first() && !watch.first()->cause.empty()) storeUnreadable(watch.first()->cause);
    if (const std::string cause = winshim::registryReadProblem(); !cause.empty()) storeUnreadable(cause);
    throw FrameError(registryProblem(status) + registryStoreNamed());
}

// The key's values read back, a store that cannot be read named by the
// cause its refusal met.
std::optional<std::vector<RegistryValue>> readBack(const std::string& key)
{
    // The result is passed on as it is. An empty optional, as against an empty list, is what
    // registrationCommand shows as a key that does not exist.
    const RegistryFailureWatch watch;
    try {
        return readRegistryKey(HKEY_LOCAL_MACHINE, key);
    } catch (const FrameError&) {
        // Without a cause to add, the caught error goes on unchanged. Other exceptions, such as
        // bad_alloc, are not caught here at all.
        if (!watch.first() || watch.first()->cause.empty()) throw;
        storeUnreadable(watch.first()->cause);
    }
}

// The module answers only that it failed; the cause its registry reported
// as it failed names it: a store it could not write, in the system's own
// words, a key that another process deleted meanwhile, or a registration
// key with subkeys, which unregister does not delete, or memory that ran out
// (which the module may answer itself). Without one (a module that reports
// nothing), a write that stops short names what keeps the store from being
// written now, if anything does.
[[noreturn]] void registrationFailed(const char* call, HRESULT result, const std::optional<RegistryFailure>& failure)
{
    // With nothing further known, the message stays at this, for example "DllRegisterServer failed
    // (0x80004005)".
    std::string message = std::string(call) + " failed (" + hresultText(result) + ")";
    // Memory is tested first, from either side: the module may return E_OUTOFMEMORY itself, or
    // return a general failure after its registry reported the shortage.
    if (result == E_OUTOFMEMORY || (failure && failure->code == ERROR_NOT_ENOUGH_MEMORY)) {
        message += ": out of memory";
    } else if (failure && failure->code == ERROR_KEY_DELETED) {
        message += ": another process deleted the registration key meanwhile" + registryStoreNamed();
    } else if (failure && failure->code == ERROR_KEY_HAS_CHILDREN) {
        // Once a failure was reported, its cause is used even when empty. The store is probed for
        // a write problem only when no failure was reported at all.
        message += ": the registration key has subkeys, which are not deleted with it" + registryStoreNamed();
    } else if (const std::string cause = failure ? failure->cause : winshim::registryWriteProblem(); !cause.empty()) {
        message += ": the registry store cannot be written: " + cause + registryStoreNamed();
    }
    throw FrameError(message);
}

Json registryValueJson(const RegistryValue& value)
{
    Json data;
    // Shown as a number only when it has the four bytes a DWORD needs; one of another length falls
    // through to the last branch and is shown as text.
    if (value.type == REG_DWORD && value.data.size() == 4)
        data = std::stoul(value.text());
    else if (value.type == REG_SZ || value.type == REG_EXPAND_SZ)
        data = utf8(value.text());
    else
        data = value.text();
    // The size counts the raw bytes stored, whatever form the data is shown in.
    return {{"name", utf8(value.name)},
            {"type", registryTypeName(value.type)},
            {"data", data},
            {"size", value.data.size()}};
}

// Roles, special items and data categories are asked for first and held back. They enter the
// output when the walk over the answers reaches the language list, which fixes their place in it.
Json informationJson(const ModuleLibrary& module)
{
    const DeviceInformation info(asking("the information object", [&] { return module.createInformation(); }));
    // Names the question in the words used if the module fails on it, such as "the information
    // object for roleItemName(10001)".
    const auto question = [](const char* name, const auto& argument) {
        return "the information object for " + std::string(name) + "(" + escapedText(argument) + ")";
    };
    Json roles = Json::array();
    for (int role : kRoleCodes) {
        const std::string name = asking(question("roleItemName", std::to_string(role)), [&] { return info.roleItemName(role); });
        roles.push_back({{"role", role}, {"name", utf8(name)}});
    }
    Json specials = Json::array();
    for (int code : kSpecialItemCodes) {
        const std::string name =
            asking(question("specialItemName", std::to_string(code)), [&] { return info.specialItemName(code); });
        specials.push_back({{"code", code}, {"name", utf8(name)}});
    }
    // The index is the item ID. Only entries other than 0 are listed, while the count shown covers
    // the whole table.
    const std::vector<std::uint16_t> categories = asking("the data categories", [&] { return module.dataCategories(); });
    Json nonZero = Json::array();
    for (std::size_t id = 0; id < categories.size(); ++id)
        if (categories[id] != 0) nonZero.push_back({{"id", id}, {"category", categories[id]}});

    Json shown = {{"module", outputText(module.path().string())}};
    forEachAnswer(info, [&](const char* name, const auto& answer) {
        // The answers are integers or strings, and this lambda is compiled for both. The choice
        // has to be made at compile time, since utf8 does not accept an int.
        if constexpr (std::is_same_v<std::decay_t<decltype(answer)>, int>) {
            shown[name] = answer;
        } else if (std::string_view(name) != "languageList") {
            shown[name] = utf8(answer);
        } else {
            // The roles before the language list; each language, then the
            // special items after it.
            Json languages = Json::array();
            // For "a,b", start goes 0, 2, 4 and stops beyond the size of 3, giving the keys a and
            // b. A trailing comma yields a last, empty key. The test for an empty answer is needed
            // because start 0 would otherwise pass and ask for a language without a name.
            for (std::size_t start = 0; !answer.empty() && start <= answer.size();) {
                const std::size_t end = std::min(answer.find(',', start), answer.size());
                const std::string key = answer.substr(start, end - start);
                // The module gets the key in its own bytes; the UTF-8 form serves the error text
                // only.
                const std::string text = asking(question("languageText", cp1252ToUtf8(key)), [&] { return info.languageText(key); });
                languages.push_back({{"key", utf8(key)}, {"text", utf8(text)}});
                start = end + 1;
            }
            shown["roleItemNames"] = roles;
            shown[name] = utf8(answer);
            shown["languages"] = languages;
            shown["specialItemNames"] = specials;
        }
    });
    shown["dataCategories"] = {{"count", categories.size()}, {"nonZero", nonZero}};
    return shown;
}

}  // namespace

// Asks the session for the library rather than a frame, as the information object and the
// categories come from the module directly.
Json infoCommand(Session& session)
{
    const ModuleLibrary& module = session.library();
    return namedByModule(module, [&] { return informationJson(module); });
}

// Items keep the order in which the frame holds them, unlike in dumpCommand, which sorts by ID.
Json itemsCommand(Session& session)
{
    Frame& frame = session.frame();
    Json items = Json::array();
    for (const auto& item : frame.items()) items.push_back(registrationJson(*item));
    return {{"count", frame.items().size()}, {"items", items}, {"moduleErrors", moduleErrors(frame)}};
}

// The result follows the order of the names, and a name given twice is shown twice.
Json showCommand(Session& session, const std::vector<std::string>& names)
{
    // Every name is checked before the module is asked anything.
    std::vector<const CDDObject*> items;
    for (const std::string& name : names) items.push_back(&session.item(name));
    Frame& frame = session.frame();
    Json shown = Json::array();
    for (const CDDObject* item : items) shown.push_back(shownItem(frame, *item));
    return {{"items", shown}, {"moduleErrors", moduleErrors(frame)}};
}

Json dumpCommand(Session& session)
{
    Frame& frame = session.frame();
    std::vector<const CDDObject*> items;
    for (const auto& item : frame.items()) items.push_back(item.get());
    // Sorts pointers, so the frame's own list stays as it is. Items with equal IDs would keep
    // their order.
    std::stable_sort(items.begin(), items.end(), [](const CDDObject* a, const CDDObject* b) {
        return a->getcDefinition()->getID() < b->getcDefinition()->getID();
    });
    Json shown = Json::array();
    for (const CDDObject* item : items) shown.push_back(shownItem(frame, *item));
    return {{"count", shown.size()}, {"items", shown}, {"moduleErrors", moduleErrors(frame)}};
}

// Names and kinds are checked in a first pass, so an unsuitable item late in the list stops the
// command before the module has judged the earlier ones.
Json validCommand(Session& session, const std::vector<std::string>& names)
{
    std::vector<const CDDObject*> items;
    for (const std::string& name : names) {
        const CDDObject& item = session.item(name);
        const enumDDObjectKind kind = item.getcDefinition()->getKind();
        if (kind != DDKindVariable && kind != DDKindMethod && kind != DDKindMenu)
            throw UsageError("'" + cp1252ToUtf8(nameOf(item)) + "' is a " + kindName(kind) +
                             ": only variables, methods and menus have a validity");
        items.push_back(&item);
    }
    Frame& frame = session.frame();
    Json answers = Json::array();
    for (const CDDObject* item : items) {
        Json answer = itemHeader(*item);
        answer["valid"] = validity(frame, *item);
        answers.push_back(answer);
    }
    return {{"items", answers}, {"moduleErrors", moduleErrors(frame)}};
}

// Lists what the frame has gathered about commands and dependencies; no item's attributes are
// calculated for it.
Json relationsCommand(Session& session)
{
    Frame& frame = session.frame();
    Json commands = Json::array();
    for (const CommandRelation& relation : frame.commandRelations())
        commands.push_back({{"command", utf8(relation.command)},
                            {"transaction", relation.transaction},
                            {"request", namesJson(relation.requestVariables)},
                            {"reply", namesJson(relation.replyVariables)}});
    Json dependencies = Json::array();
    for (const DependencySet& set : frame.dependencySets())
        dependencies.push_back({{"variable", utf8(set.variable)}, {"items", namesJson(set.items)}});
    return {{"commands", commands}, {"dependencies", dependencies}, {"moduleErrors", moduleErrors(frame)}};
}

namespace {

// "NAME@N" as NAME and N (from 1); "NAME" as NAME and 0 (every call).
std::pair<std::string, int> callOf(const char* option, const std::string& text)
{
    // The last '@' separates, so a name may contain one itself: "A@B@3" is A@B and 3. The name may
    // come back empty, which the callers have to refuse.
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos) return {text, 0};
    const std::string digits = text.substr(at + 1);
    // Accepts bare digits only, so "+3", "-1" and " 3" are refused before parseLong sees them.
    const bool decimal = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Zero in whatever length is refused, because 0 is the mark for "every call". Leading zeros
    // are fine: "007" is 7.
    if (!decimal || digits.find_first_not_of('0') == std::string::npos)
        throw UsageError(std::string(option) + " '" + text + "': expected NAME@N with N a call number from 1");
    bool outOfRange = false;
    const std::optional<DDLong> call = parseLong(digits, outOfRange);
    if (!call) throw UsageError(std::string(option) + " '" + text + "': " + outOfRangeMessage(digits));
    return {text.substr(0, at), static_cast<int>(*call)};
}

// A value of an integer variable as the number it is (unsigned for the
// unsigned kinds).
std::int64_t numberOf(const CDDCommonVariant& value, std::optional<enumDDVariableType> type)
{
    // The 64-bit result lets a 32-bit unsigned 4294967295 compare as itself and not as -1.
    if (const auto number = unsignedValue(value, type)) return *number;
    return value.getLong();
}

// ENTRY of --device NAME[ENTRY]=VALUE: a value the table's selector can
// hold, inside one of its declared ranges.
DDLong tableEntry(Session& session, const std::string& preset, const std::string& text)
{
    // The selector's name comes from the device, so runCommand has to call keepDeviceTable before
    // a preset gets here.
    Frame& frame = session.frame();
    const std::string& selector = frame.device().tableSelector();
    const CDDCommonVariant entry = session.typedValue("--device", preset, selector, text);
    const std::optional<enumDDVariableType> type = frame.device().parameters().type(selector);
    const std::string context = "--device '" + preset + "': ";
    // The entry must fit the selector's own type before its declared ranges are looked at.
    if (!frame.device().parameters().converted(selector, entry))
        throw UsageError(context + "the selector '" + selector + "' cannot hold entry " + formatValue(entry, type));
    const std::unique_ptr<CDDVariable> variable = frame.calculateAs<CDDVariable>(selector);
    const CDDType* declared = variable->getTypeInfo();
    // A selector that declares no bounds accepts whatever its type can hold.
    if (!declared || (declared->getMinValues().empty() && declared->getMaxValues().empty()))
        return entry.getLong();
    // Lower and upper bounds are kept in separate maps by range number, and a range may have just
    // one of them. The set joins both, each number once and in order.
    std::set<int> ranges;
    for (const auto& [range, bound] : declared->getMinValues()) ranges.insert(range);
    for (const auto& [range, bound] : declared->getMaxValues()) ranges.insert(range);
    const std::int64_t number = numberOf(entry, type);
    std::string shown;
    for (const int range : ranges) {
        const auto min = declared->getMinValues().find(range);
        const auto max = declared->getMaxValues().find(range);
        const bool hasMin = min != declared->getMinValues().end();
        const bool hasMax = max != declared->getMaxValues().end();
        // Lying inside one range is enough, and a missing bound leaves that side open. With ranges
        // 1 to 5 and 10 to 31, entry 7 fails both, and the message then lists "1 to 5, 10 to 31".
        if ((!hasMin || number >= numberOf(min->second, type)) && (!hasMax || number <= numberOf(max->second, type)))
            return entry.getLong();
        if (!shown.empty()) shown += ", ";
        shown += (hasMin ? formatValue(min->second, type) : "any") + " to " + (hasMax ? formatValue(max->second, type) : "any");
    }
    throw UsageError(context + "entry " + formatValue(entry, type) + " is outside the range of the selector '" +
                     selector + "' (" + shown + ")");
}

void presetDevice(Session& session, const std::string& preset)
{
    Frame& frame = session.frame();
    SimulatedDevice& device = frame.device();
    const std::string context = "--device '" + preset + "': ";
    // The first '=' separates, so the value may contain more of them: "x=a=b" sets x to a=b.
    const std::size_t equals = preset.find('=');
    if (equals == std::string::npos) throw UsageError(context + "expected NAME=VALUE or NAME[ENTRY]=VALUE");
    std::string name = preset.substr(0, equals);
    const std::string text = preset.substr(equals + 1);
    std::optional<std::string> entryText;
    if (const std::size_t open = name.find('['); open != std::string::npos) {
        // Reading the last character is defined here, as a name in which '[' was found is not
        // empty.
        if (name.back() != ']') throw UsageError(context + "expected NAME[ENTRY]=VALUE");
        // Leaves out both brackets: in "v[12]", with size 5 and open at 1, two characters are
        // taken from position 2, giving 12. The erase then cuts the name to v. An empty pair of
        // brackets still counts as an entry, with empty text.
        entryText = name.substr(open + 1, name.size() - open - 2);
        name.erase(open);
    }
    if (name.empty()) throw UsageError(context + "the variable name is empty");
    const CDDCommonVariant value = session.typedValue("--device", preset, name, text);
    // A variable that no command carries, or that only shares a masked
    // field, has no value of its own in the device.
    if (device.addressesOf(name).empty())
        throw UsageError(context + "no device command carries '" + name + "' in a field of its own");
    // Both ways of setting answer false when the variable cannot hold the value, and share the
    // error below.
    bool held = false;
    if (entryText) {
        // Checked before the entry text is read, so an entry given for a variable outside the
        // table is answered with this message and not with one about the selector.
        if (!device.keepsPerEntry(name))
            throw UsageError(context + "the device keeps '" + name + "' once, not per table entry");
        held = device.setTableValue(name, tableEntry(session, preset, *entryText), value);
    } else {
        held = device.preset(name, value);
    }
    if (!held)
        throw UsageError(context + "'" + name + "' cannot hold " + formatValue(value, device.parameters().type(name)));
}

// Values by name, each as its variable holds it; NAME[ENTRY] is NAME's value
// in one entry of the device's table.
Json valuesJson(const DataSet& variables, const std::vector<std::pair<std::string, CDDCommonVariant>>& values)
{
    Json list = Json::array();
    for (const auto& [name, value] : values) {
        // The type is looked up under the bare name: "v[5]" is cut to v. Without a bracket find
        // gives npos, and substr then keeps the whole name.
        const std::string_view variable = std::string_view(name).substr(0, name.find('['));
        list.push_back({{"name", utf8(name)}, {"value", valueJson(value, variables.type(variable))}});
    }
    return list;
}

// An entry of the device's table, a value of its selector.
Json entryJson(const SimulatedDevice& device, DDLong entry)
{
    // Wrapped as a variant so that the entry is shown in the selector's type, like a value of the
    // selector itself.
    return valueJson(CDDCommonVariant::fromLong(entry), device.parameters().type(device.tableSelector()));
}

// The entries of the device's table that hold a value; null for a device
// without a table.
Json deviceTableJson(const SimulatedDevice& device)
{
    // Null tells a device that keeps no table from one whose table is still empty, which gives an
    // empty list of entries.
    if (!device.keepsTable()) return nullptr;
    Json entries = Json::array();
    for (const auto& [entry, values] : device.table())
        entries.push_back({{"entry", entryJson(device, entry)}, {"values", valuesJson(device.parameters(), {values.begin(), values.end()})}});
    return {{"selector", utf8(device.tableSelector())},
            {"selected", entryJson(device, device.selectedEntry())},
            {"entries", entries}};
}

}  // namespace

// Options that can be judged without the frame are read first, so a mistake there ends the command
// early. Then the frame is prepared, the state before the run is noted, and the run's effects are
// gathered.
Json runCommand(Session& session, const RunRequest& request)
{
    const DDLong hostArgument = parseLongOption("--argument", request.hostArgument);
    const DDLong context = parseLongOption("--context", request.context);
    const CDDObject& method = session.item(request.method, DDKindMethod);
    MethodScript script;
    for (const std::string& answer : request.answers) script.answers.push_back(parseAnswer(answer));
    for (const std::string& text : request.currentValues) {
        // Read as --set reads a double, in its words.
        try {
            script.currentValues.push_back(parseVariableValue(DDTypeDouble, text).getDouble());
        } catch (const UsageError& error) {
            throw UsageError("--current-value '" + text + "': " + error.what());
        }
    }
    for (const std::string& text : request.failingBuiltins) {
        const auto [name, call] = callOf("--fail-builtin", text);
        if (!canFail(name)) throw UsageError("--fail-builtin '" + text + "': '" + name + "' is no builtin that can fail");
        // Call numbers collect in a set, so x@2 and x@5 together fail the second and the fifth
        // call of x. A name without a number fails on every call.
        if (call == 0)
            script.failingBuiltins.insert(name);
        else
            script.failingCalls[name].insert(call);
    }
    Frame& frame = session.frame();
    frame.setContext(context);
    // Must precede the presets: NAME[ENTRY] needs to know the selector and which variables are
    // kept per entry.
    frame.keepDeviceTable(kTableSelector, {std::begin(kTableCommands), std::end(kTableCommands)});
    for (const std::string& text : request.failingCommands) {
        const auto [name, call] = callOf("--fail", text);
        if (name.empty()) throw UsageError("--fail '" + text + "': the command name is empty");
        std::string command;
        try {
            // The device is given the item's own name, not the text typed, and only after the
            // session has accepted it as a command.
            command = nameOf(session.item(name, DDKindCommand));
        } catch (const UsageError& error) {
            throw UsageError("--fail '" + text + "': " + error.what());
        }
        if (call == 0)
            frame.device().setCommandFails(command);
        else
            frame.device().setCommandCallFails(command, call);
    }
    for (const std::string& preset : request.devicePresets) presetDevice(session, preset);

    RunOptions options;
    options.continueOnError = request.continueOnError;
    options.hostArgument = hostArgument;
    // A copy, taken after all the setup, so the comparison below shows what changed from here on.
    const DataSet::Values before = frame.dataSet().values();
    // Drops transfers recorded earlier, so that those reported belong to this run.
    frame.device().clearTransfers();
    const MethodRun run = askModule(method, "running", [&] {
        // The script is moved into the run and must not be used afterwards.
        return frame.runMethod(method.getcDefinition()->getID(), std::move(script), options);
    });

    Json calls = Json::array();
    for (const MethodCall& call : run.calls)
        calls.push_back({{"context", call.context},
                         {"name", call.name},
                         {"arguments", call.arguments},
                         {"answer", call.answer.empty() ? Json(nullptr) : Json(call.answer)}});
    Json changed = Json::array();
    for (const auto& [name, value] : frame.dataSet().values()) {
        const auto old = before.find(name);
        // A variable that had no value before counts as changed, with null as its earlier value;
        // one that had a value is listed only if kind or text differs.
        if (old != before.end() && sameValue(old->second, value)) continue;
        const std::optional<enumDDVariableType> type = frame.dataSet().type(name);
        changed.push_back({{"variable", utf8(name)},
                           {"before", old == before.end() ? Json(nullptr) : valueJson(old->second, type)},
                           {"after", valueJson(value, type)}});
    }
    Json transfers = Json::array();
    for (const DeviceTransfer& transfer : frame.device().transfers())
        transfers.push_back({{"command", utf8(transfer.command)},
                             {"direction", transfer.direction == CommandDirection::Read ? "read" : "write"},
                             {"failed", transfer.failed},
                             {"values", valuesJson(frame.device().parameters(), transfer.values)}});
    Json out = itemHeader(method);
    out["result"] = run.result;
    out["aborted"] = run.aborted;
    out["abortMethods"] = namesJson(run.abortMethods);
    out["calls"] = calls;
    out["changedValues"] = changed;
    out["deviceCommands"] = transfers;
    // Read after the run, so it shows the presets together with whatever the method wrote.
    out["deviceTable"] = deviceTableJson(frame.device());
    out["contextsCreated"] = run.contextsCreated;
    out["contextsDeleted"] = run.contextsDeleted;
    out["moduleErrors"] = moduleErrors(frame);
    return out;
}

// The caller's pointer is set as soon as the module has succeeded and left alone before that. If
// reading the key back then throws, the caller can still tell that the registry was changed.
Json registrationCommand(Session& session, bool registering, const char*& made)
{
    const ModuleLibrary& module = session.library();
    // The device name is joined on in the module's own bytes, as the registry calls take them; the
    // key is converted only for the output.
    const std::string key = kRegistrationParent + namedByModule(module, [&] {
        return asking("the information object for deviceName",
                      [&] { return DeviceInformation(module.createInformation()).deviceName(); });
    });
    // Comes before the module is called, so an unreadable store is reported by its cause and not
    // as a failed registration.
    checkRegistryStore(key);
    const char* call = registering ? "DllRegisterServer" : "DllUnregisterServer";
    HRESULT result = S_OK;
    {
        // The block ends this watch before readBack starts its own. The failure has to be used
        // inside it, since first() refers into the watch.
        const RegistryFailureWatch watch;
        result = registering ? module.registerServer() : module.unregisterServer();
        // Only S_OK passes: S_FALSE, which the SUCCEEDED macro would let through, is treated as a
        // failure.
        if (result != S_OK) registrationFailed(call, result, watch.first());
    }
    made = registering ? "registered (DllRegisterServer succeeded)" : "unregistered (DllUnregisterServer succeeded)";

    // Shows what the registry holds now rather than what the call claimed. When the key is gone,
    // exists is false and the list of values is empty.
    const std::optional<std::vector<RegistryValue>> values = readBack(key);
    Json shown = Json::array();
    if (values)
        for (const RegistryValue& value : *values) shown.push_back(registryValueJson(value));
    return {{"command", registering ? "register" : "unregister"},
            {"result", result},
            {"registryFile", registryFile()},
            {"key", utf8("HKEY_LOCAL_MACHINE\\" + key)},
            {"exists", values.has_value()},
            {"values", shown}};
}

}  // namespace dtmframe::app

// The program's collector of registry failures (win/registry_store_access.h),
// exported for the module's copy of the registry stand-ins.
extern "C" void winshim_registry_failure_v1(LONG code, const char* cause)
{
    std::optional<dtmframe::app::RegistryFailure>* first = dtmframe::app::t_registryFailure;
    // Reports made while nobody watches are dropped, and so are those after the first, which is
    // the one nearest the origin of the trouble.
    if (!first || *first) return;
    // The module's code may be the caller, so no exception may leave this function.
    try {
        // The text is copied, as the watch is read after the caller's pointer may have gone; a
        // null cause becomes an empty one. If the copy throws, that happens before the slot is
        // touched, so the handler finds it still empty.
        first->emplace(dtmframe::app::RegistryFailure{code, cause ? cause : ""});
    } catch (...) {
        // Without memory for the cause, its code alone is kept (an empty
        // text takes none), and the cause judged afterwards.
        first->emplace(dtmframe::app::RegistryFailure{code, {}});
    }
}
