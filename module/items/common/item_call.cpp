// Reads of the host's current values for an item's conditions.
#include "items/common/item_data.h"

namespace items {

// The reference leads to a value tied to this call's pool, so it must not be kept after the call;
// select() returns a copy instead.
const CDDCommonVariant& ItemCall::value(DDLong variableId)
{
    return *m_calculation.readValue(m_pool, m_context, variableId);
}

bool ItemCall::equals(DDLong variableId, int constant)
{
    const CDDCommonVariant right(constant);
    return value(variableId) == right;
}

bool ItemCall::differs(DDLong variableId, int constant)
{
    const CDDCommonVariant right(constant);
    return value(variableId) != right;
}

// The variable stands on the left: greater(id, 5) asks whether the value is above 5, so the bound
// itself is outside.
bool ItemCall::greater(DDLong variableId, int constant)
{
    const CDDCommonVariant right(constant);
    return value(variableId) > right;
}

bool ItemCall::less(DDLong variableId, int constant)
{
    const CDDCommonVariant right(constant);
    return value(variableId) < right;
}

CDDCommonVariant ItemCall::select(DDLong variableId)
{
    CDDCommonVariant copy;
    copy = value(variableId);
    return copy;
}

// Only the member that belongs to the kind is read. A null text becomes the empty text, which is
// still a text value, unlike the default variant that None gives.
CDDCommonVariant Value::variant() const
{
    switch (kind) {
    case Kind::Int:
        return CDDCommonVariant(integer);
    case Kind::Double:
        return CDDCommonVariant(floating);
    case Kind::Text:
        return CDDCommonVariant(text != nullptr ? text : "");
    case Kind::None:
        break;
    }
    return CDDCommonVariant();
}

}  // namespace items
