// The shared sequence of a unit relation: the unit variable that governs a
// group of values, and the values the host reads again when that unit
// changes. A relation is data that its generated calc_X runs:
//
//     constexpr items::RereadEntry kSensorValues[] = {items::rereadVariable(item_id::trans1_sensor_value), ...};
//     constexpr items::UnitRelationData item_data::TB_SENSOR_UNIT{item_id::trans1_sensor_unit, nullptr, kSensorValues};
#pragma once

#include <span>

#include "items/common/item_data.h"

namespace items {

// One variable of the re-read set: named by its ID, or as a member of the
// operating-matrix collection profil_par, which the host resolves to its
// variable at each request.
struct RereadEntry {
    DDLong variable = 0;
    const char* profilParMember = nullptr;
};
constexpr RereadEntry rereadVariable(DDLong variable) { return {variable, nullptr}; }
constexpr RereadEntry rereadMember(const char* profilParMember) { return {0, profilParMember}; }

// Picks the unit variable from the host's current values at each request.
using UnitChoice = DDLong (*)(ItemCall& call);

struct UnitRelationData {
    DDLong unit = 0;                  // the unit variable, unless chooseUnit picks it
    UnitChoice chooseUnit = nullptr;
    std::span<const RereadEntry> reread = {};
};

// Puts the unit variable, hands the relation a new re-read set and inserts
// the entries in order, then marks the attributes available. An object that
// is not a unit relation comes back untouched; a member the host does not
// resolve is left out of the set.
CDDObject* runUnitRelation(CAttributeCalculation& calculation, int context, CDDObject* item,
                           const UnitRelationData& data);

}  // namespace items
