// Arguments of reported calls as short text.
#include <cstdio>

#include "trace.h"

namespace ddlib::detail {

namespace {

// Turns the arguments of traced calls into short text; note calls these overloads only while
// tracing is on and joins the results with commas. An object is cut down to what identifies it,
// such as a name or number, and a container becomes a bracketed list of its rendered elements.
// Pointer overloads accept null and print "null", while reference overloads need an object.
template <class Container>
std::string entries(const Container* container)
{
    // Null and empty stay distinct: "null" against "[]". Definitions A and an unnamed one with ID
    // 7 give "[A, #7]".
    if (container == nullptr) return "null";
    std::string text = "[";
    for (std::size_t i = 0; i < container->getCount(); ++i) {
        if (i != 0) text += ", ";
        text += render(container->getAt(i));
    }
    return text + "]";
}

}  // namespace

std::string render(int value)
{
    return std::to_string(value);
}

std::string render(bool value)
{
    return value ? "true" : "false";
}

std::string render(double value)
{
    char buffer[64];
    // %G keeps six significant digits, so 1234567.0 appears as 1.23457E+06. The longest results
    // fit the buffer with ample room.
    std::snprintf(buffer, sizeof buffer, "%G", value);
    return buffer;
}

// Without this overload a char pointer would convert to bool and print as true. CStrPP turns null
// into an empty text, so null prints as a pair of quotes.
std::string render(const char* text)
{
    return render(CStrPP(text));
}

std::string render(const CStrPP& text)
{
    return '"' + text.bytes() + '"';
}

std::string render(const CDDCommonVariant& value)
{
    switch (value.getKind()) {
    case CDDCommonVariant::Empty: return "empty";
    case CDDCommonVariant::String: return render(value.getString());
    case CDDCommonVariant::LongPointer: return value.getLongPointer() != nullptr ? "pointer" : "null";
    // Other kinds print their text without quotes, which sets them apart from a String.
    default: return value.getString().bytes();
    }
}

// An unnamed definition falls back to its ID: 42 gives "#42".
std::string render(const CDDDefinition& definition)
{
    if (definition.name().IsEmpty()) return '#' + std::to_string(definition.getID());
    return definition.name().bytes();
}

std::string render(const CDDNamedVariant& parameter)
{
    return parameter.getName().bytes() + '=' + render(parameter.getValue());
}

std::string render(const CDDEnumerator& enumerator)
{
    return render(enumerator.getValue());
}

std::string render(const CDDBitEnumerator& enumerator)
{
    return render(enumerator.getValue());
}

std::string render(const CDDDataItem& item)
{
    // The order decides what is shown: an item with both a definition and a constant prints the
    // definition.
    if (const auto& definition = item.reference().getDefinition()) return render(*definition);
    if (const auto& constant = item.getConstantValue()) return render(*constant);
    return "item";
}

std::string render(const CDDTransaction& transaction)
{
    return render(transaction.getNumber());
}

std::string render(const CDDMenuItem& item)
{
    return item.getDefinition() ? render(*item.getDefinition()) : "member";
}

std::string render(const CDDMember& member)
{
    return member.getName().bytes();
}

std::string render(const CDDBlock& block)
{
    return render(*block.getcDefinition());
}

// Null reaches the pointer overloads when a set call clears its object, so they test before they
// read.
std::string render(const CDDType* type)
{
    return type != nullptr ? render(type->getType()) : "null";
}

std::string render(const CDDIndex* index)
{
    return index != nullptr ? render(index->getIndex()) : "null";
}

std::string render(const CDDDefinitionList* list)
{
    return entries(list);
}

std::string render(const CDDVariableDefinitionSet* set)
{
    return entries(set);
}

std::string render(const CDDDataItemList* list)
{
    return entries(list);
}

std::string render(const CDDTransactionSet* set)
{
    return entries(set);
}

std::string render(const CDDMenuItemList* list)
{
    return entries(list);
}

std::string render(const CDDMemberSet* set)
{
    return entries(set);
}

}  // namespace ddlib::detail
