// The item function tables and the request dispatchers.
#include <array>

#include "engine/attribute_calculation.h"

namespace {

// Turns item IDs into calls of member functions. One list, item_functions.inc, is read three times
// under different macro meanings and gives the calculation, validity and execution entries;
// indexById makes each an array indexed by ID while compiling, and the static_asserts rule out
// gaps where a call is made without a test. At run time a request reads the ID from the object's
// definition, checks it and calls through the array. Attribute requests go through callbackTable,
// which fillCallbackTable must have filled; validity and execution use the constant arrays
// directly.
template <class Function>
struct Entry {
    DDLong id;
    Function function;
};

using CalcEntry = Entry<CAttributeCalculation::CalcFunction>;
using ValidEntry = Entry<CAttributeCalculation::ValidFunction>;
using ExecEntry = Entry<CAttributeCalculation::ExecFunction>;

// Each list starts with an empty entry, so that it exists before any
// subsystem has written a line.
constexpr CalcEntry kCalcEntries[] = {
    {0, nullptr},
#define DD_CALC(name) {item_id::name, &CAttributeCalculation::calc_##name},
#define DD_DATA(name) {item_id::name, &CAttributeCalculation::calc_##name},
#define DD_VALID(name)
#define DD_EXEC(name)
#define DD_ENTRY(name)
#define DD_DECLARE(...)
#include "engine/item_functions.inc"
#undef DD_CALC
#undef DD_DATA
#undef DD_VALID
#undef DD_EXEC
#undef DD_ENTRY
#undef DD_DECLARE
};

// Only DD_VALID yields an entry. The other macros are defined as empty so that their lines in the
// shared list vanish, and all are undefined afterwards so that the next inclusion can give them
// another meaning.
constexpr ValidEntry kValidEntries[] = {
    {0, nullptr},
#define DD_CALC(name)
#define DD_DATA(name)
#define DD_VALID(name) {item_id::name, &CAttributeCalculation::valid_##name},
#define DD_EXEC(name)
#define DD_ENTRY(name)
#define DD_DECLARE(...)
#include "engine/item_functions.inc"
#undef DD_CALC
#undef DD_DATA
#undef DD_VALID
#undef DD_EXEC
#undef DD_ENTRY
#undef DD_DECLARE
};

// DD_EXEC and DD_ENTRY both list exec_ as the way in. The run_ function that DD_EXEC also declares
// gets no entry, so the dispatcher does not call it directly.
constexpr ExecEntry kExecEntries[] = {
    {0, nullptr},
#define DD_CALC(name)
#define DD_DATA(name)
#define DD_VALID(name)
#define DD_ENTRY(name) {item_id::name, &CAttributeCalculation::exec_##name},
#define DD_EXEC(name) DD_ENTRY(name)
#define DD_DECLARE(...)
#include "engine/item_functions.inc"
#undef DD_CALC
#undef DD_DATA
#undef DD_VALID
#undef DD_EXEC
#undef DD_ENTRY
#undef DD_DECLARE
};

constexpr bool isValidityKind(enumDDObjectKind kind)
{
    return kind == DDKindVariable || kind == DDKindMethod || kind == DDKindMenu;
}

// The functions of a list indexed by item ID. A second line for the same
// item, or a line for an item of a kind the list does not serve, stops the
// build here.
template <class Function, std::size_t N, class KindCheck>
constexpr std::array<Function, kItemTableSize> indexById(const Entry<Function> (&entries)[N], KindCheck kindServed)
{
    // Starts with null everywhere, so an ID without a line stays null and a second line for an ID
    // can be recognised below.
    std::array<Function, kItemTableSize> table{};
    // Skips entry 0, the empty one. With no further lines N is 1 and the table stays all null.
    for (std::size_t i = 1; i < N; ++i) {
        const Entry<Function>& entry = entries[i];
        // A throw reached during constant evaluation is no constant expression, so the constexpr
        // tables below would not compile.
        if (!kindServed(g_itemRegistry[entry.id].kind)) throw "an item function for an item of another kind";
        if (table[entry.id] != nullptr) throw "two functions for one item";
        table[entry.id] = entry.function;
    }
    return table;
}

constexpr auto kCalcById = indexById(kCalcEntries, [](enumDDObjectKind) { return true; });
constexpr auto kValidById = indexById(kValidEntries, isValidityKind);
constexpr auto kExecById = indexById(kExecEntries, [](enumDDObjectKind kind) { return kind == DDKindMethod; });

// The validity requests call the function of every variable, method and menu
// without a test: each of the 732 must have one.
constexpr bool everyValidityItemHasItsFunction()
{
    std::array<bool, kItemTableSize> listed{};
    // The empty entry marks ID 0 too, which has no effect because the check starts at 1.
    for (const ValidEntry& entry : kValidEntries) listed[entry.id] = true;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        if (isValidityKind(g_itemRegistry[id].kind) && !listed[id]) return false;
    }
    return true;
}
static_assert(everyValidityItemHasItsFunction(), "a variable, method or menu without its validity function");

// Every item has its attribute function and every method its entry: the
// dispatchers call them without a test.
constexpr bool everyItemHasItsFunctions()
{
    std::array<bool, kItemTableSize> calculated{};
    std::array<bool, kItemTableSize> executed{};
    for (const CalcEntry& entry : kCalcEntries) calculated[entry.id] = true;
    for (const ExecEntry& entry : kExecEntries) executed[entry.id] = true;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        // Required for every ID from 1 to kHighestItemId whatever its kind, so an ID without an
        // attribute function stops the build.
        if (!calculated[id]) return false;
        if (g_itemRegistry[id].kind == DDKindMethod && !executed[id]) return false;
    }
    return true;
}
static_assert(everyItemHasItsFunctions(), "an item without its attribute function or a method without its entry");

DDLong idOf(const CDDObject* object)
{
    return object->getcDefinition()->getID();
}

}  // namespace

void CAttributeCalculation::fillCallbackTable()
{
    // Slot 0 and the slots above kHighestItemId, if there are any, stay null.
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        callbackTable[id] = kCalcById[id];
    }
}

CDDObject* CAttributeCalculation::dispatchAttributes(int context, CDDObject* object)
{
    // Objects that are none of this module's items, and requests without a
    // host, come back as they are.
    if (object == nullptr || host == nullptr) return object;
    const DDLong id = idOf(object);
    // The range comes first so that the table is not read outside its items: ID 0 and
    // kHighestItemId + 1 both return the object unchanged and report nothing.
    if (id < 1 || id > kHighestItemId || callbackTable[id] == nullptr) return object;
    return (this->*callbackTable[id])(context, object);
}

bool CAttributeCalculation::dispatchValidity(int context, CDDObject* object, enumDDObjectKind kind,
                                             const char* errorText)
{
    if (object == nullptr || host == nullptr) return false;
    const DDLong id = idOf(object);
    // A negative ID gives false silently, while an item of the wrong kind is reported. A menu
    // passed to calculateVariableValidity, for example, yields the error text with the menu's
    // name, and false.
    if (id < 0) return false;
    if (!isItemOfKind(id, kind)) {
        reportError(CStrPP(":   0,  0 : ") + CStrPP(errorText) + object->getcDefinition()->getName());
        return false;
    }
    // Reached only for an item of the requested kind, and all callers ask for variable, method or
    // menu, the kinds whose functions the static_assert guarantees.
    return (this->*kValidById[id])(context, object);
}

bool CAttributeCalculation::calculateVariableValidity(int context, CDDObject* variable)
{
    return dispatchValidity(context, variable, DDKindVariable,
                            "illegal object ID (calculate Variable validity) for object ");
}

bool CAttributeCalculation::calculateMethodValidity(int context, CDDObject* method)
{
    return dispatchValidity(context, method, DDKindMethod, "illegal object ID (calculate Method validity) for object ");
}

bool CAttributeCalculation::calculateMenuValidity(int context, CDDObject* menu)
{
    return dispatchValidity(context, menu, DDKindMenu, "illegal object ID (calculate Menu validity) for object ");
}

int CAttributeCalculation::executeMethod(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    // The refusals in this function return -1 without running the method; only the one for a wrong
    // kind is also reported. Otherwise the result of the exec_ function is passed on unchanged.
    if (method == nullptr || host == nullptr) return -1;
    const DDLong id = idOf(method);
    if (id < 0) return -1;
    if (!isItemOfKind(id, DDKindMethod)) {
        reportError(CStrPP(":   0,  0 : illegal method ID (execute)"));
        return -1;
    }
    return (this->*kExecById[id])(context, method, hostArgument, continueOnError);
}

// The ## joins the number as it is spelled, so 01 gives calculateAttributes01; the leading zero is
// part of the name.
#define DD_ATTRIBUTE_DISPATCHER(number)                                                        \
    CDDObject* CAttributeCalculation::calculateAttributes##number(int context, CDDObject* object) \
    {                                                                                          \
        return dispatchAttributes(context, object);                                            \
    }
// All these requests do the same: the object's ID selects the function, and the number of the
// request has no influence.
DD_ATTRIBUTE_DISPATCHER(01)
DD_ATTRIBUTE_DISPATCHER(02)
DD_ATTRIBUTE_DISPATCHER(03)
DD_ATTRIBUTE_DISPATCHER(04)
DD_ATTRIBUTE_DISPATCHER(05)
DD_ATTRIBUTE_DISPATCHER(06)
DD_ATTRIBUTE_DISPATCHER(07)
DD_ATTRIBUTE_DISPATCHER(08)
DD_ATTRIBUTE_DISPATCHER(09)
DD_ATTRIBUTE_DISPATCHER(10)
DD_ATTRIBUTE_DISPATCHER(11)
DD_ATTRIBUTE_DISPATCHER(12)
DD_ATTRIBUTE_DISPATCHER(13)
DD_ATTRIBUTE_DISPATCHER(14)
DD_ATTRIBUTE_DISPATCHER(15)
DD_ATTRIBUTE_DISPATCHER(16)
DD_ATTRIBUTE_DISPATCHER(17)
DD_ATTRIBUTE_DISPATCHER(18)
#undef DD_ATTRIBUTE_DISPATCHER
