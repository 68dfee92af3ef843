// The shared sequence of a refresh relation: when a variable of its changed
// set has been changed, the host reads every variable of its re-read set
// again. A relation is data that its generated calc_X runs:
//
//     constexpr items::RelationEntry kChanged[] = {items::relationVariable(item_id::trans1_lin_type)};
//     constexpr items::RelationEntry kReread[] = {items::relationMember(profil_par_member::std_V0H1), ...};
//     constexpr items::RefreshRelationData item_data::trans1_tab_entry_trans1_lin_table{.reread = kReread,
//                                                                                       .changed = kChanged};
#pragma once

#include <span>

#include "items/common/item_data.h"
#include "items/common/relation_entries.h"

namespace items {

struct RefreshRelationData {
    std::span<const RelationEntry> reread = {};
    std::span<const RelationEntry> changed = {};
};

// Hands the relation a new re-read set and fills it in order, then a new
// changed set likewise, and marks the attributes available. A member is
// resolved where it stands, asking the host for the collection anew each
// time; a member the host does not resolve is left out of its set. An object
// that is not a refresh relation comes back untouched.
CDDObject* runRefreshRelation(CAttributeCalculation& calculation, int context, CDDObject* item,
                              const RefreshRelationData& data);

}  // namespace items
