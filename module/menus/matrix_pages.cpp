// The operating-matrix pages under the DTM roots: one page per matrix row,
// its positions in ascending column order, offline and online. A position is
// shown either by the profil_par member named after it, which gives the
// entry its variable and its "position   name" text, or by a variable whose
// own label begins with its position.
//
// The rows come from matrix_rows.h; each offline page marks its read-only
// positions beside it. Online every position can be edited but the block
// output and the display value of row V6. The V0 pages set their access
// before their labels, every other menu here after its last entry.
#include "menus/matrix_rows.h"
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

// IDs 931 and 963.
constexpr Run<9> kRowV0Offline = readOnly(matrix_row::kV0, {
    position::std_V0H0,
    position::std_V0H3,
    position::std_V0H4,
    item_id::trans1_auto_bias_press,
});
constexpr MenuData item_data::Tab_s_OV_v0_offline = pageAccessFirst(DDAccessOffline, text::kRowV0, kRowV0Offline);
constexpr MenuData item_data::Tab_s_OV_v0_online = pageAccessFirst(DDAccessOnline, text::kRowV0, matrix_row::kV0);

// ---------------------------------------------------------------- V2 transmitter info

// IDs 932 and 964: offline everything but the last error code is shown only.
constexpr Run<10> kRowV2Offline = readOnly(matrix_row::kV2, {
    item_id::phys_matrix_error_code,
    item_id::phys_matrix_device_software_nr,
    position::std_V2H3,
    position::std_V2H4,
    item_id::trans1_max_press_event,
    position::std_V2H6,
    position::std_V2H7,
    position::std_V2H8,
    position::std_V2H9,
});
constexpr MenuData item_data::Tab_s_OV_v2_offline = pageAccessLast(DDAccessOffline, text::kRowV2, kRowV2Offline);
constexpr MenuData item_data::Tab_s_OV_v2_online = pageAccessLast(DDAccessOnline, text::kRowV2, matrix_row::kV2);

// ---------------------------------------------------------------- V3 linearisation

// IDs 933 and 1012: the ten positions, then the level/volume table of the
// page's own access (a sub-menu without a position).
constexpr auto kRowV3Offline = join(readOnly(matrix_row::kV3, {
                                        position::std_V3H6,
                                        position::std_V3H7,
                                        position::std_V3H8,
                                        position::std_V3H9,
                                    }),
                                    Run<1>{entry(item_id::CWLinearisationMenuOffline)});
constexpr auto kRowV3Online = join(matrix_row::kV3, Run<1>{entry(item_id::CWLinearisationMenu)});
constexpr MenuData item_data::Tab_s_OV_v3_offline = pageAccessLast(DDAccessOffline, text::kRowV3, kRowV3Offline);
constexpr MenuData item_data::Tab_s_OV_v3_online = pageAccessLast(DDAccessOnline, text::kRowV3, kRowV3Online);

// ---------------------------------------------------------------- V5 counter

// IDs 934 and 1013.
constexpr Run<5> kRowV5Offline = readOnly(matrix_row::kV5, {position::std_V5H0});
constexpr MenuData item_data::Tab_s_OV_v5_offline = pageAccessLast(DDAccessOffline, text::kRowV5, kRowV5Offline);
constexpr MenuData item_data::Tab_s_OV_v5_online = pageAccessLast(DDAccessOnline, text::kRowV5, matrix_row::kV5);

// ---------------------------------------------------------------- V6 PROFIBUS parameters

// IDs 935 and 1014: the same read-only marks on both pages. Position V6H1 is
// not the member std_V6H1 but the page's own set-unit variable.
constexpr Run<9> kRowV6Marked = readOnly(matrix_row::kV6, {
    position::std_V6H2,
    position::std_V6H3_1,
    position::std_V6H3_2,
    position::std_V6H6,
    item_id::phys_pa_profile_rev,
});
constexpr Run<9> kRowV6Offline =
    replacingEntry(kRowV6Marked, position::std_V6H1, entry(item_id::phys_pa_set_unit_to_bus_offline));
constexpr Run<9> kRowV6Online =
    replacingEntry(kRowV6Marked, position::std_V6H1, entry(item_id::phys_pa_set_unit_to_bus_online));
constexpr MenuData item_data::Tab_s_OV_v6_offline = pageAccessLast(DDAccessOffline, text::kRowV6, kRowV6Offline);
constexpr MenuData item_data::Tab_s_OV_v6_online = pageAccessLast(DDAccessOnline, text::kRowV6, kRowV6Online);

// ---------------------------------------------------------------- V7 additional functions

// IDs 936 and 1015.
constexpr Run<6> kRowV7Offline = readOnly(matrix_row::kV7, {
    position::std_V7H4,
    position::std_V7H5,
    position::std_V7H6,
    position::std_V7H7,
    position::std_V7H8,
});
constexpr MenuData item_data::Tab_s_OV_v7_offline = pageAccessLast(DDAccessOffline, text::kRowV7, kRowV7Offline);
constexpr MenuData item_data::Tab_s_OV_v7_online = pageAccessLast(DDAccessOnline, text::kRowV7, matrix_row::kV7);

// ---------------------------------------------------------------- V9 service

// IDs 937 and 1016.
constexpr Run<6> kRowV9Offline = readOnly(matrix_row::kV9, {
    item_id::phys_bus_address,
    position::std_V9H5,
    item_id::trans1_sensor_trim_off_value,
    position::std_V9H7,
    item_id::trans1_biased_pressure,
});
constexpr MenuData item_data::Tab_s_OV_v9_offline = pageAccessLast(DDAccessOffline, text::kRowV9, kRowV9Offline);
constexpr MenuData item_data::Tab_s_OV_v9_online = pageAccessLast(DDAccessOnline, text::kRowV9, matrix_row::kV9);

// ---------------------------------------------------------------- VA user information

// IDs 938 and 1017: offline the two serial numbers are shown only.
constexpr Run<9> kRowVAOffline = readOnly(matrix_row::kVA, {position::std_VAH2, position::std_VAH3});
constexpr MenuData item_data::Tab_s_OV_vA_offline = pageAccessLast(DDAccessOffline, text::kRowVA, kRowVAOffline);
constexpr MenuData item_data::Tab_s_OV_vA_online = pageAccessLast(DDAccessOnline, text::kRowVA, matrix_row::kVA);
