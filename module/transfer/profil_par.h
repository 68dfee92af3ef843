// The member names of the operating-matrix collection profil_par, one
// constant per member, for the menus and relations that look members up.
#pragma once

namespace profil_par_member {
inline constexpr const char* std_V0H0 = "std_V0H0";
inline constexpr const char* std_V0H1 = "std_V0H1";
inline constexpr const char* std_V0H2 = "std_V0H2";
inline constexpr const char* std_V0H9 = "std_V0H9";
inline constexpr const char* std_V2H3 = "std_V2H3";
inline constexpr const char* std_V2H4 = "std_V2H4";
inline constexpr const char* std_V2H6 = "std_V2H6";
inline constexpr const char* std_V2H7 = "std_V2H7";
inline constexpr const char* std_V2H8 = "std_V2H8";
inline constexpr const char* std_V3H0 = "std_V3H0";
inline constexpr const char* std_V3H3 = "std_V3H3";
inline constexpr const char* std_V3H5 = "std_V3H5";
inline constexpr const char* std_V3H7 = "std_V3H7";
inline constexpr const char* std_V6H0 = "std_V6H0";
inline constexpr const char* std_V7H4 = "std_V7H4";
inline constexpr const char* std_V7H5 = "std_V7H5";
inline constexpr const char* std_V7H6 = "std_V7H6";
inline constexpr const char* std_V7H7 = "std_V7H7";
inline constexpr const char* std_V7H8 = "std_V7H8";
inline constexpr const char* std_V7H9 = "std_V7H9";
inline constexpr const char* std_V9H7 = "std_V9H7";
inline constexpr const char* std_V9H9 = "std_V9H9";
inline constexpr const char* std_VAH0 = "std_VAH0";
inline constexpr const char* std_VAH1 = "std_VAH1";
inline constexpr const char* std_VAH2 = "std_VAH2";
inline constexpr const char* std_VAH3 = "std_VAH3";
inline constexpr const char* std_VAH4 = "std_VAH4";
inline constexpr const char* std_VAH5 = "std_VAH5";
inline constexpr const char* std_VAH6 = "std_VAH6";
inline constexpr const char* std_VAH7 = "std_VAH7";
inline constexpr const char* std_VAH8 = "std_VAH8";
inline constexpr const char* std_V9H5 = "std_V9H5";
inline constexpr const char* std_V6H1 = "std_V6H1";
inline constexpr const char* std_V6H2 = "std_V6H2";
inline constexpr const char* std_V6H3_1 = "std_V6H3_1";
inline constexpr const char* std_V6H3_2 = "std_V6H3_2";
inline constexpr const char* std_V6H6 = "std_V6H6";
inline constexpr const char* std_V5H0 = "std_V5H0";
inline constexpr const char* std_V3H6 = "std_V3H6";
inline constexpr const char* std_V3H8 = "std_V3H8";
inline constexpr const char* std_V3H9 = "std_V3H9";
inline constexpr const char* std_V2H9 = "std_V2H9";
inline constexpr const char* std_V0H3 = "std_V0H3";
inline constexpr const char* std_V0H4 = "std_V0H4";
}  // namespace profil_par_member
