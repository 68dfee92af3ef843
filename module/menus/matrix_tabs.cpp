// The device's operating-matrix tabs: the standard view and one page per
// matrix row, each position shown by a profil_par member (the mapped
// variable with the member's texts) or by a plain variable.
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
constexpr Run<9> kRowV0Entries = {
    matrixMember(position::std_V0H0),         matrixMember(position::std_V0H1),       matrixMember(position::std_V0H2),
    matrixMember(position::std_V0H3),         matrixMember(position::std_V0H4),       entry(item_id::trans1_bias_press),
    entry(item_id::trans1_auto_bias_press), entry(item_id::trans1_damping), matrixMember(position::std_V0H9),
};
constexpr Run<3> kRowV0Methods = {
    entry(item_id::meth_trans1_meas_begin),
    entry(item_id::meth_trans1_meas_end),
    entry(item_id::meth_trans1_bias_press),
};
constexpr Run<12> kRowV0MaintenanceEntries =
    join(replacing(replacing(replacing(kRowV0Entries, 1, readOnlyMatrixMember(position::std_V0H1)), 2,
                             readOnlyMatrixMember(position::std_V0H2)),
                   5, readOnlyEntry(item_id::trans1_bias_press)),
         kRowV0Methods);
constexpr MenuData item_data::Tab_s_OV_v0 = pageAccessFirst(DDAccessOnline, text::kRowV0, kRowV0Entries);
constexpr MenuData item_data::Tab_m_OV_v0 = pageAccessFirst(DDAccessOnline, text::kRowV0, kRowV0MaintenanceEntries);

// ID 853.
constexpr MenuEntry kRowV2Entries[] = {
    entry(item_id::phys_matrix_error_code), entry(item_id::phys_matrix_last_error_code),
    entry(item_id::phys_matrix_device_software_nr), matrixMember(position::std_V2H3), matrixMember(position::std_V2H4),
    entry(item_id::trans1_max_press_event), matrixMember(position::std_V2H6), matrixMember(position::std_V2H7),
    matrixMember(position::std_V2H8), matrixMember(position::std_V2H9),
};
constexpr MenuData item_data::Tab_s_OV_v2 = pageAccessFirst(DDAccessOffline, text::kRowV2, kRowV2Entries);

// ID 854.
constexpr MenuEntry kRowV3Entries[] = {
    matrixMember(position::std_V3H0), entry(item_id::trans1_displ_lin_beg), entry(item_id::trans1_displ_lin_end),
    matrixMember(position::std_V3H3), entry(item_id::trans1_density),       matrixMember(position::std_V3H5),
    matrixMember(position::std_V3H6), matrixMember(position::std_V3H7),             matrixMember(position::std_V3H8),
    matrixMember(position::std_V3H9),
};
constexpr MenuData item_data::Tab_s_OV_v3 = pageAccessFirst(DDAccessOffline, text::kRowV3, kRowV3Entries);

// ID 855.
constexpr MenuEntry kRowV5Entries[] = {
    matrixMember(position::std_V5H0),
    entry(item_id::trans1_totalizer_display_select),
    entry(item_id::trans1_totalizer_op_mode),
    entry(item_id::trans1_totalizer_conv_factor),
    entry(item_id::trans1_totalizer_unit),
};
constexpr MenuData item_data::Tab_s_OV_v5 = pageAccessFirst(DDAccessOffline, text::kRowV5, kRowV5Entries);

// ID 856: two members share position V6H3.
constexpr MenuEntry kRowV6Entries[] = {
    matrixMember(position::std_V6H0),   matrixMember(position::std_V6H1),
    matrixMember(position::std_V6H2),   matrixMember(position::std_V6H3_1),
    matrixMember(position::std_V6H3_2), entry(item_id::phys_pa_select_second_cyc_val),
    entry(item_id::phys_pa_select_v0h0), matrixMember(position::std_V6H6),
    entry(item_id::phys_pa_profile_rev),
};
constexpr MenuData item_data::Tab_s_OV_v6 =
    pageAccessFirst(DDAccessOffline, text::kRowV6, kRowV6Entries);

// ID 857.
constexpr MenuEntry kRowV7Entries[] = {
    matrixMember(position::std_V7H4), matrixMember(position::std_V7H5), matrixMember(position::std_V7H6),
    matrixMember(position::std_V7H7), matrixMember(position::std_V7H8), matrixMember(position::std_V7H9),
};
constexpr MenuData item_data::Tab_s_OV_v7 =
    pageAccessFirst(DDAccessOffline, text::kRowV7, kRowV7Entries);

// ID 858: two blanks after "V9" in the English part.
constexpr MenuEntry kRowV9Entries[] = {
    entry(item_id::phys_bus_address), matrixMember(position::std_V9H5),           entry(item_id::trans1_sensor_trim_off_value),
    matrixMember(position::std_V9H7),         entry(item_id::trans1_biased_pressure), matrixMember(position::std_V9H9),
};
constexpr MenuData item_data::Tab_s_OV_v9 = pageAccessFirst(DDAccessOffline, text::kRowV9, kRowV9Entries);

// ID 859.
constexpr MenuEntry kRowVAEntries[] = {
    matrixMember(position::std_VAH0), matrixMember(position::std_VAH1), matrixMember(position::std_VAH2),
    matrixMember(position::std_VAH3), matrixMember(position::std_VAH4), matrixMember(position::std_VAH5),
    matrixMember(position::std_VAH6), matrixMember(position::std_VAH7), matrixMember(position::std_VAH8),
};
constexpr MenuData item_data::Tab_s_OV_vA =
    pageAccessFirst(DDAccessOffline, text::kRowVA, kRowVAEntries);
