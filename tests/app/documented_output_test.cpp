// The program's output as docs/dtmframe.md documents it: for items of every
// kind, `show` prints exactly the documented keys, each of the documented
// type, with the value of the getter the manual names; `items`, `valid`,
// `relations` and `run` print their documented keys. The expected objects are
// built here from the manual's tables and the frame library's answers, not
// from the program's own code.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "frame/frame.h"
#include "frame/information.h"
#include "frame/text.h"
#include "program.h"

using app_test::ProgramTest;
using nlohmann::json;

namespace {

// The module's strings are cp1252 bytes while the program's JSON is UTF-8, so each text is
// converted before it is compared; a raw byte above 127 would not match.
json text(const CStrPP& bytes) { return dtmframe::cp1252ToUtf8(bytes.bytes()); }
// An absent text becomes null, which keeps it apart from a text that is present but empty, shown
// as "".
json text(const std::optional<CStrPP>& bytes) { return bytes ? text(*bytes) : json(nullptr); }
json name(const CDDDefinition& definition) { return text(definition.name()); }
json name(const std::optional<CDDDefinition>& definition) { return definition ? name(*definition) : json(nullptr); }

// Absence becomes null and not 0 or false, so an attribute that is missing and one that is set to
// zero stay distinguishable in the comparison.
template <class T>
json optional(const std::optional<T>& value)
{
    return value ? json(*value) : json(nullptr);
}

// A float as the manual prints it, in its shortest form: the double that the
// shortest text of the float reads back as.
json number(float value)
{
    // The shortest form of a float takes at most some 15 characters, as in -1.1754944e-38, so 32
    // are ample and the conversion's error code needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // `to_chars` writes no terminating zero, so the text ends at `result.ptr`. Going through text
    // matters: 0.1f widened directly would be 0.10000000149011612, while its shortest text "0.1"
    // reads back as the double 0.1.
    return std::stod(std::string(buffer, result.ptr));
}

// The manual: a value of the unsigned kinds is shown as the unsigned number it is.
bool unsignedKind(enumDDVariableType type)
{
    // The answer is passed as `asUnsigned` to `value`, where it changes how Int and Long are shown
    // and leaves the other kinds alone.
    return type == DDTypeUnsigned || type == DDTypeEnumerated || type == DDTypeBitEnumerated || type == DDTypeIndex;
}

// Maps a variant to the JSON type that belongs to its kind. The variant itself does not know
// whether its integer is meant as unsigned, so the caller must say so, as a rule from the
// variable's type through `unsignedKind`.
json value(const CDDCommonVariant& v, bool asUnsigned = false)
{
    switch (v.getKind()) {
    case CDDCommonVariant::Empty: return nullptr;
    // The cast keeps the low 32 bits: a stored -1 is documented as 4294967295 when the type is
    // unsigned, and as -1 otherwise.
    case CDDCommonVariant::Int: return asUnsigned ? json(static_cast<std::uint32_t>(v.getInt())) : json(v.getInt());
    case CDDCommonVariant::Long: return asUnsigned ? json(static_cast<std::uint32_t>(v.getLong())) : json(v.getLong());
    case CDDCommonVariant::Float: return number(v.getFloat());
    case CDDCommonVariant::Double: return v.getDouble();
    case CDDCommonVariant::Bool: return v.getBool();
    case CDDCommonVariant::String: return text(v.getString());
    // No JSON form is defined here for a pointer, so this kind leaves the switch and fails the
    // test below.
    case CDDCommonVariant::LongPointer: break;
    }
    // ADD_FAILURE records the failure and goes on, which a function with a return value needs, as
    // FAIL would return without one. The null then lets the remaining keys still be compared.
    ADD_FAILURE() << "a value of kind " << v.getKind();
    return nullptr;
}

json valueWithKind(const CDDCommonVariant& v, bool asUnsigned = false)
{
    // Indexed by the number of the kind, so the order of these names must follow the order of the
    // enumeration in `CDDCommonVariant`.
    static const char* const kinds[] = {"empty", "int", "long", "float", "double", "bool", "string", "longPointer"};
    return {{"value", value(v, asUnsigned)}, {"kind", kinds[v.getKind()]}};
}

// Works for each list type with `getCount` and `getAt` whose elements a `name` overload accepts. A
// null list gives null, an empty one gives []; the two are different answers in the comparison.
template <class List>
json names(const List* list)
{
    if (!list) return nullptr;
    // A default-constructed json is null, so without this an empty list would look like an absent
    // one.
    json out = json::array();
    for (std::size_t i = 0; i < list->getCount(); ++i) out.push_back(name(list->getAt(i)));
    return out;
}

// Lists the set bits from the lowest up: mask 5 gives [0, 2], mask 0 gives an empty list.
json bits(std::uint32_t mask)
{
    json on = json::array();
    // The shift binds tighter than the &, so this tests bit number `bit` of the mask. The mask is
    // unsigned, so bit 31 is handled like the others.
    for (int bit = 0; bit < 32; ++bit)
        if (mask >> bit & 1u) on.push_back(bit);
    return on;
}

json access(const std::optional<enumDDAccessType>& a)
{
    if (!a) return nullptr;
    // Only the online value is tested for; a present value other than that one is documented as
    // offline.
    return *a == DDAccessOnline ? "online" : "offline";
}

const char* typeName(enumDDVariableType type)
{
    // The switch has no default, so that a compiler can warn when an enumerator is added without a
    // name. A number outside the enumeration falls through to "?", which then shows up as a
    // difference.
    switch (type) {
    case DDTypeFloat: return "float";
    case DDTypeDouble: return "double";
    case DDTypeInteger: return "integer";
    case DDTypeUnsigned: return "unsigned";
    case DDTypeEnumerated: return "enumerated";
    case DDTypeBitEnumerated: return "bitEnumerated";
    case DDTypeIndex: return "index";
    case DDTypeString: return "string";
    case DDTypeTimeStamp: return "timeStamp";
    }
    return "?";
}

json blockType(const std::optional<enumDDBlockType>& type)
{
    if (!type) return nullptr;
    // The enumeration's value is the index, so physical, transducer and function must be its
    // values 0, 1 and 2.
    static const char* const names[] = {"physical", "transducer", "function"};
    return names[*type];
}

// Builds the three keys that open each item's object, and a command's block as well. Callers add
// the keys of the kind to the result. The item must have a definition, as the pointer is followed
// unchecked.
json header(const CDDObject& item)
{
    const CDDDefinition& definition = *item.getcDefinition();
    return {{"id", definition.getID()}, {"name", name(definition)}, {"kind", app_test::kindName(definition.getKind())}};
}

// ---------------------------------------------------------------- show, by the manual's lists

json variableType(const CDDType* type)
{
    if (!type) return nullptr;
    // Decided once from the type and then applied to bounds, default and enumerators alike, so
    // that they are all read in the same way as the variable's value.
    const bool asUnsigned = unsignedKind(type->getType());
    // Minima and maxima come separately, each with its range number, and are joined here by that
    // number. A range with one bound keeps null for the other: minima {0: 1} with maxima {0: 5, 1:
    // 9} give range 0 from 1 to 5 and range 1 from null to 9. The map also sorts by range number,
    // which matters because arrays are compared element by element.
    std::map<int, std::pair<json, json>> bounds;
    for (const auto& [range, v] : type->getMinValues()) bounds[range].first = value(v, asUnsigned);
    for (const auto& [range, v] : type->getMaxValues()) bounds[range].second = value(v, asUnsigned);
    json ranges = json::array();
    for (const auto& [range, pair] : bounds) ranges.push_back({{"range", range}, {"min", pair.first}, {"max", pair.second}});
    json enumerators = json::array();
    for (std::size_t i = 0; i < type->enumerators().getCount(); ++i) {
        const CDDEnumerator& e = type->enumerators().getAt(i);
        // The value is wrapped in a variant only so that `value` can apply the same unsigned rule
        // as for the bounds.
        enumerators.push_back({{"value", value(CDDCommonVariant::fromLong(e.getValue()), asUnsigned)},
                               {"description", text(e.getDescription())},
                               {"help", text(e.getHelp())}});
    }
    json bitEnumerators = json::array();
    for (std::size_t i = 0; i < type->bitEnumerators().getCount(); ++i) {
        const CDDBitEnumerator& e = type->bitEnumerators().getAt(i);
        // Bit values can use the top bit: for an unsigned type, -2147483648 (bit 31 alone) is
        // documented as 2147483648. Unlike a plain enumerator, a bit enumerator also names a
        // method, or null if it has none.
        bitEnumerators.push_back({{"value", value(CDDCommonVariant::fromLong(e.getValue()), asUnsigned)},
                                  {"description", text(e.getDescription())},
                                  {"help", text(e.getHelp())},
                                  {"method", name(e.getMethod())}});
    }
    return {{"code", type->getType()},
            {"name", typeName(type->getType())},
            {"size", optional(type->getSize())},
            {"displayFormat", text(type->getDisplayFormat())},
            {"editFormat", text(type->getEditFormat())},
            {"scalingFactor", optional(type->getScalingFactor())},
            {"maxRangeNo", optional(type->getMaxRangeNo())},
            {"ranges", ranges},
            {"default", type->getDefaultValue() ? valueWithKind(*type->getDefaultValue(), asUnsigned) : json(nullptr)},
            {"enumerators", enumerators},
            {"bitEnumerators", bitEnumerators},
            {"maxEnumIndex", optional(type->getMaxEnumIndex())},
            {"maxBitEnumIndex", optional(type->getMaxBitEnumIndex())}};
}

// Describes one side of a transaction, request or reply. A null list gives null, which differs
// from a side that exists and has no items.
json dataItems(const CDDDataItemList* list)
{
    if (!list) return nullptr;
    json out = json::array();
    for (std::size_t i = 0; i < list->getCount(); ++i) {
        const CDDDataItem& item = list->getAt(i);
        // A data item is either a constant or a reference to a variable, and the key of the other
        // form is null. The reference is asked for only when the item is not a constant. A
        // constant without a value leaves both keys null.
        const bool constant = item.getKind() == DDDataItemConstant;
        out.push_back({{"variable", constant ? json(nullptr) : name(item.reference().getDefinition())},
                       {"constant", constant && item.getConstantValue() ? value(*item.getConstantValue()) : json(nullptr)},
                       {"mask", optional(item.getMask())}});
    }
    return out;
}

json documentedShow(dtmframe::Frame& frame, const std::string& itemName)
{
    // The item is calculated anew against the frame's current data set, so values that the program
    // gets by --set must be assigned to the frame before this call.
    const std::unique_ptr<CDDObject> item = frame.calculate(itemName);
    json out = header(*item);
    out["available"] = item->getAttributesAvailable();
    // The chain finds the concrete class and adds the keys of that kind. An item that matches no
    // branch keeps only its header and `available`.
    if (const auto* v = dynamic_cast<const CDDVariable*>(item.get())) {
        out["label"] = text(v->getLabel());
        out["help"] = text(v->getHelp());
        out["classMask"] = v->getClassInfo().getMask();
        // Derived from the same mask as `classMask`, so the two keys have to agree in the
        // program's output too.
        out["classBits"] = bits(v->getClassInfo().getMask());
        out["type"] = variableType(v->getTypeInfo());
        out["constantUnit"] = text(v->getConstantUnit());
        out["handling"] = {{"read", optional(v->getHandling(DDHandlingRead))}, {"write", optional(v->getHandling(DDHandlingWrite))}};
        out["actions"] = {{"preEdit", names(v->getPreEditActions())},   {"postEdit", names(v->getPostEditActions())},
                          {"preRead", names(v->getPreReadActions())},   {"postRead", names(v->getPostReadActions())},
                          {"preWrite", names(v->getPreWriteActions())}, {"postWrite", names(v->getPostWriteActions())}};
        // The value is read from the frame's data set, whereas the other keys of a variable come
        // from the calculated item.
        out["value"] = valueWithKind(frame.dataSet().value(itemName), unsignedKind(v->getTypeInfo()->getType()));
    } else if (const auto* c = dynamic_cast<const CDDCommand*>(item.get())) {
        const CDDBlock* block = c->getBlock();
        out["block"] = block ? json(header(*block)) : json(nullptr);
        // The further keys are added only when there is a block. Writing a key into the null set
        // above would turn it into an object, and a command without a block would no longer be
        // documented as null.
        if (block) {
            out["block"]["type"] = blockType(block->getType());
            out["block"]["number"] = optional(block->getNumber());
            out["block"]["blockKind"] = static_cast<int>(block->getBlockKind());
        }
        out["index"] = c->getIndex() ? json(c->getIndex()->getIndex()) : json(nullptr);
        // Three outcomes: null if the command states no operation, "read" for the read value,
        // "write" for a value other than that.
        out["operation"] = !c->getOperation() ? json(nullptr) : json(*c->getOperation() == DDOperationRead ? "read" : "write");
        json transactions = json::array();
        for (std::size_t i = 0; i < c->getTransactionSet()->getCount(); ++i) {
            const CDDTransaction& t = c->getTransactionSet()->getAt(i);
            transactions.push_back({{"number", t.getNumber()}, {"request", dataItems(t.getRequest())}, {"reply", dataItems(t.getReply())}});
        }
        out["transactions"] = transactions;
    } else if (const auto* m = dynamic_cast<const CDDMenu*>(item.get())) {
        out["access"] = access(m->getAccess());
        out["label"] = text(m->getLabel());
        out["help"] = text(m->getHelp());
        out["actions"] = {{"preRead", names(m->getPreReadActions())},   {"postRead", names(m->getPostReadActions())},
                          {"preWrite", names(m->getPreWriteActions())}, {"postWrite", names(m->getPostWriteActions())}};
        // Entries keep the order of the menu. An entry that refers to no item gets null for `item`
        // through the optional overload of `name`, while its description and help are still shown.
        json entries = json::array();
        for (std::size_t i = 0; i < m->getMenuItems()->getCount(); ++i) {
            const CDDMenuItem& e = m->getMenuItems()->getAt(i);
            entries.push_back({{"item", name(e.getDefinition())},
                               {"description", text(e.getDescription())},
                               {"help", text(e.getHelp())},
                               {"readOnly", optional(e.getQualification(DDQualificationReadOnly))}});
        }
        out["entries"] = entries;
    } else if (const auto* m = dynamic_cast<const CDDMethod*>(item.get())) {
        out["label"] = text(m->getLabel());
        out["help"] = text(m->getHelp());
        out["access"] = access(m->getAccess());
        out["classMask"] = m->getClassInfo().getMask();
        out["classBits"] = bits(m->getClassInfo().getMask());
        out["validity"] = optional(m->getValidity());
    } else if (const auto* c = dynamic_cast<const CDDCollection*>(item.get())) {
        out["label"] = text(c->getLabel());
        out["help"] = text(c->getHelp());
        // As with menu entries, the order of the collection's members is part of what is compared.
        json members = json::array();
        for (std::size_t i = 0; i < c->getMemberSet()->getCount(); ++i) {
            const CDDMember& member = c->getMemberSet()->getAt(i);
            members.push_back({{"name", text(member.getName())},
                               {"item", name(member.definition())},
                               {"description", text(member.description())},
                               {"help", text(member.help())}});
        }
        out["members"] = members;
    } else if (const auto* u = dynamic_cast<const CDDUnit*>(item.get())) {
        out["unit"] = name(u->getUnit());
        out["reread"] = names(u->getReread());
    } else if (const auto* r = dynamic_cast<const CDDRefresh*>(item.get())) {
        out["changed"] = names(r->getChanged());
        out["reread"] = names(r->getReread());
    } else if (const auto* b = dynamic_cast<const CDDBlock*>(item.get())) {
        out["type"] = blockType(b->getType());
        out["number"] = optional(b->getNumber());
        out["blockKind"] = static_cast<int>(b->getBlockKind());
    }
    return out;
}

// Names the first place where two JSON values differ: a key the one has and
// the other lacks, a type, or a value.
std::string firstDifference(const json& shown, const json& documented, const std::string& path = "")
{
    // The JSON library has separate types for signed, unsigned and floating numbers: a 5 parsed
    // from the output is unsigned, one built here from an int is signed. Pairs of numbers are
    // therefore let through and judged by value at the end.
    if (shown.type() != documented.type() && !(shown.is_number() && documented.is_number()))
        return path + ": shown as " + shown.type_name() + " " + shown.dump() + ", documented " +
               documented.type_name() + " " + documented.dump();
    if (documented.is_object()) {
        // Both directions are checked before any value, so a key too many is reported like a key
        // too few. The first loop also guarantees that `shown[key]` exists in the last one, which
        // reading a const object by key requires.
        for (const auto& [key, v] : documented.items())
            if (!shown.contains(key)) return path + "." + key + ": missing";
        for (const auto& [key, v] : shown.items())
            if (!documented.contains(key)) return path + "." + key + ": not documented";
        for (const auto& [key, v] : documented.items())
            if (std::string d = firstDifference(shown[key], v, path + "." + key); !d.empty()) return d;
        return "";
    }
    if (documented.is_array()) {
        // The sizes must agree before the elements are compared by index; otherwise the loop could
        // read past the end of `documented`, or overlook surplus documented elements.
        if (shown.size() != documented.size())
            return path + ": " + std::to_string(shown.size()) + " elements, documented " + std::to_string(documented.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (std::string d = firstDifference(shown[i], documented[i], path + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        return "";
    }
    // The library counts 2 and 2.0 as equal, so the first test is what tells an integer from a
    // floating number. For strings, booleans and null it is false on both sides, and only the
    // values decide.
    if (shown.is_number_float() != documented.is_number_float() || shown != documented)
        return path + ": shown " + shown.dump() + ", documented " + documented.dump();
    // An empty text means no difference, which is why the tests compare the result with "".
    return "";
}

// The keys of an object, and of each object in a list under it.
std::set<std::string> keysOf(const json& object)
{
    // Takes the keys of `object` itself; for nested objects the tests call it again on each
    // element. Being a set, it ignores order, so a comparison with `Keys` asks for exactly the
    // same names.
    std::set<std::string> keys;
    for (const auto& [key, v] : object.items()) keys.insert(key);
    return keys;
}

using Keys = std::set<std::string>;

using DocumentedOutputTest = ProgramTest;

// `info` by the manual's table: each key with the information object's
// answer that the manual names, the roles and codes it lists, a language per
// key of the language list, and the data-category table's size and non-zero
// entries.
json documentedInfo(const std::string& modulePath)
{
    // Declared before `info` and so destroyed after it: the library outlives the information
    // object that was created from it.
    dtmframe::ModuleLibrary library(modulePath);
    const dtmframe::DeviceInformation info(library.createInformation());
    const auto utf8 = [](const std::string& bytes) { return dtmframe::cp1252ToUtf8(bytes); };
    json roles = json::array();
    // Roles 0 to 15 and then 10001 to 10007 make 23 entries, in this order; a role missing from
    // the output shows as a difference in length.
    for (int role = 0; role <= 15; ++role) roles.push_back({{"role", role}, {"name", utf8(info.roleItemName(role))}});
    for (int role = 10001; role <= 10007; ++role) roles.push_back({{"role", role}, {"name", utf8(info.roleItemName(role))}});
    json specials = json::array();
    for (int code = 0; code <= 2; ++code) specials.push_back({{"code", code}, {"name", utf8(info.specialItemName(code))}});
    json languages = json::array();
    // Splits the list at its commas, keeping its order. An empty list gives no pass through the
    // loop and so an empty array.
    std::istringstream list(info.languageList());
    for (std::string key; std::getline(list, key, ',');)
        languages.push_back({{"key", utf8(key)}, {"text", utf8(info.languageText(key))}});
    json nonZero = json::array();
    // The position in the table is the id. For a table 0, 7, 0, 2 the count is 4 and the non-zero
    // entries are id 1 with 7 and id 3 with 2.
    const std::vector<std::uint16_t> categories = library.dataCategories();
    for (std::size_t id = 0; id < categories.size(); ++id)
        if (categories[id] != 0) nonZero.push_back({{"id", id}, {"category", categories[id]}});
    // The path is normalised as text alone, without looking at the file system, so "a/../b.so" is
    // documented as "b.so".
    json documented = {{"module", std::filesystem::path(modulePath).lexically_normal().string()},
                       {"roleItemNames", roles},
                       {"languages", languages},
                       {"specialItemNames", specials},
                       {"dataCategories", {{"count", categories.size()}, {"nonZero", nonZero}}}};
    // Each answer under the name of its question.
    dtmframe::forEachAnswer(info, [&](const char* name, const auto& answer) {
        // The lambda is instantiated for each type of answer. The choice must be made at compile
        // time, because `utf8` takes a string and would not compile for an int.
        if constexpr (std::is_same_v<std::decay_t<decltype(answer)>, int>) documented[name] = answer;
        else documented[name] = utf8(answer);
    });
    return documented;
}

}  // namespace

TEST_F(DocumentedOutputTest, InfoPrintsEachAnswerUnderItsDocumentedKey)
{
    // The real module, and the test module, whose language list is not empty.
    for (const std::string& module : {std::string(TVQ_MODULE_PATH), app_test::kFixtureModule}) {
        const json out = runJson({"--module", module, "info"});
        EXPECT_EQ(firstDifference(out, documentedInfo(module)), "") << module;
    }
    // The real module's answers differ key by key, so a key that showed
    // another key's answer would not pass (the module path is the file loaded).
    json out = runJson({"info"});
    out.erase("module");
    // Maps each value back to the key that showed it. `emplace` does not insert a value that is
    // already there, so a second key with the same value fails, and the message names both keys.
    // Arrays and objects are left out.
    std::map<json, std::string> keyOf;
    for (const auto& [key, value] : out.items())
        if (value.is_primitive()) {
            EXPECT_TRUE(keyOf.emplace(value, key).second) << key << " = " << keyOf[value];
        }
    // Keeps the check above from passing on too little: at least 20 keys must have taken part.
    EXPECT_GE(keyOf.size(), 20u);
    // Makes sure that the comparison of languages above had entries to compare for at least one
    // module.
    EXPECT_FALSE(runJson({"--module", app_test::kFixtureModule, "info"})["languages"].empty());
}

TEST_F(DocumentedOutputTest, ShowPrintsTheDocumentedKeysWithTheGettersValues)
{
    // Items of every kind, chosen so that each key meets a value that tells a
    // wrong getter: display and edit formats that differ, ranges, a constant
    // unit with a scaling factor, enumerators and bit enumerators, actions of
    // of every kind, no handling rights, a constant data item and masks, member
    // entries with descriptions and read-only marks, a method that is not valid.
    const std::vector<std::string> names = {
        "func1_AI_hi_lim", "trans1_damping", "phys_tag_desc", "phys_permitted_mode", "trans1_lin_type",
        "trans1_tab_x_value_0", "__TVQ__device_man_id", "trans1_tab_y_value_0", "trans1_tab_actual_number",
        "trans1_tab_max_number", "phys_diagnosis", "_TVQGSD_ChannelSetup01",
        "write_phys_pa_set_unit_to_bus", "read_func1_AI_out",
        "Tab_s_OV_v0_offline", "download_variables", "Page_diagnosis_general", "upload_variables",
        "meth_post_trans1_lin_type", "meth_invisible",
        "profil_par", "TB_PRIMARY_UNIT", "calibration_refresh", "transducer_block_1"};
    std::vector<std::string> args{"show"};
    args.insert(args.end(), names.begin(), names.end());
    // One run shows all the names, and its items are matched to `names` by position.
    const json out = runJson(args);
    EXPECT_EQ(keysOf(out), (Keys{"items", "moduleErrors"}));
    EXPECT_EQ(out["moduleErrors"], json::array());
    // ASSERT and not EXPECT, because the code below indexes `items` by the positions in `names`.
    ASSERT_EQ(out["items"].size(), names.size());

    // Loads the module in the test process as well. It has to be the one the program uses when no
    // --module is given, or the two sides would describe different items.
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const json documented = documentedShow(frame, names[i]);
        EXPECT_EQ(firstDifference(out["items"][i], documented), "") << names[i];
    }
    // The chosen items reach the values that tell the keys apart: for each
    // pair of twin keys, an item of the kind where the two differ, so that a
    // key showing its twin's attribute would not pass.
    const std::vector<std::pair<std::string, std::vector<std::string>>> twins = {
        {"variable", {"/label", "/help"}},
        {"variable", {"/handling/read", "/handling/write"}},
        {"variable", {"/actions/preEdit", "/actions/postEdit", "/actions/preRead", "/actions/postRead",
                      "/actions/preWrite", "/actions/postWrite"}},
        {"variable", {"/type/displayFormat", "/type/editFormat"}},
        {"variable", {"/type/scalingFactor", "/type/maxRangeNo"}},
        {"variable", {"/type/ranges/0/min", "/type/ranges/0/max"}},
        {"variable", {"/type/enumerators", "/type/bitEnumerators"}},
        {"variable", {"/type/maxEnumIndex", "/type/maxBitEnumIndex"}},
        {"variable", {"/type/enumerators/0/description", "/type/enumerators/0/help"}},
        {"variable", {"/type/bitEnumerators/0/description", "/type/bitEnumerators/0/help"}},
        {"command", {"/transactions/0/request", "/transactions/0/reply"}},
        {"menu", {"/label", "/help"}},
        {"menu", {"/actions/preRead", "/actions/postRead", "/actions/preWrite", "/actions/postWrite"}},
        {"menu", {"/entries/0/description", "/entries/0/help"}},
        {"method", {"/label", "/help"}},
        {"collection", {"/members/0/description", "/members/0/help"}},
        {"refresh", {"/changed", "/reread"}},
    };
    // Each list is checked pair by pair: two keys give one pair, the four actions of a menu 6, the
    // six of a variable 15. One item that differs is enough for a pair, and different pairs may be
    // met by different items.
    for (const auto& [kind, keys] : twins)
        for (std::size_t a = 0; a < keys.size(); ++a)
            for (std::size_t b = a + 1; b < keys.size(); ++b) {
                const json::json_pointer first(keys[a]), second(keys[b]);
                EXPECT_TRUE(std::any_of(out["items"].begin(), out["items"].end(), [&](const json& item) {
                    // `contains` comes before the access because a path may not exist in an item,
                    // such as /type/ranges/0/min for a variable without ranges, and reading it
                    // would throw. A null beside a value counts as a difference.
                    return item["kind"] == kind && item.contains(first) && item.contains(second) &&
                           item[first] != item[second];
                })) << kind << ": " << keys[a] << " and " << keys[b];
            }
    // Position 1 is trans1_damping and position 19 below is meth_invisible, so inserting or moving
    // entries in `names` means adapting these numbers.
    EXPECT_NE(out["items"][1]["constantUnit"], nullptr);
    EXPECT_EQ(out["items"][19]["validity"], false);

    // The test module's menu has a member entry without an item.
    const json menu = runJson({"--module", app_test::kFixtureModule, "show", "test_menu", "--set", "test_mode=3"});
    dtmframe::Frame fixture(app_test::kFixtureModule);
    // The same assignment as the --set of the run above. Without it the menu would be calculated
    // here from another value of test_mode than in the program.
    ASSERT_TRUE(fixture.dataSet().assign("test_mode", CDDCommonVariant::fromLong(3)));
    ASSERT_EQ(menu["items"].size(), 1u);
    EXPECT_EQ(firstDifference(menu["items"][0], documentedShow(fixture, "test_menu")), "");
    EXPECT_EQ(menu["items"][0]["entries"][3]["item"], nullptr);
}

TEST_F(DocumentedOutputTest, ItemsValidRelationsAndRunPrintTheDocumentedKeys)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);

    const json items = runJson({"items"});
    EXPECT_EQ(keysOf(items), (Keys{"count", "items", "moduleErrors"}));
    EXPECT_EQ(items["count"], frame.items().size());
    ASSERT_EQ(items["items"].size(), frame.items().size());
    for (std::size_t i = 0; i < frame.items().size(); ++i) {
        // `items` is compared with the items as registered, not calculated for the data set, and
        // hence only with their header and the type and class of variables.
        const CDDObject& registered = *frame.items()[i];
        json documented = header(registered);
        if (const auto* v = dynamic_cast<const CDDVariable*>(&registered)) {
            documented["type"] = v->getTypeInfo()->getType();
            documented["typeName"] = typeName(v->getTypeInfo()->getType());
            documented["classMask"] = v->getClassInfo().getMask();
            documented["classBits"] = bits(v->getClassInfo().getMask());
        }
        EXPECT_EQ(firstDifference(items["items"][i], documented), "") << i;
    }

    const json valid = runJson({"valid", "trans1_density", "meth_invisible", "Tab_s_trans1_input_workrange",
                                "--set", "trans1_lin_type=20"});
    EXPECT_EQ(keysOf(valid), (Keys{"items", "moduleErrors"}));
    // Repeats the run's --set in this frame before `isValid` is asked, since validity may depend
    // on the value. The assignment stays in the frame for the rest of the test.
    ASSERT_TRUE(frame.dataSet().assign("trans1_lin_type", CDDCommonVariant::fromLong(20)));
    ASSERT_EQ(valid["items"].size(), 3u);
    for (const json& item : valid["items"]) {
        // The name is taken from the output and looked up in the frame; the header built from the
        // item found then checks the id and kind printed beside it.
        json documented = header(*frame.findItem(item["name"].get<std::string>()));
        documented["valid"] = frame.isValid(item["name"].get<std::string>());
        EXPECT_EQ(firstDifference(item, documented), "");
    }

    const json relations = runJson({"relations"});
    EXPECT_EQ(keysOf(relations), (Keys{"commands", "dependencies", "moduleErrors"}));
    // Equal counts are required before the entries are compared by index, here and for the
    // dependencies below.
    ASSERT_EQ(relations["commands"].size(), frame.commandRelations().size());
    for (std::size_t i = 0; i < frame.commandRelations().size(); ++i) {
        const dtmframe::CommandRelation& r = frame.commandRelations()[i];
        const json documented = {{"command", r.command}, {"transaction", r.transaction},
                                 {"request", r.requestVariables}, {"reply", r.replyVariables}};
        EXPECT_EQ(firstDifference(relations["commands"][i], documented), "") << r.command;
    }
    ASSERT_EQ(relations["dependencies"].size(), frame.dependencySets().size());
    for (std::size_t i = 0; i < frame.dependencySets().size(); ++i) {
        const dtmframe::DependencySet& d = frame.dependencySets()[i];
        EXPECT_EQ(firstDifference(relations["dependencies"][i], {{"variable", d.variable}, {"items", d.items}}), "");
    }

    // A run that asks, changes values and reaches the device's table.
    const json run = runJson({"run", "method_set_tab_entry_2", "--device", "trans1_lin_table_y[3]=2.5"});
    // For the run only the names of the keys are checked, level by level, apart from the device
    // table at the end, which is compared with its values.
    EXPECT_EQ(keysOf(run), (Keys{"id", "name", "kind", "result", "aborted", "abortMethods", "calls", "changedValues",
                                 "deviceCommands", "deviceTable", "contextsCreated", "contextsDeleted", "moduleErrors"}));
    // The loops that follow would pass without checking anything if their lists were empty, so
    // each list must first have an element.
    ASSERT_FALSE(run["calls"].empty());
    for (const json& call : run["calls"]) EXPECT_EQ(keysOf(call), (Keys{"context", "name", "arguments", "answer"}));
    ASSERT_FALSE(run["changedValues"].empty());
    for (const json& change : run["changedValues"]) EXPECT_EQ(keysOf(change), (Keys{"variable", "before", "after"}));
    ASSERT_FALSE(run["deviceCommands"].empty());
    // A command may come without values, so the count is taken over all commands; it must not be
    // zero, or the keys of a value would have gone unchecked.
    std::size_t values = 0;
    for (const json& command : run["deviceCommands"]) {
        EXPECT_EQ(keysOf(command), (Keys{"command", "direction", "failed", "values"}));
        for (const json& v : command["values"]) {
            EXPECT_EQ(keysOf(v), (Keys{"name", "value"}));
            ++values;
        }
    }
    EXPECT_GT(values, 0u);
    // The --device argument put 2.5 into entry 3 of the table. The run must therefore end with
    // entry 3 selected, and the table must list that one entry with the value unchanged.
    EXPECT_EQ(run["deviceTable"], json::parse(R"({"selector": "trans1_tab_entry", "selected": 3,
        "entries": [{"entry": 3, "values": [{"name": "trans1_lin_table_y", "value": 2.5}]}]})"));
}
