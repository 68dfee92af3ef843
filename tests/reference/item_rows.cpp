#include "item_rows.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "frame/text.h"

namespace reference {
namespace {

std::string text(const CStrPP& bytes) { return jsonText(dtmframe::cp1252ToUtf8(bytes.bytes())); }
std::string text(const std::optional<CStrPP>& bytes) { return bytes ? text(*bytes) : "null"; }
std::string name(const CDDDefinition& definition) { return text(definition.name()); }
std::string name(const std::optional<CDDDefinition>& definition) { return definition ? name(*definition) : "null"; }
std::string flag(bool on) { return on ? "true" : "false"; }
std::string flag(const std::optional<bool>& on) { return on ? flag(*on) : "null"; }

template <class Number>
std::string optionalNumber(const std::optional<Number>& number)
{
    return number ? std::to_string(*number) : "null";
}

// The types whose values are unsigned numbers.
bool isUnsigned(enumDDVariableType type)
{
    return type == DDTypeUnsigned || type == DDTypeEnumerated || type == DDTypeBitEnumerated || type == DDTypeIndex;
}

std::string integer(std::int64_t value, bool asUnsigned)
{
    return asUnsigned ? std::to_string(static_cast<std::uint32_t>(value)) : std::to_string(value);
}

std::string optionalInteger(const std::optional<DDLong>& value, bool asUnsigned)
{
    return value ? integer(*value, asUnsigned) : "null";
}

template <class Floating>
std::string floating(Floating value)
{
    if (std::isnan(value)) return "\"nan\"";
    if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A value with its kind: ["float",0.1], ["long",3], ["string","bar"], ["empty"].
std::string variant(const CDDCommonVariant& value, bool asUnsigned = false)
{
    switch (value.getKind()) {
    case CDDCommonVariant::Empty: return "[\"empty\"]";
    case CDDCommonVariant::Int: return "[\"int\"," + integer(value.getInt(), asUnsigned) + "]";
    case CDDCommonVariant::Long: return "[\"long\"," + integer(value.getLong(), asUnsigned) + "]";
    case CDDCommonVariant::Float: return "[\"float\"," + floating(value.getFloat()) + "]";
    case CDDCommonVariant::Double: return "[\"double\"," + floating(value.getDouble()) + "]";
    case CDDCommonVariant::Bool: return "[\"bool\"," + flag(value.getBool()) + "]";
    case CDDCommonVariant::String: return "[\"string\"," + text(value.getString()) + "]";
    case CDDCommonVariant::LongPointer: return "[\"longPointer\"]";
    }
    return "[\"unknown\"]";
}

std::string optionalVariant(const std::optional<CDDCommonVariant>& value, bool asUnsigned = false)
{
    return value ? variant(*value, asUnsigned) : "null";
}

template <class List>
std::string names(const List* list)
{
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->getCount(); ++i) out += (i ? "," : "") + name(list->getAt(i));
    return out + "]";
}

std::string names(const std::vector<std::string>& list)
{
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + jsonText(dtmframe::cp1252ToUtf8(list[i]));
    return out + "]";
}

// Class bits as the list of the bits that are on.
std::string bits(std::uint32_t mask)
{
    std::string out = "[";
    for (int bit = 0; bit < 32; ++bit)
        if (mask >> bit & 1u) out += (out.size() > 1 ? "," : "") + std::to_string(bit);
    return out + "]";
}

std::string access(const std::optional<enumDDAccessType>& value)
{
    if (!value) return "null";
    return *value == DDAccessOnline ? "\"online\"" : *value == DDAccessOffline ? "\"offline\"" : std::to_string(*value);
}

// The lists of actions that were put, by their kind.
std::string actions(const std::vector<std::pair<const char*, const CDDDefinitionList*>>& lists)
{
    std::string out = "{";
    for (const auto& [kind, list] : lists) {
        if (!list) continue;
        out += (out.size() > 1 ? "," : "") + std::string("\"") + kind + "\":" + names(list);
    }
    return out + "}";
}

class Rows {
public:
    void add(std::string attribute, std::string value) { m_rows.push_back({std::move(attribute), std::move(value)}); }
    std::vector<Row> take() { return std::move(m_rows); }

private:
    std::vector<Row> m_rows;
};

void addType(Rows& rows, const CDDType* type)
{
    if (!type) {
        rows.add("type", "null");
        return;
    }
    const bool asUnsigned = isUnsigned(type->getType());
    rows.add("type", "{\"code\":" + std::to_string(type->getType()) + ",\"size\":" + optionalNumber(type->getSize()) +
                         ",\"displayFormat\":" + text(type->getDisplayFormat()) +
                         ",\"editFormat\":" + text(type->getEditFormat()) + ",\"scalingFactor\":" +
                         (type->getScalingFactor() ? floating(*type->getScalingFactor()) : "null") +
                         ",\"maxRangeNo\":" + optionalNumber(type->getMaxRangeNo()) +
                         ",\"maxEnumIndex\":" + optionalInteger(type->getMaxEnumIndex(), asUnsigned) +
                         ",\"maxBitEnumIndex\":" + optionalInteger(type->getMaxBitEnumIndex(), asUnsigned) + "}");
    rows.add("default", optionalVariant(type->getDefaultValue(), asUnsigned));
    std::map<int, std::pair<std::string, std::string>> ranges;
    for (const auto& [range, value] : type->getMinValues()) ranges[range].first = variant(value, asUnsigned);
    for (const auto& [range, value] : type->getMaxValues()) ranges[range].second = variant(value, asUnsigned);
    for (const auto& [range, bounds] : ranges)
        rows.add("range " + std::to_string(range), "[" + (bounds.first.empty() ? "null" : bounds.first) + "," +
                                                       (bounds.second.empty() ? "null" : bounds.second) + "]");
    const CDDEnumeratorSet& enumerators = type->enumerators();
    for (std::size_t i = 0; i < enumerators.getCount(); ++i) {
        const CDDEnumerator& entry = enumerators.getAt(i);
        rows.add("enumerator " + std::to_string(i), "[" + integer(entry.getValue(), asUnsigned) + "," +
                                                        text(entry.getDescription()) + "," + text(entry.getHelp()) + "]");
    }
    const CDDBitEnumeratorSet& bitEnumerators = type->bitEnumerators();
    for (std::size_t i = 0; i < bitEnumerators.getCount(); ++i) {
        const CDDBitEnumerator& entry = bitEnumerators.getAt(i);
        rows.add("bitEnumerator " + std::to_string(i),
                 "[" + integer(entry.getValue(), asUnsigned) + "," + text(entry.getDescription()) + "," +
                     text(entry.getHelp()) + "," + name(entry.getMethod()) + "]");
    }
}

void addVariable(Rows& rows, const CDDVariable& variable)
{
    rows.add("label", text(variable.getLabel()));
    rows.add("help", text(variable.getHelp()));
    rows.add("class", bits(variable.getClassInfo().getMask()));
    addType(rows, variable.getTypeInfo());
    rows.add("unit", text(variable.getConstantUnit()));
    rows.add("handling", "{\"read\":" + flag(variable.getHandling(DDHandlingRead)) +
                             ",\"write\":" + flag(variable.getHandling(DDHandlingWrite)) + "}");
    rows.add("actions", actions({{"preEdit", variable.getPreEditActions()},
                                 {"postEdit", variable.getPostEditActions()},
                                 {"preRead", variable.getPreReadActions()},
                                 {"postRead", variable.getPostReadActions()},
                                 {"preWrite", variable.getPreWriteActions()},
                                 {"postWrite", variable.getPostWriteActions()}}));
}

std::string dataItems(const CDDDataItemList* list)
{
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->getCount(); ++i) {
        const CDDDataItem& item = list->getAt(i);
        const bool constant = item.getKind() == DDDataItemConstant;
        out += std::string(i ? "," : "") + "[" + (constant ? "null" : name(item.reference().getDefinition())) + "," +
               (constant ? optionalVariant(item.getConstantValue()) : "null") + "," +
               (item.getMask() ? integer(*item.getMask(), true) : "null") + "]";
    }
    return out + "]";
}

std::string blockType(const std::optional<enumDDBlockType>& type)
{
    if (!type) return "null";
    switch (*type) {
    case DDBlockPhysical: return "\"physical\"";
    case DDBlockTransducer: return "\"transducer\"";
    case DDBlockFunction: return "\"function\"";
    }
    return std::to_string(*type);
}

void addCommand(Rows& rows, const CDDCommand& command, const dtmframe::Frame& frame)
{
    const CDDBlock* block = command.getBlock();
    rows.add("block", block ? "[" + name(*block->getcDefinition()) + "," + blockType(block->getType()) + "," +
                                  optionalNumber(block->getNumber()) + "," +
                                  std::to_string(block->getBlockKind()) + "]"
                            : "null");
    rows.add("index", command.getIndex() ? std::to_string(command.getIndex()->getIndex()) : "null");
    const auto& operation = command.getOperation();
    rows.add("operation", !operation                     ? "null"
                          : *operation == DDOperationRead  ? "\"read\""
                          : *operation == DDOperationWrite ? "\"write\""
                                                           : std::to_string(*operation));
    if (const CDDTransactionSet* set = command.getTransactionSet()) {
        for (std::size_t i = 0; i < set->getCount(); ++i) {
            const CDDTransaction& transaction = set->getAt(i);
            const std::string key = "transaction " + std::to_string(transaction.getNumber());
            rows.add(key + " request", dataItems(transaction.getRequest()));
            rows.add(key + " reply", dataItems(transaction.getReply()));
        }
    } else {
        rows.add("transactions", "null");
    }
    // What the command sends and receives, as registered.
    for (const dtmframe::CommandRelation& relation : frame.commandRelations()) {
        if (relation.command != command.getcDefinition()->name().bytes()) continue;
        rows.add("relation " + std::to_string(relation.transaction),
                 "{\"request\":" + names(relation.requestVariables) + ",\"reply\":" + names(relation.replyVariables) + "}");
    }
}

void addMenu(Rows& rows, const CDDMenu& menu)
{
    rows.add("access", access(menu.getAccess()));
    rows.add("label", text(menu.getLabel()));
    rows.add("help", text(menu.getHelp()));
    rows.add("actions", actions({{"preRead", menu.getPreReadActions()},
                                 {"postRead", menu.getPostReadActions()},
                                 {"preWrite", menu.getPreWriteActions()},
                                 {"postWrite", menu.getPostWriteActions()}}));
    const CDDMenuItemList* entries = menu.getMenuItems();
    if (!entries) {
        rows.add("entries", "null");
        return;
    }
    for (std::size_t i = 0; i < entries->getCount(); ++i) {
        const CDDMenuItem& entry = entries->getAt(i);
        rows.add("entry " + std::to_string(i), "[" + name(entry.getDefinition()) + "," + text(entry.getDescription()) +
                                                   "," + text(entry.getHelp()) + "," +
                                                   flag(entry.getQualification(DDQualificationReadOnly)) + "]");
    }
}

void addMethod(Rows& rows, const CDDMethod& method)
{
    rows.add("label", text(method.getLabel()));
    rows.add("help", text(method.getHelp()));
    rows.add("access", access(method.getAccess()));
    rows.add("class", bits(method.getClassInfo().getMask()));
    rows.add("validity", flag(method.getValidity()));
}

void addCollection(Rows& rows, const CDDCollection& collection)
{
    rows.add("label", text(collection.getLabel()));
    rows.add("help", text(collection.getHelp()));
    const CDDMemberSet* members = collection.getMemberSet();
    if (!members) {
        rows.add("members", "null");
        return;
    }
    for (std::size_t i = 0; i < members->getCount(); ++i) {
        const CDDMember& member = members->getAt(i);
        rows.add("member " + std::to_string(i), "[" + text(member.getName()) + "," + name(member.definition()) + "," +
                                                    text(member.description()) + "," + text(member.help()) + "]");
    }
}

}  // namespace

std::string jsonText(const std::string& utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string kindFile(enumDDObjectKind kind)
{
    switch (kind) {
    case DDKindVariable: return "variables";
    case DDKindCommand: return "commands";
    case DDKindMenu: return "menus";
    case DDKindMethod: return "methods";
    case DDKindCollection: return "collections";
    case DDKindUnit:
    case DDKindRefresh: return "relations";
    case DDKindBlock: return "blocks";
    default: return "others";
    }
}

std::vector<Row> itemRows(dtmframe::Frame& frame, const CDDObject& registered)
{
    Rows rows;
    const CDDDefinition& definition = *registered.getcDefinition();
    rows.add("id", std::to_string(definition.getID()));
    if (const auto* variable = dynamic_cast<const CDDVariable*>(&registered)) {
        const CDDType* type = variable->getTypeInfo();
        rows.add("registered", "{\"type\":" + (type ? std::to_string(type->getType()) : std::string("null")) +
                                   ",\"class\":" + bits(variable->getClassInfo().getMask()) + "}");
        for (const dtmframe::DependencySet& set : frame.dependencySets())
            if (set.variable == definition.name().bytes()) rows.add("dependents", names(set.items));
    }
    const std::unique_ptr<CDDObject> item = frame.calculate(definition.getID());
    rows.add("available", flag(item->getAttributesAvailable()));
    if (const auto* variable = dynamic_cast<const CDDVariable*>(item.get())) {
        addVariable(rows, *variable);
    } else if (const auto* command = dynamic_cast<const CDDCommand*>(item.get())) {
        addCommand(rows, *command, frame);
    } else if (const auto* menu = dynamic_cast<const CDDMenu*>(item.get())) {
        addMenu(rows, *menu);
    } else if (const auto* method = dynamic_cast<const CDDMethod*>(item.get())) {
        addMethod(rows, *method);
    } else if (const auto* collection = dynamic_cast<const CDDCollection*>(item.get())) {
        addCollection(rows, *collection);
    } else if (const auto* unit = dynamic_cast<const CDDUnit*>(item.get())) {
        rows.add("unit", name(unit->getUnit()));
        rows.add("reread", names(unit->getReread()));
    } else if (const auto* refresh = dynamic_cast<const CDDRefresh*>(item.get())) {
        rows.add("changed", names(refresh->getChanged()));
        rows.add("reread", names(refresh->getReread()));
    } else if (const auto* block = dynamic_cast<const CDDBlock*>(item.get())) {
        rows.add("type", blockType(block->getType()));
        rows.add("number", optionalNumber(block->getNumber()));
        rows.add("blockKind", std::to_string(block->getBlockKind()));
    }
    return rows.take();
}

}  // namespace reference
