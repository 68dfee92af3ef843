// The item functions of the DD_DATA lines: each runs the item's data,
// item_data::<name>, through the sequence of its kind. And the type and class
// bits each variable registers with, taken from the same data.
#include <algorithm>

#include "items/common/block.h"
#include "items/common/command_table.h"
#include "items/common/unit_relations.h"
#include "procedures/method_sequence.h"
#include "transfer/refresh_relations.h"

namespace {

// The sequence of each kind, chosen by the type of its data.
using items::runSequence;

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                       const procedures::MethodData& data)
{
    return procedures::runMethodSequence(calculation, context, item, data);
}

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item, const items::BlockData& data)
{
    return items::runBlock(calculation, context, item, data);
}

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                       const items::UnitRelationData& data)
{
    return items::runUnitRelation(calculation, context, item, data);
}

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                       const items::RefreshRelationData& data)
{
    return items::runRefreshRelation(calculation, context, item, data);
}

}  // namespace

#define DD_CALC(name)
#define DD_DATA(name)                                                                \
    CDDObject* CAttributeCalculation::calc_##name(int context, CDDObject* item)      \
    {                                                                                \
        return runSequence(*this, context, item, item_data::name);                   \
    }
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

namespace {

// Every variable's and menu's data by ID, null for the other kinds;
// items.def lists the IDs in order without gaps, so a row's place is its ID.
struct ItemData {
    const items::VariableData* variable = nullptr;
    const items::MenuData* menu = nullptr;
};
constexpr ItemData kItemData[kItemTableSize] = {
    {},
#define DD_OTHER(id, name) {},
#define DD_VARIABLE(id, name) {.variable = &item_data::name},
#define DD_COMMAND DD_OTHER
#define DD_MENU(id, name) {.menu = &item_data::name},
#define DD_METHOD DD_OTHER
#define DD_COLLECTION DD_OTHER
#define DD_UNIT DD_OTHER
#define DD_REFRESH DD_OTHER
#define DD_BLOCK DD_OTHER
#include "engine/registry/items.def"
#undef DD_OTHER
};

bool namesTransferAction(std::span<const items::Action> actions, DDLong method)
{
    return std::ranges::any_of(actions, [method](const items::Action& action) {
        return action.method == method && action.kind != items::ActionKind::PreEdit &&
               action.kind != items::ActionKind::PostEdit;
    });
}

// The variables registered with another type than their data give: the
// definitions keep this one, the attribute call retypes the object.
struct RegisteredType {
    DDLong id;
    enumDDVariableType type;
};
constexpr RegisteredType kRegisteredOtherwise[] = {
    {item_id::func1_AI_blk_profile, DDTypeUnsigned},
    {item_id::func1_AI_blk_profile_rev, DDTypeUnsigned},
    {item_id::func1_AI_blk_reserve, DDTypeInteger},
};
static_assert(std::ranges::all_of(kRegisteredOtherwise,
                                  [](const RegisteredType& row) {
                                      return row.id >= 1 && row.id <= kHighestItemId &&
                                             g_itemRegistry[row.id].kind == DDKindVariable;
                                  }),
              "only a variable registers with a type");

}  // namespace

VariableRegistration registeredVariable(DDLong id)
{
    const items::VariableData* data = findItem(id) != nullptr ? kItemData[id].variable : nullptr;
    if (data == nullptr) return {DDTypeFloat, 0};
    VariableRegistration registration{data->type, data->classBits};
    for (const RegisteredType& row : kRegisteredOtherwise) {
        if (row.id == id) registration.type = row.type;
    }
    return registration;
}

const char* variableLabel(DDLong id)
{
    const items::VariableData* data = findItem(id) != nullptr ? kItemData[id].variable : nullptr;
    return data != nullptr && data->label != nullptr && *data->label != '\0' ? data->label : nullptr;
}

bool isTransferAction(DDLong method)
{
    if (!isItemOfKind(method, DDKindMethod)) return false;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        const ItemData& item = kItemData[id];
        if (item.variable != nullptr && namesTransferAction(item.variable->actions, method)) return true;
        if (item.menu != nullptr && namesTransferAction(item.menu->actions, method)) return true;
    }
    return false;
}
