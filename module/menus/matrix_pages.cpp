// The operating-matrix pages under the DTM roots: one page per matrix row,
// its positions in ascending column order, offline and online. A position is
// shown either by the profil_par member named after it, which gives the
// entry its variable and its "position   name" text, or by a variable whose
// own label begins with its position.
//
// Each row is written once with the offline read-only marks; the online page
// is derived from it: online every position can be edited but the block
// output and the display value of row V6. The V0 pages set their access
// before their labels, every other menu here after its last entry.
#include "menus/shared.h"
#include "transfer/profil_par.h"

using namespace items;
using namespace dtm_menus;

// ---------------------------------------------------------------- the matrix

// IDs 930 and 962: rows V1, V4 and V8 have no page.
constexpr MenuEntry kStdMatrixOfflineEntries[] = {
    entry(item_id::Tab_s_OV_v0_offline), entry(item_id::Tab_s_OV_v2_offline), entry(item_id::Tab_s_OV_v3_offline),
    entry(item_id::Tab_s_OV_v5_offline), entry(item_id::Tab_s_OV_v6_offline), entry(item_id::Tab_s_OV_v7_offline),
    entry(item_id::Tab_s_OV_v9_offline), entry(item_id::Tab_s_OV_vA_offline),
};
constexpr MenuEntry kStdMatrixOnlineEntries[] = {
    entry(item_id::Tab_s_OV_v0_online), entry(item_id::Tab_s_OV_v2_online), entry(item_id::Tab_s_OV_v3_online),
    entry(item_id::Tab_s_OV_v5_online), entry(item_id::Tab_s_OV_v6_online), entry(item_id::Tab_s_OV_v7_online),
    entry(item_id::Tab_s_OV_v9_online), entry(item_id::Tab_s_OV_vA_online),
};
constexpr MenuData item_data::Tab_s_OV_Std_Matrix_offline = pageAccessLast(DDAccessOffline, text::kStandardView, kStdMatrixOfflineEntries);
constexpr MenuData item_data::Tab_s_OV_Std_Matrix_online = pageAccessLast(DDAccessOnline, text::kStandardView, kStdMatrixOnlineEntries);

// ---------------------------------------------------------------- V0 calibration

// IDs 931 and 963: no position V0H8.
constexpr Run<9> kRowV0Offline = {
    readOnlyMatrixMember(position::std_V0H0),
    matrixMember(position::std_V0H1),
    matrixMember(position::std_V0H2),
    readOnlyMatrixMember(position::std_V0H3),
    readOnlyMatrixMember(position::std_V0H4),
    entry(item_id::trans1_bias_press),
    readOnlyEntry(item_id::trans1_auto_bias_press),
    entry(item_id::trans1_damping),
    matrixMember(position::std_V0H9),
};
constexpr Run<9> kRowV0Online = withoutReadOnly(kRowV0Offline);
constexpr MenuData item_data::Tab_s_OV_v0_offline = pageAccessFirst(DDAccessOffline, text::kRowV0, kRowV0Offline);
constexpr MenuData item_data::Tab_s_OV_v0_online = pageAccessFirst(DDAccessOnline, text::kRowV0, kRowV0Online);

// ---------------------------------------------------------------- V2 transmitter info

// IDs 932 and 964: offline everything but the last error code is shown only.
constexpr Run<10> kRowV2Offline = {
    readOnlyEntry(item_id::phys_matrix_error_code),
    entry(item_id::phys_matrix_last_error_code),
    readOnlyEntry(item_id::phys_matrix_device_software_nr),
    readOnlyMatrixMember(position::std_V2H3),
    readOnlyMatrixMember(position::std_V2H4),
    readOnlyEntry(item_id::trans1_max_press_event),
    readOnlyMatrixMember(position::std_V2H6),
    readOnlyMatrixMember(position::std_V2H7),
    readOnlyMatrixMember(position::std_V2H8),
    readOnlyMatrixMember(position::std_V2H9),
};
constexpr Run<10> kRowV2Online = withoutReadOnly(kRowV2Offline);
constexpr MenuData item_data::Tab_s_OV_v2_offline = pageAccessLast(DDAccessOffline, text::kRowV2, kRowV2Offline);
constexpr MenuData item_data::Tab_s_OV_v2_online = pageAccessLast(DDAccessOnline, text::kRowV2, kRowV2Online);

// ---------------------------------------------------------------- V3 linearisation

// IDs 933 and 1012: the ten positions, then the level/volume table of the
// page's own access (a sub-menu without a position).
constexpr Run<10> kRowV3Positions = {
    matrixMember(position::std_V3H0),
    entry(item_id::trans1_displ_lin_beg),
    entry(item_id::trans1_displ_lin_end),
    matrixMember(position::std_V3H3),
    entry(item_id::trans1_density),
    matrixMember(position::std_V3H5),
    readOnlyMatrixMember(position::std_V3H6),
    readOnlyMatrixMember(position::std_V3H7),
    readOnlyMatrixMember(position::std_V3H8),
    readOnlyMatrixMember(position::std_V3H9),
};
constexpr auto kRowV3Offline = join(kRowV3Positions, Run<1>{entry(item_id::CWLinearisationMenuOffline)});
constexpr auto kRowV3Online = join(withoutReadOnly(kRowV3Positions), Run<1>{entry(item_id::CWLinearisationMenu)});
constexpr MenuData item_data::Tab_s_OV_v3_offline = pageAccessLast(DDAccessOffline, text::kRowV3, kRowV3Offline);
constexpr MenuData item_data::Tab_s_OV_v3_online = pageAccessLast(DDAccessOnline, text::kRowV3, kRowV3Online);

// ---------------------------------------------------------------- V5 counter

// IDs 934 and 1013.
constexpr Run<5> kRowV5Offline = {
    readOnlyMatrixMember(position::std_V5H0),
    entry(item_id::trans1_totalizer_display_select),
    entry(item_id::trans1_totalizer_op_mode),
    entry(item_id::trans1_totalizer_conv_factor),
    entry(item_id::trans1_totalizer_unit),
};
constexpr Run<5> kRowV5Online = withoutReadOnly(kRowV5Offline);
constexpr MenuData item_data::Tab_s_OV_v5_offline = pageAccessLast(DDAccessOffline, text::kRowV5, kRowV5Offline);
constexpr MenuData item_data::Tab_s_OV_v5_online = pageAccessLast(DDAccessOnline, text::kRowV5, kRowV5Online);

// ---------------------------------------------------------------- V6 PROFIBUS parameters

// IDs 935 and 1014: the same read-only marks on both pages. Position V6H1 is
// not the member std_V6H1 but the page's own set-unit variable.
constexpr std::size_t kSetUnitToBusPosition = 1;
constexpr Run<9> kRowV6Offline = {
    matrixMember(position::std_V6H0),
    entry(item_id::phys_pa_set_unit_to_bus_offline),
    readOnlyMatrixMember(position::std_V6H2),
    readOnlyMatrixMember(position::std_V6H3_1),
    readOnlyMatrixMember(position::std_V6H3_2),
    entry(item_id::phys_pa_select_second_cyc_val),
    entry(item_id::phys_pa_select_v0h0),
    readOnlyMatrixMember(position::std_V6H6),
    readOnlyEntry(item_id::phys_pa_profile_rev),
};
constexpr Run<9> kRowV6Online =
    replacing(kRowV6Offline, kSetUnitToBusPosition, entry(item_id::phys_pa_set_unit_to_bus_online));
constexpr MenuData item_data::Tab_s_OV_v6_offline = pageAccessLast(DDAccessOffline, text::kRowV6, kRowV6Offline);
constexpr MenuData item_data::Tab_s_OV_v6_online = pageAccessLast(DDAccessOnline, text::kRowV6, kRowV6Online);

// ---------------------------------------------------------------- V7 additional functions

// IDs 936 and 1015.
constexpr Run<6> kRowV7Offline = {
    readOnlyMatrixMember(position::std_V7H4), readOnlyMatrixMember(position::std_V7H5),
    readOnlyMatrixMember(position::std_V7H6), readOnlyMatrixMember(position::std_V7H7),
    readOnlyMatrixMember(position::std_V7H8), matrixMember(position::std_V7H9),
};
constexpr Run<6> kRowV7Online = withoutReadOnly(kRowV7Offline);
constexpr MenuData item_data::Tab_s_OV_v7_offline = pageAccessLast(DDAccessOffline, text::kRowV7, kRowV7Offline);
constexpr MenuData item_data::Tab_s_OV_v7_online = pageAccessLast(DDAccessOnline, text::kRowV7, kRowV7Online);

// ---------------------------------------------------------------- V9 service

// IDs 937 and 1016: from column H4 on.
constexpr Run<6> kRowV9Offline = {
    readOnlyEntry(item_id::phys_bus_address),
    readOnlyMatrixMember(position::std_V9H5),
    readOnlyEntry(item_id::trans1_sensor_trim_off_value),
    readOnlyMatrixMember(position::std_V9H7),
    readOnlyEntry(item_id::trans1_biased_pressure),
    matrixMember(position::std_V9H9),
};
constexpr Run<6> kRowV9Online = withoutReadOnly(kRowV9Offline);
constexpr MenuData item_data::Tab_s_OV_v9_offline = pageAccessLast(DDAccessOffline, text::kRowV9, kRowV9Offline);
constexpr MenuData item_data::Tab_s_OV_v9_online = pageAccessLast(DDAccessOnline, text::kRowV9, kRowV9Online);

// ---------------------------------------------------------------- VA user information

// IDs 938 and 1017: offline the two serial numbers are shown only.
constexpr Run<9> kRowVAOffline = {
    matrixMember(position::std_VAH0),         matrixMember(position::std_VAH1),
    readOnlyMatrixMember(position::std_VAH2), readOnlyMatrixMember(position::std_VAH3),
    matrixMember(position::std_VAH4),         matrixMember(position::std_VAH5),
    matrixMember(position::std_VAH6),         matrixMember(position::std_VAH7),
    matrixMember(position::std_VAH8),
};
constexpr Run<9> kRowVAOnline = withoutReadOnly(kRowVAOffline);
constexpr MenuData item_data::Tab_s_OV_vA_offline = pageAccessLast(DDAccessOffline, text::kRowVA, kRowVAOffline);
constexpr MenuData item_data::Tab_s_OV_vA_online = pageAccessLast(DDAccessOnline, text::kRowVA, kRowVAOnline);
