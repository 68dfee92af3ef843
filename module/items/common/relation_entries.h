// The variables a unit or refresh relation lists: each named by its ID, or
// as a member of the operating-matrix collection profil_par, which the host
// resolves to its variable at each request.
//
//     constexpr items::RelationEntry kRange[] = {
//         items::relationMember(profil_par_member::std_V0H1),
//         items::relationVariable(item_id::trans1_bias_press),
//     };
#pragma once

#include <span>

#include "items/common/item_data.h"

namespace items {

// A member name of profil_par: one of the constants of transfer/profil_par.h.
struct ProfilParMember {
    const char* name;
    constexpr operator const char*() const { return name; }
};

struct RelationEntry {
    DDLong variable = 0;
    ProfilParMember member = {nullptr};  // a member, where its name is set
};
constexpr RelationEntry relationVariable(DDLong variable) { return {variable, {nullptr}}; }
constexpr RelationEntry relationMember(ProfilParMember member) { return {0, member}; }

// Inserts the variable of each entry into the set, in order. A member asks
// the host for the collection anew, then resolves the member in it; a member
// the host does not resolve is left out.
void insertEntries(ItemCall& call, CDDVariableDefinitionSet& set, std::span<const RelationEntry> entries);

}  // namespace items
