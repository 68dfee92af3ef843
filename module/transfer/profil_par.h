// The member names of the operating-matrix collection profil_par, one
// constant per member, for the menus and relations that look members up,
// and the menu entry of a member. Entries and relations take a member only
// as one of these constants, so a misspelt name does not compile.
#pragma once

#include "items/common/item_data.h"
#include "items/common/relation_entries.h"  // items::ProfilParMember

namespace profil_par_member {

using items::ProfilParMember;

inline constexpr ProfilParMember std_V0H0{"std_V0H0"};
inline constexpr ProfilParMember std_V0H1{"std_V0H1"};
inline constexpr ProfilParMember std_V0H2{"std_V0H2"};
inline constexpr ProfilParMember std_V0H9{"std_V0H9"};
inline constexpr ProfilParMember std_V2H3{"std_V2H3"};
inline constexpr ProfilParMember std_V2H4{"std_V2H4"};
inline constexpr ProfilParMember std_V2H6{"std_V2H6"};
inline constexpr ProfilParMember std_V2H7{"std_V2H7"};
inline constexpr ProfilParMember std_V2H8{"std_V2H8"};
inline constexpr ProfilParMember std_V3H0{"std_V3H0"};
inline constexpr ProfilParMember std_V3H3{"std_V3H3"};
inline constexpr ProfilParMember std_V3H5{"std_V3H5"};
inline constexpr ProfilParMember std_V3H7{"std_V3H7"};
inline constexpr ProfilParMember std_V6H0{"std_V6H0"};
inline constexpr ProfilParMember std_V7H4{"std_V7H4"};
inline constexpr ProfilParMember std_V7H5{"std_V7H5"};
inline constexpr ProfilParMember std_V7H6{"std_V7H6"};
inline constexpr ProfilParMember std_V7H7{"std_V7H7"};
inline constexpr ProfilParMember std_V7H8{"std_V7H8"};
inline constexpr ProfilParMember std_V7H9{"std_V7H9"};
inline constexpr ProfilParMember std_V9H7{"std_V9H7"};
inline constexpr ProfilParMember std_V9H9{"std_V9H9"};
inline constexpr ProfilParMember std_VAH0{"std_VAH0"};
inline constexpr ProfilParMember std_VAH1{"std_VAH1"};
inline constexpr ProfilParMember std_VAH2{"std_VAH2"};
inline constexpr ProfilParMember std_VAH3{"std_VAH3"};
inline constexpr ProfilParMember std_VAH4{"std_VAH4"};
inline constexpr ProfilParMember std_VAH5{"std_VAH5"};
inline constexpr ProfilParMember std_VAH6{"std_VAH6"};
inline constexpr ProfilParMember std_VAH7{"std_VAH7"};
inline constexpr ProfilParMember std_VAH8{"std_VAH8"};
inline constexpr ProfilParMember std_V9H5{"std_V9H5"};
inline constexpr ProfilParMember std_V6H1{"std_V6H1"};
inline constexpr ProfilParMember std_V6H2{"std_V6H2"};
inline constexpr ProfilParMember std_V6H3_1{"std_V6H3_1"};
inline constexpr ProfilParMember std_V6H3_2{"std_V6H3_2"};
inline constexpr ProfilParMember std_V6H6{"std_V6H6"};
inline constexpr ProfilParMember std_V5H0{"std_V5H0"};
inline constexpr ProfilParMember std_V3H6{"std_V3H6"};
inline constexpr ProfilParMember std_V3H8{"std_V3H8"};
inline constexpr ProfilParMember std_V3H9{"std_V3H9"};
inline constexpr ProfilParMember std_V2H9{"std_V2H9"};
inline constexpr ProfilParMember std_V0H3{"std_V0H3"};
inline constexpr ProfilParMember std_V0H4{"std_V0H4"};
}  // namespace profil_par_member

// A member of profil_par on a menu, as the host may change it or read-only.
constexpr items::MenuEntry matrixMember(items::ProfilParMember name)
{
    return items::member(item_id::profil_par, name);
}
constexpr items::MenuEntry readOnlyMatrixMember(items::ProfilParMember name)
{
    return items::readOnlyMember(item_id::profil_par, name);
}
