// The device's operating-matrix tabs: the standard view and one page per
// matrix row, each position shown by a profil_par member (the mapped
// variable with the member's texts) or by a plain variable. The rows come
// from matrix_rows.h as they stand; only the maintenance page of row V0
// differs.
#include "menus/matrix_rows.h"
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

// IDs 844 and 845: the maintenance view has row V0 only.
constexpr MenuEntry kStdMatrixEntries[] = {
    entry(item_id::Tab_s_OV_v0), entry(item_id::Tab_s_OV_v2), entry(item_id::Tab_s_OV_v3),
    entry(item_id::Tab_s_OV_v5), entry(item_id::Tab_s_OV_v6), entry(item_id::Tab_s_OV_v7),
    entry(item_id::Tab_s_OV_v9), entry(item_id::Tab_s_OV_vA),
};
constexpr MenuData item_data::Tab_s_OV_Std_Matrix = pageAccessFirst(DDAccessOffline, text::kStandardView, kStdMatrixEntries);

constexpr MenuEntry kMaintenanceMatrixEntries[] = {entry(item_id::Tab_m_OV_v0)};
constexpr MenuData item_data::Tab_m_OV_Std_Matrix = pageAccessFirst(DDAccessOffline, text::kStandardView, kMaintenanceMatrixEntries);

// IDs 846 and 852, online: the maintenance page fixes the range and the
// bias and offers the methods that set them.
constexpr Run<3> kRowV0Methods = {
    entry(item_id::meth_trans1_meas_begin),
    entry(item_id::meth_trans1_meas_end),
    entry(item_id::meth_trans1_bias_press),
};
constexpr Run<12> kRowV0MaintenanceEntries =
    join(readOnly(matrix_row::kV0, {position::std_V0H1, position::std_V0H2, item_id::trans1_bias_press}),
         kRowV0Methods);
constexpr MenuData item_data::Tab_s_OV_v0 = pageAccessFirst(DDAccessOnline, text::kRowV0, matrix_row::kV0);
constexpr MenuData item_data::Tab_m_OV_v0 = pageAccessFirst(DDAccessOnline, text::kRowV0, kRowV0MaintenanceEntries);

// IDs 853 to 859: two blanks after "V9" in the English label of row V9.
constexpr MenuData item_data::Tab_s_OV_v2 = pageAccessFirst(DDAccessOffline, text::kRowV2, matrix_row::kV2);
constexpr MenuData item_data::Tab_s_OV_v3 = pageAccessFirst(DDAccessOffline, text::kRowV3, matrix_row::kV3);
constexpr MenuData item_data::Tab_s_OV_v5 = pageAccessFirst(DDAccessOffline, text::kRowV5, matrix_row::kV5);
constexpr MenuData item_data::Tab_s_OV_v6 = pageAccessFirst(DDAccessOffline, text::kRowV6, matrix_row::kV6);
constexpr MenuData item_data::Tab_s_OV_v7 = pageAccessFirst(DDAccessOffline, text::kRowV7, matrix_row::kV7);
constexpr MenuData item_data::Tab_s_OV_v9 = pageAccessFirst(DDAccessOffline, text::kRowV9, matrix_row::kV9);
constexpr MenuData item_data::Tab_s_OV_vA = pageAccessFirst(DDAccessOffline, text::kRowVA, matrix_row::kVA);
