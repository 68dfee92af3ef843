// The tests' look-up of a unit code's texts: its row of the PA table or of
// the maker's codes; null for a code that has neither.
#pragma once

#include "items/units/unit_codes.h"

namespace units {

constexpr const items::Enumerator* findUnitCode(DDLong code)
{
    for (const items::Enumerator& row : g_unitCodeTable)
        if (row.value == code) return &row;
    for (const items::Enumerator& row : kMakerUnitCodes)
        if (row.value == code) return &row;
    return nullptr;
}

}  // namespace units
