// profil_par: the operating-matrix positions of the device and the block
// parameters that sit there, each member described by its position and name.
#include "items/common/item_data.h"
#include "items/common/matrix_labels.h"
#include "transfer/profil_par.h"

using namespace items;

// In insertion order, which is not the order of the positions.
constexpr CollectionMember kMatrixPositions[] = {
    {profil_par_member::std_V0H0, item_id::trans1_primary_value, matrix_position_label::std_V0H0},
    {profil_par_member::std_V0H1, item_id::trans1_scale_in_lower_value, matrix_position_label::std_V0H1},
    {profil_par_member::std_V0H2, item_id::trans1_scale_in_upper_value, matrix_position_label::std_V0H2},
    {profil_par_member::std_V0H9, item_id::trans1_sensor_unit,
     "V0H9   Select Pressure Unit  |de|V0H9   Wähle Druckeinheit"},
    {profil_par_member::std_V2H3, item_id::trans1_min_sensor_value, matrix_position_label::std_V2H3},
    {profil_par_member::std_V2H4, item_id::trans1_max_sensor_value, matrix_position_label::std_V2H4},
    {profil_par_member::std_V2H6, item_id::trans1_temperature_value, matrix_position_label::std_V2H6},
    {profil_par_member::std_V2H7, item_id::trans1_min_temperature, matrix_position_label::std_V2H7},
    {profil_par_member::std_V2H8, item_id::trans1_max_temperature, matrix_position_label::std_V2H8},
    {profil_par_member::std_V3H0, item_id::trans1_lin_type, "V3H0   Operation Mode  |de|V3H0   Betriebsart"},
    {profil_par_member::std_V3H3, item_id::trans1_primary_value_unit,
     "V3H3   Unit after Linearization  |de|V3H3   Einheit nach Linearisierung"},
    {profil_par_member::std_V3H5, item_id::trans1_low_flow_cut_off,
     "V3H5   Low Flow Cut Off  |de|V3H5   Schleichmengenunterdrückung"},
    {profil_par_member::std_V3H7, item_id::trans1_tab_entry, matrix_position_label::std_V3H7},
    {profil_par_member::std_V6H0, item_id::phys_ident_number, "V6H0   Ident Number"},
    {profil_par_member::std_V7H4, item_id::trans1_cal_point_lo, matrix_position_label::std_V7H4},
    {profil_par_member::std_V7H5, item_id::trans1_cal_point_hi, matrix_position_label::std_V7H5},
    {profil_par_member::std_V7H6, item_id::trans1_sensor_low_limit,
     "V7H6   Lower Sensor Limit  |de|V7H6   Untere Meßgrenze"},
    {profil_par_member::std_V7H7, item_id::trans1_sensor_high_limit,
     "V7H7   Upper Sensor Limit  |de|V7H7   Obere Meßgrenze"},
    {profil_par_member::std_V7H8, item_id::trans1_sensor_value, matrix_position_label::std_V7H8},
    {profil_par_member::std_V7H9, item_id::trans1_temperature_unit,
     "V7H9   Temperature Unit  |de|V7H9   Temperatureinheit"},
    {profil_par_member::std_V9H7, item_id::trans1_trimmed_value,
     "V9H7   Unbiased Pressure  |de|V9H7   Druck vor Biaskorrektur"},
    {profil_par_member::std_V9H9, item_id::phys_write_locking, matrix_position_label::std_V9H9},
    {profil_par_member::std_VAH0, item_id::phys_tag_desc, "VAH0   Set Tag Number  |de|VAH0   Meßstelle"},
    {profil_par_member::std_VAH1, item_id::phys_message, "VAH1   Set User Text  |de|VAH1   Anwender Text"},
    {profil_par_member::std_VAH2, item_id::phys_device_ser_num, "VAH2   Serial Number  |de|VAH2   Seriennummer"},
    {profil_par_member::std_VAH3, item_id::trans1_sensor_ser_num,
     "VAH3   Serial No. Sensor  |de|VAH3   Seriennummer Sensor"},
    {profil_par_member::std_VAH4, item_id::trans1_proc_conn_mat,
     "VAH4   Process Connection P+  |de|VAH4   Prozeßanschluß P+"},
    {profil_par_member::std_VAH5, item_id::trans1_process_con_m,
     "VAH5   Process Connection P-  |de|VAH5   Prozeßanschluß P-"},
    {profil_par_member::std_VAH6, item_id::trans1_sensor_o_ring_mat, "VAH6   Gasket  |de|VAH6   Dichtung"},
    {profil_par_member::std_VAH7, item_id::trans1_diaphragm_mat, "VAH7   Process Diaphragm  |de|VAH7   Prozeß-Membran"},
    {profil_par_member::std_VAH8, item_id::trans1_sens_fill_fluid, "VAH8   Fill Liquid  |de|VAH8   Füllflüssigkeit"},
    {profil_par_member::std_V9H5, item_id::trans1_sensor_trim_off, matrix_position_label::std_V9H5},
    {profil_par_member::std_V6H1, item_id::phys_pa_set_unit_to_bus, matrix_position_label::std_V6H1},
    {profil_par_member::std_V6H2, item_id::func1_AI_out_value, matrix_position_label::std_V6H2},
    {profil_par_member::std_V6H3_1, item_id::func1_AI_out_status_quality,
     "V6H3   Output Status Qualitiy  |de|V6H3   Out Status Qualität"},
    {profil_par_member::std_V6H3_2, item_id::func1_AI_out_status_limit,
     "V6H3   Output Status Limit  |de|V6H3   Out Status Limit"},
    {profil_par_member::std_V6H6, item_id::phys_pa_input_value, matrix_position_label::std_V6H6},
    {profil_par_member::std_V5H0, item_id::trans1_totalizer_value, matrix_position_label::std_V5H0},
    {profil_par_member::std_V3H6, item_id::trans1_lin_tab_edit_mode, matrix_position_label::std_V3H6},
    {profil_par_member::std_V3H8, item_id::trans1_lin_table_x, matrix_position_label::std_V3H8},
    {profil_par_member::std_V3H9, item_id::trans1_lin_table_y, matrix_position_label::std_V3H9},
    {profil_par_member::std_V2H9, item_id::phys_factory_reset, matrix_position_label::std_V2H9},
    {profil_par_member::std_V0H3, item_id::trans1_auto_meas_begin, matrix_position_label::std_V0H3},
    {profil_par_member::std_V0H4, item_id::trans1_auto_meas_end, matrix_position_label::std_V0H4},
};

// ID 892.
constexpr CollectionData item_data::profil_par {.members = kMatrixPositions};
