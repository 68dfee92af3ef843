// The diagnosis and alarm windows, the pointer window, and the service
// dialogs of the device menu: simulation, reset, write locking,
// linearisation and sensor calibration.
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

// ---------------------------------------------------------------- windows

// ID 810.
constexpr MenuEntry kAlarmWindowEntries[] = {
    entry(item_id::Page_alarm_overview_func1), entry(item_id::Page_alarm_sum_func1),
    entry(item_id::Page_alarm_hi_hi_alm_func1), entry(item_id::Page_alarm_hi_alm_func1),
    entry(item_id::Page_alarm_lo_alm_func1),   entry(item_id::Page_alarm_lo_lo_alm_func1),
};
constexpr MenuData OnlineWindow_S_alarm_func1_AI =
    page("Alarm States  |de|Alarmstatus  |fr|Etat d'alarme  |it|Stato dell'allarme  |es|Estado de la alarma",
         kAlarmWindowEntries);

CDDObject* CAttributeCalculation::calc_OnlineWindow_S_alarm_func1_AI(int context, CDDObject* item)
{
    return runItem(context, item, OnlineWindow_S_alarm_func1_AI);
}

// ID 811.
constexpr MenuEntry kDiagnosisWindowEntries[] = {
    entry(item_id::Page_diagnosis_general),
    entry(item_id::Page_diagnosis_phys_block),
    entry(item_id::Page_diagnosis_trans_block),
    entry(item_id::Page_diagnosis_func1),
};
constexpr MenuData OnlineWindow_diagnosis =
    page("Device Status  |de|Gerätezustand  |fr|Etat de l'appareil  |it|Stato del dispositivo  "
         "|es|Estado del aparato",
         kDiagnosisWindowEntries);

CDDObject* CAttributeCalculation::calc_OnlineWindow_diagnosis(int context, CDDObject* item)
{
    return runItem(context, item, OnlineWindow_diagnosis);
}

// ID 812.
constexpr MenuEntry kDiagnosisGeneralEntries[] = {
    readOnlyEntry(item_id::phys_tag_desc),
    entry(item_id::phys_device_man_id),
    entry(item_id::phys_device_id),
    entry(item_id::phys_device_ser_num),
    entry(item_id::phys_software_rev),
    entry(item_id::phys_hardware_rev),
    readOnlyEntry(item_id::phys_install_date),
    entry(item_id::phys_diagnosis),
    entry(item_id::phys_matrix_error_code),
    readOnlyEntry(item_id::phys_matrix_last_error_code),
};
constexpr MenuData Page_diagnosis_general =
    page("General  |de|Allgemein  |fr|Général  |it|Generale  |es|General", kDiagnosisGeneralEntries);

CDDObject* CAttributeCalculation::calc_Page_diagnosis_general(int context, CDDObject* item)
{
    return runItem(context, item, Page_diagnosis_general);
}

// ID 813.
constexpr MenuEntry kDiagnosisTransBlockEntries[] = {
    entry(item_id::trans1_blk_object),      entry(item_id::trans1_blk_parent_class),
    entry(item_id::trans1_blk_class),       entry(item_id::trans1_blk_dd_reference),
    entry(item_id::trans1_blk_dd_rev),      entry(item_id::trans1_blk_profile),
    entry(item_id::trans1_blk_profile_rev), entry(item_id::trans1_st_rev),
    entry(item_id::trans1_actual_mode),
};
constexpr MenuData Page_diagnosis_trans_block =
    page("Transducer Block  |de|Transducer Block  |fr|Bloc transducteur  |it|Blocco trasduttore  "
         "|es|Bloque transductor",
         kDiagnosisTransBlockEntries);

CDDObject* CAttributeCalculation::calc_Page_diagnosis_trans_block(int context, CDDObject* item)
{
    return runItem(context, item, Page_diagnosis_trans_block);
}

// IDs 814 to 816: the pointers by their matrix positions.
constexpr MenuEntry kIndicatorsEntries[] = {
    entry(item_id::Page_pressure_pointer_OV),
    entry(item_id::Page_sens_temp_pointer_OV),
};
constexpr MenuData OnlineWindow_indicators =
    page("Min/Max pointer  |de|Schleppzeiger  |fr|Aiguille entraînée  |it|Indicatore min/max  "
         "|es|Indicador de arrastre",
         kIndicatorsEntries);

CDDObject* CAttributeCalculation::calc_OnlineWindow_indicators(int context, CDDObject* item)
{
    return runItem(context, item, OnlineWindow_indicators);
}

constexpr MenuEntry kPressurePointerOvEntries[] = {
    readOnlyMatrixMember(position::std_V2H3),
    readOnlyMatrixMember(position::std_V2H4),
    entry(item_id::reset_pressure_pointer),
};
constexpr MenuData Page_pressure_pointer_OV = page(text::kPressurePointer, kPressurePointerOvEntries);

CDDObject* CAttributeCalculation::calc_Page_pressure_pointer_OV(int context, CDDObject* item)
{
    return runItem(context, item, Page_pressure_pointer_OV);
}

constexpr MenuEntry kSensTempPointerOvEntries[] = {
    readOnlyMatrixMember(position::std_V2H7),
    readOnlyMatrixMember(position::std_V2H8),
    entry(item_id::reset_temperatur_pointer),
};
constexpr MenuData Page_sens_temp_pointer_OV = page(text::kSensorTemperaturePointer, kSensTempPointerOvEntries);

CDDObject* CAttributeCalculation::calc_Page_sens_temp_pointer_OV(int context, CDDObject* item)
{
    return runItem(context, item, Page_sens_temp_pointer_OV);
}

// ---------------------------------------------------------------- dialogs

// ID 817.
constexpr MenuEntry kSimulationEntries[] = {
    entry(item_id::Page_simulation_input_func1),
    entry(item_id::Page_simulation_output_func1),
};
constexpr MenuData OnlineDialog_simulation =
    page("Simulation  |de|Simulation  |fr|Simulation  |it|Simulazione  |es|Simulación", kSimulationEntries);

CDDObject* CAttributeCalculation::calc_OnlineDialog_simulation(int context, CDDObject* item)
{
    return runItem(context, item, OnlineDialog_simulation);
}

// IDs 818 and 819 carry a help.
constexpr MenuEntry kResetEntries[] = {entry(item_id::phys_factory_reset), entry(item_id::phys_diagnosis)};
constexpr MenuData OnlineDialog_reset =
    page(menu_text::kMasterReset, kResetEntries, menu_text::kMasterResetHelp);

CDDObject* CAttributeCalculation::calc_OnlineDialog_reset(int context, CDDObject* item)
{
    return runItem(context, item, OnlineDialog_reset);
}

// Three blanks inside each part, one blank at the end.
constexpr MenuEntry kWriteLockingEntries[] = {
    matrixMember(position::std_V9H9),
    entry(item_id::phys_hw_write_protection),
};
constexpr MenuData OnlineDialog_write_locking = page(
    "Write Locking  |de|Schreibverriegelung  |fr|Verrouillage de sécurité  |it|Chiusura di sicurezza  "
    "|es|Cierre de seguridad",
    kWriteLockingEntries,
    "Storage location for a password used by the host software to check   if the device parameters are accessible.  "
    "|de|Speicherstelle für ein Paßwort zur Verwendung für den Host, dient   zur Überprüfung der Zugriffsrechte.  "
    "|fr|Emplacement de mémoire pour le mot de passe utilisé par le logiciel   hôte pour vérifier les droits "
    "d'accès.  "
    "|it|Luogo di memoria per una parola d'ordine per l'uso in un host, serve   per il controllo dei diritti di "
    "accesso.  "
    "|es|Posición de memoria para una contraseña destinada al host; sirve   para verificar los derechos de acceso. ");

CDDObject* CAttributeCalculation::calc_OnlineDialog_write_locking(int context, CDDObject* item)
{
    return runItem(context, item, OnlineDialog_write_locking);
}

// IDs 820 to 823: the view page shows the table read-only, the input page
// lets it be edited.
constexpr MenuEntry kLinearizationEntries[] = {
    entry(item_id::Page_linearization_view),
    entry(item_id::Page_linearization_input),
};
constexpr MenuData OnlineDialog_linearization = page("Linearization  |de|Linearisierung", kLinearizationEntries);

CDDObject* CAttributeCalculation::calc_OnlineDialog_linearization(int context, CDDObject* item)
{
    return runItem(context, item, OnlineDialog_linearization);
}

constexpr Run<5> kLinearizationViewEntries = {
    entry(item_id::Group_linearization_status),
    readOnlyEntry(item_id::trans1_lin_tab_edit_mode),
    matrixMember(position::std_V3H7),
    readOnlyEntry(item_id::trans1_lin_table_x),
    readOnlyEntry(item_id::trans1_lin_table_y),
};
constexpr Run<5> kLinearizationInputEntries = withoutReadOnly(kLinearizationViewEntries);
constexpr MenuData Page_linearization_view = page("Read Linearization  |de|Kennlinie lesen", kLinearizationViewEntries);
constexpr MenuData Page_linearization_input =
    page("Input Linearization  |de|Kennlinie eingeben", kLinearizationInputEntries);

CDDObject* CAttributeCalculation::calc_Page_linearization_view(int context, CDDObject* item)
{
    return runItem(context, item, Page_linearization_view);
}

CDDObject* CAttributeCalculation::calc_Page_linearization_input(int context, CDDObject* item)
{
    return runItem(context, item, Page_linearization_input);
}

constexpr MenuEntry kLinearizationStatusEntries[] = {
    entry(item_id::trans1_tab_actual_number),
    entry(item_id::phys_matrix_error_code),
};
constexpr MenuData Group_linearization_status =
    page("Linearization Status  |de|Kennlinienstatus", kLinearizationStatusEntries);

CDDObject* CAttributeCalculation::calc_Group_linearization_status(int context, CDDObject* item)
{
    return runItem(context, item, Group_linearization_status);
}

// IDs 824 to 828: the sensor calibration by matrix positions.
constexpr MenuEntry kSensorTrimOvEntries[] = {
    entry(item_id::Page_cal_point_lo_ov),
    entry(item_id::Page_cal_point_hi_ov),
};
constexpr MenuData OnlineDialog_sensor_trim_ov = page(text::kSensorCalibrationDialog, kSensorTrimOvEntries);

CDDObject* CAttributeCalculation::calc_OnlineDialog_sensor_trim_ov(int context, CDDObject* item)
{
    return runItem(context, item, OnlineDialog_sensor_trim_ov);
}

constexpr Run<4> kCalPointLoOvEntries = {
    matrixMember(position::std_V7H4),
    entry(item_id::trans1_cal_min_span),
    matrixMember(position::std_V7H8),
    entry(item_id::Group_cal_trimmed_ov),
};
constexpr Run<4> kCalPointHiOvEntries = replacing(kCalPointLoOvEntries, 0, matrixMember(position::std_V7H5));
constexpr MenuData Page_cal_point_lo_ov = page(text::kLowerSensorCalibration, kCalPointLoOvEntries);
constexpr MenuData Page_cal_point_hi_ov = page(text::kUpperSensorCalibration, kCalPointHiOvEntries);

CDDObject* CAttributeCalculation::calc_Page_cal_point_lo_ov(int context, CDDObject* item)
{
    return runItem(context, item, Page_cal_point_lo_ov);
}

CDDObject* CAttributeCalculation::calc_Page_cal_point_hi_ov(int context, CDDObject* item)
{
    return runItem(context, item, Page_cal_point_hi_ov);
}

// ID 827, listed by no menu.
constexpr MenuEntry kSensorDataEntries[] = {
    entry(item_id::sensor_abgleich_code),
    entry(item_id::trans1_sensor_tab_index),
    entry(item_id::trans1_sensor_tab_value),
};
constexpr MenuData Page_sensor_data_calibration = page("Sensor Data  |de|Sensor Daten", kSensorDataEntries);

CDDObject* CAttributeCalculation::calc_Page_sensor_data_calibration(int context, CDDObject* item)
{
    return runItem(context, item, Page_sensor_data_calibration);
}

constexpr MenuEntry kCalTrimmedOvEntries[] = {
    matrixMember(position::std_V9H7),
    entry(item_id::trans1_trimmed_status_quality),
    entry(item_id::trans1_trimmed_status_limit),
};
constexpr MenuData Group_cal_trimmed_ov = page(text::kPressureTrimmedValue, kCalTrimmedOvEntries);

CDDObject* CAttributeCalculation::calc_Group_cal_trimmed_ov(int context, CDDObject* item)
{
    return runItem(context, item, Group_cal_trimmed_ov);
}
