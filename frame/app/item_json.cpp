/*
 * Turns a device item into one JSON object. Both entry points, registrationJson and
 * attributesJson, begin with itemHeader and then use dynamic_cast to find the item's concrete
 * class, whose values are added to that same object in place. Items that refer to other items show
 * them by name only, so the output never follows references from item to item; a command's block
 * is the exception and is nested with its own header. Absent values stay in the output as null, so
 * that each kind keeps a fixed set of keys, and a missing set (null) can be told from an empty one
 * ([]). Nothing is kept between calls.
 */
#include "item_json.h"

#include "names.h"

namespace dtmframe::app {
namespace {

// Calls show only when there is a value, so show need not deal with absence. Both branches are
// spelled as Json because the conditional operator needs one common type.
template <class T, class Show>
Json optionalJson(const std::optional<T>& value, Show show)
{
    return value ? Json(show(*value)) : Json(nullptr);
}

// For values that JSON can hold as they are, such as numbers and flags.
template <class T>
Json optionalJson(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json nameJson(const CDDDefinition& definition) { return textJson(definition.name()); }

// A null set gives null and an empty one gives []; names come in the set's own order.
template <class Set>
Json definitionNames(const Set* set)
{
    if (!set) return nullptr;
    // Has to start as an array: a default-made Json is null, and an empty set would then look like
    // a missing one.
    Json names = Json::array();
    for (std::size_t i = 0; i < set->getCount(); ++i) names.push_back(nameJson(set->getAt(i)));
    return names;
}

// The positions of the set bits, lowest first: mask 5 (binary 101) gives [0, 2]. The shift binds
// tighter than the &, so each bit is moved down to position 0 and tested there. Bits from
// kDDClassBitCount upwards are not listed here, but still show in the "classMask" written beside
// this list.
template <class Bits>
Json classBits(const Bits& bits)
{
    Json on = Json::array();
    for (int bit = 0; bit < kDDClassBitCount; ++bit)
        if (bits.getMask() >> bit & 1u) on.push_back(bit);
    return on;
}

// ---------------------------------------------------------------- variables

Json rangesJson(const CDDType& type)
{
    // Joins the two separate lists of bounds by range number. A range found in only one of them
    // still appears, its other bound left as the null a new Json holds: minimum 0 for range 1 and
    // 5 for range 2, with maximum 10 for range 1 only, give 0 to 10 and 5 to null. The map also
    // puts the ranges in ascending order.
    std::map<int, std::pair<Json, Json>> ranges;
    for (const auto& [range, value] : type.getMinValues()) ranges[range].first = valueJson(value, type.getType());
    for (const auto& [range, value] : type.getMaxValues()) ranges[range].second = valueJson(value, type.getType());
    Json list = Json::array();
    for (const auto& [range, bounds] : ranges) list.push_back({{"range", range}, {"min", bounds.first}, {"max", bounds.second}});
    return list;
}

// An enumerator's value, as a value of the variable is shown.
Json enumeratorValueJson(DDLong value, enumDDVariableType type)
{
    // The plain integer is wrapped in a variant because valueJson formats variants, by the
    // variable's type.
    return valueJson(CDDCommonVariant::fromLong(value), type);
}

Json enumeratorsJson(const CDDType& type)
{
    const CDDEnumeratorSet& set = type.enumerators();
    Json list = Json::array();
    for (std::size_t i = 0; i < set.getCount(); ++i) {
        const CDDEnumerator& entry = set.getAt(i);
        list.push_back({{"value", enumeratorValueJson(entry.getValue(), type.getType())},
                        {"description", textJson(entry.getDescription())},
                        {"help", textJson(entry.getHelp())}});
    }
    return list;
}

Json bitEnumeratorsJson(const CDDType& type)
{
    const CDDBitEnumeratorSet& set = type.bitEnumerators();
    Json list = Json::array();
    for (std::size_t i = 0; i < set.getCount(); ++i) {
        const CDDBitEnumerator& entry = set.getAt(i);
        list.push_back({{"value", enumeratorValueJson(entry.getValue(), type.getType())},
                        {"description", textJson(entry.getDescription())},
                        {"help", textJson(entry.getHelp())},
                        {"method", optionalJson(entry.getMethod(), nameJson)}});
    }
    return list;
}

Json typeJson(const CDDType* type)
{
    // A variable without type information gets null for the whole type, not an object full of
    // nulls.
    if (!type) return nullptr;
    // The value is formatted by the variable's type, while "kind" names what the stored variant
    // itself holds, so a difference between the two stays visible. The capture by reference is
    // fine as the lambda is used only within this call.
    const auto defaultJson = [&](const CDDCommonVariant& value) {
        return Json{{"value", valueJson(value, type->getType())}, {"kind", valueKindName(value.getKind())}};
    };
    return {{"code", type->getType()},
            {"name", typeName(type->getType())},
            {"size", optionalJson(type->getSize())},
            {"displayFormat", textJson(type->getDisplayFormat())},
            {"editFormat", textJson(type->getEditFormat())},
            {"scalingFactor", optionalJson(type->getScalingFactor())},
            {"maxRangeNo", optionalJson(type->getMaxRangeNo())},
            {"ranges", rangesJson(*type)},
            {"default", optionalJson(type->getDefaultValue(), defaultJson)},
            {"enumerators", enumeratorsJson(*type)},
            {"bitEnumerators", bitEnumeratorsJson(*type)},
            {"maxEnumIndex", optionalJson(type->getMaxEnumIndex())},
            {"maxBitEnumIndex", optionalJson(type->getMaxBitEnumIndex())}};
}

// Like the other add functions, expects out to hold the header already and adds to it. New keys
// must differ from id, name, kind and available, or the assignment would replace those.
void addVariable(Json& out, const CDDVariable& variable)
{
    out["label"] = textJson(variable.getLabel());
    out["help"] = textJson(variable.getHelp());
    out["classMask"] = variable.getClassInfo().getMask();
    out["classBits"] = classBits(variable.getClassInfo());
    // An object here, or null; registrationJson puts the bare type code under the same key.
    out["type"] = typeJson(variable.getTypeInfo());
    out["constantUnit"] = textJson(variable.getConstantUnit());
    out["handling"] = {{"read", optionalJson(variable.getHandling(DDHandlingRead))},
                       {"write", optionalJson(variable.getHandling(DDHandlingWrite))}};
    out["actions"] = {{"preEdit", definitionNames(variable.getPreEditActions())},
                      {"postEdit", definitionNames(variable.getPostEditActions())},
                      {"preRead", definitionNames(variable.getPreReadActions())},
                      {"postRead", definitionNames(variable.getPostReadActions())},
                      {"preWrite", definitionNames(variable.getPreWriteActions())},
                      {"postWrite", definitionNames(variable.getPostWriteActions())}};
}

// ---------------------------------------------------------------- commands and blocks

void addBlock(Json& out, const CDDBlock& block)
{
    // Also used by addCommand for the nested block, so a key added here shows up in both places.
    out["type"] = optionalJson(block.getType(), blockTypeName);
    out["number"] = optionalJson(block.getNumber());
    out["blockKind"] = static_cast<int>(block.getBlockKind());
}

Json dataItemsJson(const CDDDataItemList* list)
{
    if (!list) return nullptr;
    Json items = Json::array();
    for (std::size_t i = 0; i < list->getCount(); ++i) {
        const CDDDataItem& item = list->getAt(i);
        // The kind decides which side of the item is read: a constant's reference is never asked
        // for, nor a reference's constant value. At most one of "variable" and "constant" is
        // therefore not null. The constant is formatted without a variable type, as no variable
        // goes with it.
        const bool constant = item.getKind() == DDDataItemConstant;
        items.push_back({{"variable", constant ? Json(nullptr) : optionalJson(item.reference().getDefinition(), nameJson)},
                         {"constant", constant ? optionalJson(item.getConstantValue(), [](const CDDCommonVariant& value) { return valueJson(value); }) : Json(nullptr)},
                         {"mask", optionalJson(item.getMask())}});
    }
    return items;
}

void addCommand(Json& out, const CDDCommand& command)
{
    if (const CDDBlock* block = command.getBlock()) {
        // The block gets a header of its own, so its id and name do not collide with the
        // command's.
        Json shown = itemHeader(*block);
        addBlock(shown, *block);
        out["block"] = shown;
    } else {
        out["block"] = nullptr;
    }
    out["index"] = command.getIndex() ? Json(command.getIndex()->getIndex()) : Json(nullptr);
    out["operation"] = optionalJson(command.getOperation(), operationName);
    // Stays null without a transaction set, and becomes an array, perhaps empty, once there is
    // one.
    Json transactions = nullptr;
    if (const CDDTransactionSet* set = command.getTransactionSet()) {
        transactions = Json::array();
        for (std::size_t i = 0; i < set->getCount(); ++i) {
            const CDDTransaction& transaction = set->getAt(i);
            transactions.push_back({{"number", transaction.getNumber()},
                                    {"request", dataItemsJson(transaction.getRequest())},
                                    {"reply", dataItemsJson(transaction.getReply())}});
        }
    }
    out["transactions"] = transactions;
}

// ---------------------------------------------------------------- menus, methods, collections

Json menuEntriesJson(const CDDMenuItemList* list)
{
    if (!list) return nullptr;
    Json entries = Json::array();
    for (std::size_t i = 0; i < list->getCount(); ++i) {
        const CDDMenuItem& entry = list->getAt(i);
        // An entry without a definition is still listed, with a null item, so positions match the
        // menu's own.
        entries.push_back({{"item", optionalJson(entry.getDefinition(), nameJson)},
                           {"description", textJson(entry.getDescription())},
                           {"help", textJson(entry.getHelp())},
                           {"readOnly", optionalJson(entry.getQualification(DDQualificationReadOnly))}});
    }
    return entries;
}

void addMenu(Json& out, const CDDMenu& menu)
{
    out["access"] = optionalJson(menu.getAccess(), accessName);
    out["label"] = textJson(menu.getLabel());
    out["help"] = textJson(menu.getHelp());
    out["actions"] = {{"preRead", definitionNames(menu.getPreReadActions())},
                      {"postRead", definitionNames(menu.getPostReadActions())},
                      {"preWrite", definitionNames(menu.getPreWriteActions())},
                      {"postWrite", definitionNames(menu.getPostWriteActions())}};
    out["entries"] = menuEntriesJson(menu.getMenuItems());
}

void addMethod(Json& out, const CDDMethod& method)
{
    out["label"] = textJson(method.getLabel());
    out["help"] = textJson(method.getHelp());
    out["access"] = optionalJson(method.getAccess(), accessName);
    out["classMask"] = method.getClassInfo().getMask();
    out["classBits"] = classBits(method.getClassInfo());
    out["validity"] = optionalJson(method.getValidity());
}

void addCollection(Json& out, const CDDCollection& collection)
{
    out["label"] = textJson(collection.getLabel());
    out["help"] = textJson(collection.getHelp());
    // As with transactions, null means no member set and [] an empty one.
    Json members = nullptr;
    if (const CDDMemberSet* set = collection.getMemberSet()) {
        members = Json::array();
        for (std::size_t i = 0; i < set->getCount(); ++i) {
            const CDDMember& member = set->getAt(i);
            members.push_back({{"name", textJson(member.getName())},
                               {"item", optionalJson(member.definition(), nameJson)},
                               {"description", textJson(member.description())},
                               {"help", textJson(member.help())}});
        }
    }
    out["members"] = members;
}

void addUnit(Json& out, const CDDUnit& unit)
{
    out["unit"] = optionalJson(unit.getUnit(), nameJson);
    out["reread"] = definitionNames(unit.getReread());
}

void addRefresh(Json& out, const CDDRefresh& refresh)
{
    out["changed"] = definitionNames(refresh.getChanged());
    out["reread"] = definitionNames(refresh.getReread());
}

}  // namespace

Json itemHeader(const CDDObject& item)
{
    // The item must have a definition, since the pointer is dereferenced at once.
    const CDDDefinition& definition = *item.getcDefinition();
    return {{"id", definition.getID()}, {"name", nameJson(definition)}, {"kind", kindName(definition.getKind())}};
}

Json registrationJson(const CDDObject& item)
{
    Json out = itemHeader(item);
    // Items of other classes leave with the header alone. A variable without type information
    // keeps both type keys, as null.
    if (const auto* variable = dynamic_cast<const CDDVariable*>(&item)) {
        const CDDType* type = variable->getTypeInfo();
        out["type"] = type ? Json(type->getType()) : Json(nullptr);
        out["typeName"] = type ? Json(typeName(type->getType())) : Json(nullptr);
        out["classMask"] = variable->getClassInfo().getMask();
        out["classBits"] = classBits(variable->getClassInfo());
    }
    return out;
}

Json attributesJson(const CDDObject& item)
{
    Json out = itemHeader(item);
    // Only reported, not used as a condition: the attributes below are read and written whatever
    // it says.
    out["available"] = item.getAttributesAvailable();
    // The first cast that succeeds decides, so a class derived from another one listed here would
    // have to be tested before its base. An item that matches none keeps just the header and
    // "available"; a new kind needs its own add function and a branch here.
    if (const auto* variable = dynamic_cast<const CDDVariable*>(&item)) addVariable(out, *variable);
    else if (const auto* command = dynamic_cast<const CDDCommand*>(&item)) addCommand(out, *command);
    else if (const auto* menu = dynamic_cast<const CDDMenu*>(&item)) addMenu(out, *menu);
    else if (const auto* method = dynamic_cast<const CDDMethod*>(&item)) addMethod(out, *method);
    else if (const auto* collection = dynamic_cast<const CDDCollection*>(&item)) addCollection(out, *collection);
    else if (const auto* unit = dynamic_cast<const CDDUnit*>(&item)) addUnit(out, *unit);
    else if (const auto* refresh = dynamic_cast<const CDDRefresh*>(&item)) addRefresh(out, *refresh);
    else if (const auto* block = dynamic_cast<const CDDBlock*>(&item)) addBlock(out, *block);
    return out;
}

}  // namespace dtmframe::app
