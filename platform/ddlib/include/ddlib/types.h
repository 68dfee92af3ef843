// Basic types and enumeration codes of the device-description object library.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
// GCC and Clang both define __GNUC__; there the mark keeps a symbol exported even when the library
// is built with hidden visibility. Elsewhere it expands to nothing.
#define DDLIB_API __attribute__((visibility("default")))
#else
#define DDLIB_API
#endif

// The device description's "long": always 32 bits.
using DDLong = std::int32_t;

// The codes have gaps: 14, 16 and 17 name no kind, so a table indexed by kind needs 19 slots and a
// check for the unnamed ones.
enum enumDDObjectKind : int {
    DDKindVariable = 0,
    DDKindCommand = 1,
    DDKindMenu = 2,
    DDKindEditDisplay = 3,
    DDKindMethod = 4,
    DDKindRefresh = 5,
    DDKindUnit = 6,
    DDKindWriteAsOne = 7,
    DDKindArray = 8,
    DDKindCollection = 9,
    DDKindItemArray = 10,
    DDKindConnection = 11,
    DDKindBlock = 12,
    DDKindRecord = 13,
    DDKindVariableList = 15,
    DDKindResponseCodes = 18,
};

enum enumDDVariableType : int {
    DDTypeFloat = 0,
    DDTypeDouble = 1,
    DDTypeInteger = 2,
    DDTypeUnsigned = 3,
    DDTypeEnumerated = 4,
    DDTypeBitEnumerated = 5,
    DDTypeIndex = 6,
    DDTypeString = 7,
    // Jumps from 7 to 18; a range check up to this value would also accept 8 to 17.
    DDTypeTimeStamp = 18,
};

// Class bits 0 to 18; bit n is the value n.
enum enumDDVariableClassType : int {
    DDVariableClassBit0 = 0,
    DDVariableClassBit1 = 1,
    DDVariableClassBit2 = 2,
    DDVariableClassBit3 = 3,
    DDVariableClassBit4 = 4,
    DDVariableClassBit5 = 5,
    DDVariableClassBit6 = 6,
    DDVariableClassBit7 = 7,
    DDVariableClassBit8 = 8,
    // A position, not a mask: the mask is 1 << 9, or 512.
    DDVariableClassDynamic = 9,
    DDVariableClassDiagnostic = 10,
    DDVariableClassBit11 = 11,
    DDVariableClassLocal = 12,
    DDVariableClassBit13 = 13,
    DDVariableClassParameter = 14,
    DDVariableClassOutput = 15,
    DDVariableClassBit16 = 16,
    DDVariableClassBit17 = 17,
    DDVariableClassBit18 = 18,
};

// Same positions as the variable classes, but a separate type.
enum enumDDMethodClass : int {
    DDMethodClassBit0 = 0,
    DDMethodClassBit1 = 1,
    DDMethodClassBit2 = 2,
    DDMethodClassBit3 = 3,
    DDMethodClassBit4 = 4,
    DDMethodClassBit5 = 5,
    DDMethodClassBit6 = 6,
    DDMethodClassBit7 = 7,
    DDMethodClassBit8 = 8,
    DDMethodClassBit9 = 9,
    DDMethodClassBit10 = 10,
    DDMethodClassBit11 = 11,
    DDMethodClassBit12 = 12,
    DDMethodClassBit13 = 13,
    DDMethodClassBit14 = 14,
    DDMethodClassBit15 = 15,
    DDMethodClassBit16 = 16,
    DDMethodClassBit17 = 17,
    DDMethodClassBit18 = 18,
};

// One more than the highest position, 18, in both class enumerations; a loop with bit < 19 visits
// them all. Raise it when adding a bit.
constexpr int kDDClassBitCount = 19;

enum enumDDVariableHandlingType : int {
    DDHandlingWrite = 0,
    DDHandlingRead = 1,
};

enum enumDDAccessType : int {
    DDAccessOnline = 0,
    DDAccessOffline = 1,
};

// Numbered apart from enumDDVariableHandlingType, where write is 0 and read is 1, so map between
// them by name, never by cast.
enum enumDDCommandOperationType : int {
    DDOperationRead = 2,
    DDOperationWrite = 3,
};

enum enumDDDataItemType : int {
    DDDataItemConstant = 0,
    DDDataItemReference = 1,
};

// Zero matches no qualification.
enum enumDDMenuItemQualificationType : int {
    DDQualificationReadOnly = 1,
};

enum enumDDBlockType : int {
    DDBlockPhysical = 0,
    DDBlockTransducer = 1,
    DDBlockFunction = 2,
};

// The fixed int base lets a variable of this type hold codes other than 0.
enum enumDDBlockKind : int {
    DDBlockKind0 = 0,
};
