// Names for the library's codes, as the program prints them.
#pragma once

#include <string>

#include "ddlib/ddlib.h"

namespace dtmframe::app {

std::string kindName(enumDDObjectKind kind);
std::string typeName(enumDDVariableType type);
std::string valueKindName(CDDCommonVariant::Kind kind);
std::string operationName(enumDDCommandOperationType operation);
std::string accessName(enumDDAccessType access);
std::string blockTypeName(enumDDBlockType type);
std::string registryTypeName(unsigned long type);

}  // namespace dtmframe::app
