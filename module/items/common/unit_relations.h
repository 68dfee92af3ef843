// The shared sequence of a unit relation: the unit variable that governs a
// group of values, and the values the host reads again when that unit
// changes. A relation is data that its generated calc_X runs:
//
//     constexpr items::RelationEntry kSensorValues[] = {items::relationVariable(item_id::trans1_sensor_value), ...};
//     constexpr items::UnitRelationData item_data::TB_SENSOR_UNIT{item_id::trans1_sensor_unit, nullptr, kSensorValues};
#pragma once

#include <span>

#include "items/common/item_data.h"
#include "items/common/relation_entries.h"

namespace items {

// Picks the unit variable from the host's current values at each request.
using UnitChoice = DDLong (*)(ItemCall& call);

struct UnitRelationData {
    DDLong unit = 0;                  // the unit variable, unless chooseUnit picks it
    UnitChoice chooseUnit = nullptr;
    std::span<const RelationEntry> reread = {};
};

// Puts the unit variable, hands the relation a new re-read set and inserts
// the entries in order, then marks the attributes available. An object that
// is not a unit relation comes back untouched; a member the host does not
// resolve is left out of the set.
CDDObject* runUnitRelation(CAttributeCalculation& calculation, int context, CDDObject* item,
                           const UnitRelationData& data);

}  // namespace items
