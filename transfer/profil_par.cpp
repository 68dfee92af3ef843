// profil_par: the operating-matrix positions of the device and the block
// parameters that sit there, each member described by its position and name.
#include "items/common/item_data.h"
#include "transfer/profil_par.h"

using namespace items;

// In insertion order, which is not the order of the positions.
constexpr CollectionMember kMatrixPositions[] = {
    {profil_par_member::std_V0H0, item_id::trans1_primary_value, "V0H0   Measured Value  |de|V0H0   Meßwert"},
    {profil_par_member::std_V0H1, item_id::trans1_scale_in_lower_value,
     "V0H1   Lower Range Value  |de|V0H1   Meßanfang"},
    {profil_par_member::std_V0H2, item_id::trans1_scale_in_upper_value, "V0H2   Upper Range Value  |de|V0H2   Meßende"},
    {profil_par_member::std_V0H9, item_id::trans1_sensor_unit,
     "V0H9   Select Pressure Unit  |de|V0H9   Wähle Druckeinheit"},
    {profil_par_member::std_V2H3, item_id::trans1_min_sensor_value, "V2H3   Min. Pressure  |de|V2H3   Min. Druck"},
    {profil_par_member::std_V2H4, item_id::trans1_max_sensor_value, "V2H4   Max. Pressure  |de|V2H4   Max. Druck"},
    {profil_par_member::std_V2H6, item_id::trans1_temperature_value,
     "V2H6   Sensor Temperature  |de|V2H6   Sensortemperatur"},
    {profil_par_member::std_V2H7, item_id::trans1_min_temperature,
     "V2H7   Min. Temperature  |de|V2H7   Min. Temperatur"},
    {profil_par_member::std_V2H8, item_id::trans1_max_temperature,
     "V2H8   Max. Temperature  |de|V2H8   Max. Temperatur"},
    {profil_par_member::std_V3H0, item_id::trans1_lin_type, "V3H0   Operation Mode  |de|V3H0   Betriebsart"},
    {profil_par_member::std_V3H3, item_id::trans1_primary_value_unit,
     "V3H3   Unit after Linearization  |de|V3H3   Einheit nach Linearisierung"},
    {profil_par_member::std_V3H5, item_id::trans1_low_flow_cut_off,
     "V3H5   Low Flow Cut Off  |de|V3H5   Schleichmengenunterdrückung"},
    {profil_par_member::std_V3H7, item_id::trans1_tab_entry, "V3H7   Line No.  |de|V3H7   Zeilen-Nr."},
    {profil_par_member::std_V6H0, item_id::phys_ident_number, "V6H0   Ident Number"},
    {profil_par_member::std_V7H4, item_id::trans1_cal_point_lo,
     "V7H4   Low Sensor Calibration  |de|V7H4   Low Sensor Calibration"},
    {profil_par_member::std_V7H5, item_id::trans1_cal_point_hi,
     "V7H5   High Sensor Calibration  |de|V7H5   High Sensor Calibration"},
    {profil_par_member::std_V7H6, item_id::trans1_sensor_low_limit,
     "V7H6   Lower Sensor Limit  |de|V7H6   Untere Meßgrenze"},
    {profil_par_member::std_V7H7, item_id::trans1_sensor_high_limit,
     "V7H7   Upper Sensor Limit  |de|V7H7   Obere Meßgrenze"},
    {profil_par_member::std_V7H8, item_id::trans1_sensor_value, "V7H8   Sensor Pressure  |de|V7H8   Sensordruck (P)"},
    {profil_par_member::std_V7H9, item_id::trans1_temperature_unit,
     "V7H9   Temperature Unit  |de|V7H9   Temperatureinheit"},
    {profil_par_member::std_V9H7, item_id::trans1_trimmed_value,
     "V9H7   Unbiased Pressure  |de|V9H7   Druck vor Biaskorrektur"},
    {profil_par_member::std_V9H9, item_id::phys_write_locking, "V9H9   Security Locking  |de|V9H9   Verriegelung"},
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
    {profil_par_member::std_V9H5, item_id::trans1_sensor_trim_off,
     "V9H5   Zero Correction  |de|V9H5   Korrektur Nullpunkt"},
    {profil_par_member::std_V6H1, item_id::phys_pa_set_unit_to_bus, "V6H1   Set Unit to Bus  |de|V6H1   Setze Einheit"},
    {profil_par_member::std_V6H2, item_id::func1_AI_out_value, "V6H2   Output Value  |de|V6H2   Out Value"},
    {profil_par_member::std_V6H3_1, item_id::func1_AI_out_status_quality,
     "V6H3   Output Status Qualitiy  |de|V6H3   Out Status Qualität"},
    {profil_par_member::std_V6H3_2, item_id::func1_AI_out_status_limit,
     "V6H3   Output Status Limit  |de|V6H3   Out Status Limit"},
    {profil_par_member::std_V6H6, item_id::phys_pa_input_value, "V6H6   Display Value  |de|V6H6   Eingelesener Wert"},
    {profil_par_member::std_V5H0, item_id::trans1_totalizer_value, "V5H0   Counter  |de|V5H0   Interner Zähler"},
    {profil_par_member::std_V3H6, item_id::trans1_lin_tab_edit_mode,
     "V3H6   Manual Level  |de|V3H6   Manuell Füllstand"},
    {profil_par_member::std_V3H8, item_id::trans1_lin_table_x, "V3H8   Input Level  |de|V3H8   Eingabe Füllstand"},
    {profil_par_member::std_V3H9, item_id::trans1_lin_table_y, "V3H9   Set Volume  |de|V3H9   Eingabe Volumen"},
    {profil_par_member::std_V2H9, item_id::phys_factory_reset, "V2H9   Default Values  |de|V2H9   Werkswerte"},
    {profil_par_member::std_V0H3, item_id::trans1_auto_meas_begin,
     "V0H3   Set Lower Value  |de|V0H3   Setze Meßanfang"},
    {profil_par_member::std_V0H4, item_id::trans1_auto_meas_end, "V0H4   Set Upper Value  |de|V0H4   Setze Meßende"},
};

// ID 892.
constexpr CollectionData profil_par{.members = kMatrixPositions};

// Gets its result by handing the constant description of the collection to runItem, so the members
// are defined by the rows of kMatrixPositions and not by code here. A row ties a member name to a
// block parameter and to a text that repeats the position: std_V0H1 goes with
// trans1_scale_in_lower_value and "V0H1   Lower Range Value". When a row moves to another
// position, the member name and the prefix in both language parts have to change together. V6H3
// holds two parameters, quality and limit of the output status, so its members carry the suffixes
// _1 and _2 while their texts share one prefix.
CDDObject* CAttributeCalculation::calc_profil_par(int context, CDDObject* item)
{
    // Context and item go through unchanged and unchecked, and whatever runItem returns is the
    // result, so handling of a null item or a failure is left to that call. The description and
    // its rows are constexpr at namespace scope: they exist before any call, outlive it and cannot
    // be altered by it, so repeated calls start from the same data. A new member needs only a row
    // in the table, with two blanks before "|de|" as in the others; a text with no German part,
    // like that of V6H0, simply has no tag.
    return runItem(context, item, profil_par);
}
