/*
 * Turns numeric codes of the device description library and of the Windows registry into fixed
 * words for output. Each function is a switch that returns directly for the codes it knows; any
 * other value falls through to numbered(), which appends the number to a short prefix. An
 * unexpected code is therefore still printed and can be traced, and no function here reports an
 * error for it. The functions share no state and can be called in any order.
 */
#include "names.h"

#include "win/windows.h"

namespace dtmframe::app {
namespace {

// A code without a name of its own prints as its number.
std::string numbered(const char* what, long code) { return what + std::to_string(code); }

}  // namespace

std::string kindName(enumDDObjectKind kind)
{
    // No default label here, so a compiler that checks enum switches can point out an enumerator
    // without a case. The return after the switch still handles values outside the enumeration.
    switch (kind) {
    case DDKindVariable: return "variable";
    case DDKindCommand: return "command";
    case DDKindMenu: return "menu";
    case DDKindEditDisplay: return "editDisplay";
    case DDKindMethod: return "method";
    case DDKindRefresh: return "refresh";
    case DDKindUnit: return "unit";
    case DDKindWriteAsOne: return "writeAsOne";
    case DDKindArray: return "array";
    case DDKindCollection: return "collection";
    case DDKindItemArray: return "itemArray";
    case DDKindConnection: return "connection";
    case DDKindBlock: return "block";
    case DDKindRecord: return "record";
    case DDKindVariableList: return "variableList";
    case DDKindResponseCodes: return "responseCodes";
    }
    // A kind with the value 99, for instance, prints as "kind99".
    return numbered("kind", kind);
}

std::string typeName(enumDDVariableType type)
{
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
    return numbered("type", type);
}

std::string valueKindName(CDDCommonVariant::Kind kind)
{
    // The storage kind of a value, not the declared type that typeName() names: both know "float",
    // "double" and "string", but "int" and "long" appear only here.
    switch (kind) {
    case CDDCommonVariant::Empty: return "empty";
    case CDDCommonVariant::Int: return "int";
    case CDDCommonVariant::Long: return "long";
    case CDDCommonVariant::Float: return "float";
    case CDDCommonVariant::Double: return "double";
    case CDDCommonVariant::Bool: return "bool";
    case CDDCommonVariant::String: return "string";
    case CDDCommonVariant::LongPointer: return "longPointer";
    }
    // Same prefix as in kindName(), so the number alone does not tell which of the two
    // enumerations it came from.
    return numbered("kind", kind);
}

std::string operationName(enumDDCommandOperationType operation)
{
    switch (operation) {
    case DDOperationRead: return "read";
    case DDOperationWrite: return "write";
    }
    return numbered("operation", operation);
}

std::string accessName(enumDDAccessType access)
{
    switch (access) {
    case DDAccessOnline: return "online";
    case DDAccessOffline: return "offline";
    }
    return numbered("access", access);
}

std::string blockTypeName(enumDDBlockType type)
{
    switch (type) {
    case DDBlockPhysical: return "physical";
    case DDBlockTransducer: return "transducer";
    case DDBlockFunction: return "function";
    }
    // The prefix is "block", not "type", which keeps an unknown block type apart from an unknown
    // variable type.
    return numbered("block", type);
}

std::string registryTypeName(unsigned long type)
{
    // The parameter is a plain integer rather than an enumeration, so the fallback sits in a
    // default label. Known types print as the Windows constant itself, and 100 would give
    // "REG_100".
    switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return numbered("REG_", static_cast<long>(type));
    }
}

}  // namespace dtmframe::app
