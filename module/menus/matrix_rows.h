// The operating-matrix rows, each written once as the host may edit it: the
// device's matrix tabs and the DTM's matrix pages build their pages from
// these, with their own read-only marks and extra entries beside them.
// Positions in ascending column order; a position is shown either by the
// profil_par member named after it or by a plain variable.
#pragma once

#include "menus/shared.h"

namespace dtm_menus::matrix_row {

using items::entry;

// No position V0H8.
inline constexpr Run<9> kV0 = {
    matrixMember(position::std_V0H0),
    matrixMember(position::std_V0H1),
    matrixMember(position::std_V0H2),
    matrixMember(position::std_V0H3),
    matrixMember(position::std_V0H4),
    entry(item_id::trans1_bias_press),
    entry(item_id::trans1_auto_bias_press),
    entry(item_id::trans1_damping),
    matrixMember(position::std_V0H9),
};

inline constexpr Run<10> kV2 = {
    entry(item_id::phys_matrix_error_code),
    entry(item_id::phys_matrix_last_error_code),
    entry(item_id::phys_matrix_device_software_nr),
    matrixMember(position::std_V2H3),
    matrixMember(position::std_V2H4),
    entry(item_id::trans1_max_press_event),
    matrixMember(position::std_V2H6),
    matrixMember(position::std_V2H7),
    matrixMember(position::std_V2H8),
    matrixMember(position::std_V2H9),
};

inline constexpr Run<10> kV3 = {
    matrixMember(position::std_V3H0),
    entry(item_id::trans1_displ_lin_beg),
    entry(item_id::trans1_displ_lin_end),
    matrixMember(position::std_V3H3),
    entry(item_id::trans1_density),
    matrixMember(position::std_V3H5),
    matrixMember(position::std_V3H6),
    matrixMember(position::std_V3H7),
    matrixMember(position::std_V3H8),
    matrixMember(position::std_V3H9),
};

inline constexpr Run<5> kV5 = {
    matrixMember(position::std_V5H0),
    entry(item_id::trans1_totalizer_display_select),
    entry(item_id::trans1_totalizer_op_mode),
    entry(item_id::trans1_totalizer_conv_factor),
    entry(item_id::trans1_totalizer_unit),
};

// Two members share position V6H3.
inline constexpr Run<9> kV6 = {
    matrixMember(position::std_V6H0),
    matrixMember(position::std_V6H1),
    matrixMember(position::std_V6H2),
    matrixMember(position::std_V6H3_1),
    matrixMember(position::std_V6H3_2),
    entry(item_id::phys_pa_select_second_cyc_val),
    entry(item_id::phys_pa_select_v0h0),
    matrixMember(position::std_V6H6),
    entry(item_id::phys_pa_profile_rev),
};

// From column H4 on.
inline constexpr Run<6> kV7 = {
    matrixMember(position::std_V7H4), matrixMember(position::std_V7H5), matrixMember(position::std_V7H6),
    matrixMember(position::std_V7H7), matrixMember(position::std_V7H8), matrixMember(position::std_V7H9),
};

// From column H4 on.
inline constexpr Run<6> kV9 = {
    entry(item_id::phys_bus_address),
    matrixMember(position::std_V9H5),
    entry(item_id::trans1_sensor_trim_off_value),
    matrixMember(position::std_V9H7),
    entry(item_id::trans1_biased_pressure),
    matrixMember(position::std_V9H9),
};

inline constexpr Run<9> kVA = {
    matrixMember(position::std_VAH0), matrixMember(position::std_VAH1), matrixMember(position::std_VAH2),
    matrixMember(position::std_VAH3), matrixMember(position::std_VAH4), matrixMember(position::std_VAH5),
    matrixMember(position::std_VAH6), matrixMember(position::std_VAH7), matrixMember(position::std_VAH8),
};

}  // namespace dtm_menus::matrix_row
