// Constant per-item data read by the shared item sequences, and the call
// scope that an item's conditions and computed values see.
//
// An item is a constexpr block of data, `item_data::<item name>`, that its
// generated calc_X runs (item_data_names.h). Whatever depends on the
// host's current values is a small captureless lambda in that block, reading
// through ItemCall, for example
//
//     .handling = Handling::Conditional,
//     .writable = [](ItemCall& call) {
//         return call.equals(item_id::trans1_lin_type, 240) || call.equals(item_id::trans1_lin_type, 20);
//     },
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/attribute_calculation.h"

namespace items {

// ---------------------------------------------------------------- call scope

// The running item function as its conditions see it. Every read asks the
// host afresh; the value stays in the call's pool until the call ends.
class ItemCall {
public:
    ItemCall(CAttributeCalculation& calculation, CTemporaryObjectPool& pool, int context)
        : m_calculation(calculation), m_pool(pool), m_context(context)
    {
    }
    ItemCall(const ItemCall&) = delete;
    ItemCall& operator=(const ItemCall&) = delete;

    CAttributeCalculation& calculation() const { return m_calculation; }
    CTemporaryObjectPool& pool() const { return m_pool; }
    int context() const { return m_context; }

    // One read of a variable's current value (empty when the host has none).
    const CDDCommonVariant& value(DDLong variableId);

    // The variable's current value (left) against an int constant (right).
    // The constant is made first, then the value is read; each test reads
    // anew, so `a || b` is an OR chain that stops at the first test that holds.
    bool equals(DDLong variableId, int constant);
    bool differs(DDLong variableId, int constant);
    bool greater(DDLong variableId, int constant);
    bool less(DDLong variableId, int constant);

    // One read copied into a local value, for a selection that compares the
    // same value with several cases.
    CDDCommonVariant select(DDLong variableId);

private:
    CAttributeCalculation& m_calculation;
    CTemporaryObjectPool& m_pool;
    int m_context;
};

// A test on the host's current values.
using Condition = bool (*)(ItemCall& call);

// ---------------------------------------------------------------- values

// A constant value: none, an int, a double or a text.
struct Value {
    enum class Kind { None, Int, Double, Text };
    Kind kind = Kind::None;
    int integer = 0;
    double floating = 0.0;
    const char* text = nullptr;

    constexpr bool present() const { return kind != Kind::None; }
    CDDCommonVariant variant() const;
};

constexpr Value intValue(int value) { return {Value::Kind::Int, value, 0.0, nullptr}; }
constexpr Value doubleValue(double value) { return {Value::Kind::Double, 0, value, nullptr}; }
constexpr Value textValue(const char* text) { return {Value::Kind::Text, 0, 0.0, text}; }

// ---------------------------------------------------------------- variables

// Class bits as a mask: bit n stands for enumDDVariableClassType n.
constexpr std::uint32_t classBit(enumDDVariableClassType bit) { return 1u << bit; }
inline constexpr std::uint32_t kClassDynamic = classBit(DDVariableClassDynamic);
inline constexpr std::uint32_t kClassDiagnostic = classBit(DDVariableClassDiagnostic);
inline constexpr std::uint32_t kClassBit11 = classBit(DDVariableClassBit11);
inline constexpr std::uint32_t kClassLocal = classBit(DDVariableClassLocal);
inline constexpr std::uint32_t kClassParameter = classBit(DDVariableClassParameter);
inline constexpr std::uint32_t kClassOutput = classBit(DDVariableClassOutput);

// An enumerator or a bit enumerator (value = the bit mask), in the order the
// device description adds them.
struct Enumerator {
    DDLong value;
    const char* description;
    const char* help = "";
};

// One limit of range 0: a constant, or the current value of another variable.
enum class Bound { Min, Max };
struct RangeLimit {
    Bound bound;
    Value constant;
    DDLong variable = 0;  // 0: the constant
};
constexpr RangeLimit minimum(Value constant) { return {Bound::Min, constant, 0}; }
constexpr RangeLimit maximum(Value constant) { return {Bound::Max, constant, 0}; }
constexpr RangeLimit minimumFrom(DDLong variable) { return {Bound::Min, {}, variable}; }
constexpr RangeLimit maximumFrom(DDLong variable) { return {Bound::Max, {}, variable}; }

// A method run around editing, reading or writing (or, for a transfer list,
// around reading or writing the listed variables). The lists are set in this
// order; a conditional method is added only while its condition holds, the
// list itself is set in any case.
enum class ActionKind { PreEdit, PostEdit, PreRead, PostRead, PreWrite, PostWrite };
struct Action {
    ActionKind kind;
    DDLong method;
    Condition when = nullptr;
};

enum class Handling {
    None,         // neither reset nor rights
    Read,         // read
    ReadWrite,    // read, then write
    Conditional,  // write, then read while `writable` holds; read alone otherwise
};

// Hooks for attributes that follow the host's current values.
using DisplayFormatChoice = const char* (*)(ItemCall& call);      // null keeps the generated format
using EnumeratorChoice = std::span<const Enumerator> (*)(ItemCall& call);
using ComputedValue = std::optional<CDDCommonVariant> (*)(ItemCall& call);  // nullopt: no default

struct VariableData {
    const char* label = nullptr;  // null: the empty label only
    const char* help = nullptr;   // null: no help call; "": the empty help twice
    std::uint32_t classBits = 0;
    enumDDVariableType type = DDTypeFloat;
    int size = 0;  // integer, unsigned, enumerated, bit-enumerated and string types

    // Default value, constant or computed at each call.
    Value defaultValue = {};
    ComputedValue computedDefault = nullptr;

    // The device description's own display format (without "%"), constant or
    // chosen at each call; it replaces the generated one, the edit format stays.
    const char* displayFormat = nullptr;
    DisplayFormatChoice chooseDisplayFormat = nullptr;
    // Range 0, limits in the order they are put; none makes the range number -1.
    std::span<const RangeLimit> limits = {};

    // Enumerated and bit-enumerated types.
    DDLong maxIndex = 0;
    std::span<const Enumerator> enumerators = {};
    EnumeratorChoice chooseEnumerators = nullptr;

    const char* unit = nullptr;  // constant unit
    Handling handling = Handling::None;
    Condition writable = nullptr;  // Handling::Conditional
    std::span<const Action> actions = {};

    // Order exceptions.
    bool classBeforeLabel = false;
    bool handlingAfterClass = false;
    bool actionsBeforeHandling = false;
    bool defaultAfterEnumerators = false;
    // Nonzero: an empty label and these class bits come ahead of the label step.
    std::uint32_t preludeClassBits = 0;
};

// ---------------------------------------------------------------- commands

// A reference item (a variable and its mask) or a constant int.
struct DataItem {
    DDLong variable = 0;
    DDLong mask = 0;
    bool constant = false;
    int constantValue = 0;
};
constexpr DataItem ref(DDLong variable, DDLong mask = 0) { return {variable, mask, false, 0}; }
constexpr DataItem constantInt(int value) { return {0, 0, true, value}; }

// Status byte halves.
inline constexpr DDLong kQualityMask = 0xFC;
inline constexpr DDLong kLimitMask = 0x03;

// A command's data, written once as `command_data::<name>` and read through
// the command table (command_table.h).
struct CommandData {
    DDLong block;
    DDLong index;  // relative index within the block
    enumDDCommandOperationType operation;
    // The request items of a write, the reply items of a read.
    std::span<const DataItem> items;
};

// The items of the transaction's two lists; one of them is always empty.
constexpr std::span<const DataItem> requestItems(const CommandData& command)
{
    return command.operation == DDOperationWrite ? command.items : std::span<const DataItem>{};
}
constexpr std::span<const DataItem> replyItems(const CommandData& command)
{
    return command.operation == DDOperationWrite ? std::span<const DataItem>{} : command.items;
}

// ---------------------------------------------------------------- menus

enum class AccessPlace { First, AfterLabel, Last };

// One entry, or a marker of a conditional run: ifThen(condition), the
// entries added while it holds, optionally orElse() and the entries added
// otherwise, then endIf(). Runs nest.
struct MenuEntry {
    enum class Kind { Item, Member, If, Else, End };
    Kind kind = Kind::Item;
    DDLong item = 0;  // the item, or the collection of a member entry
    const char* member = nullptr;
    bool readOnly = false;
    Condition condition = nullptr;
};
constexpr MenuEntry entry(DDLong item) { return {MenuEntry::Kind::Item, item}; }
constexpr MenuEntry readOnlyEntry(DDLong item) { return {MenuEntry::Kind::Item, item, nullptr, true}; }
constexpr MenuEntry member(DDLong collection, const char* name)
{
    return {MenuEntry::Kind::Member, collection, name};
}
constexpr MenuEntry readOnlyMember(DDLong collection, const char* name)
{
    return {MenuEntry::Kind::Member, collection, name, true};
}
constexpr MenuEntry ifThen(Condition condition) { return {MenuEntry::Kind::If, 0, nullptr, false, condition}; }
constexpr MenuEntry orElse() { return {MenuEntry::Kind::Else}; }
constexpr MenuEntry endIf() { return {MenuEntry::Kind::End}; }

struct MenuData {
    enumDDAccessType access = DDAccessOffline;
    AccessPlace accessPlace = AccessPlace::First;
    const char* label = nullptr;
    DDLong labelVariable = 0;  // nonzero: the label is that variable's current value as text
    const char* help = nullptr;
    std::span<const Action> actions = {};  // read and write kinds only
    std::span<const MenuEntry> entries = {};
};

// ---------------------------------------------------------------- collections

struct CollectionMember {
    const char* name;
    DDLong item;
    const char* description;
    const char* help = "";
};

struct CollectionData {
    const char* label = "";
    std::span<const CollectionMember> members = {};
};

// ---------------------------------------------------------------- the sequences

// Each fills the object the host handed in and returns it, attributes marked
// available; an object of another kind comes back untouched.
CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item, const VariableData& data);
CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item, const CommandData& data);
CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item, const MenuData& data);
CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                       const CollectionData& data);

}  // namespace items
