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
// Made with page, so the window has offline access set before its label, although its name says
// online. The twin OnlineWindow_S_alarm_func1_online lists the _online pages in this same order
// but takes the block title as its label.
constexpr MenuData item_data::OnlineWindow_S_alarm_func1_AI =
    page("Alarm States  |de|Alarmstatus  |fr|Etat d'alarme  |it|Stato dell'allarme  |es|Estado de la alarma",
         kAlarmWindowEntries);

// ID 811.
constexpr MenuEntry kDiagnosisWindowEntries[] = {
    entry(item_id::Page_diagnosis_general),
    entry(item_id::Page_diagnosis_phys_block),
    entry(item_id::Page_diagnosis_trans_block),
    entry(item_id::Page_diagnosis_func1),
};
// The label is written out again for OnlineWindow_diagnosis_online in simulation_diagnosis.cpp, so
// a change of wording has to be made in both places. The two literals join into one string; the
// blanks that end the first keep the Italian and Spanish parts apart.
constexpr MenuData item_data::OnlineWindow_diagnosis =
    page("Device Status  |de|Gerätezustand  |fr|Etat de l'appareil  |it|Stato del dispositivo  "
         "|es|Estado del aparato",
         kDiagnosisWindowEntries);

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
// Page_diagnosis_general_online repeats these ten entries with the same three read-only marks in a
// run of its own. Nothing ties the two runs together, so an entry added to one does not appear in
// the other.
constexpr MenuData item_data::Page_diagnosis_general =
    page("General  |de|Allgemein  |fr|Général  |it|Generale  |es|General", kDiagnosisGeneralEntries);

// ID 813.
constexpr MenuEntry kDiagnosisTransBlockEntries[] = {
    entry(item_id::trans1_blk_object),      entry(item_id::trans1_blk_parent_class),
    entry(item_id::trans1_blk_class),       entry(item_id::trans1_blk_dd_reference),
    entry(item_id::trans1_blk_dd_rev),      entry(item_id::trans1_blk_profile),
    entry(item_id::trans1_blk_profile_rev), entry(item_id::trans1_st_rev),
    entry(item_id::trans1_actual_mode),
};
constexpr MenuData item_data::Page_diagnosis_trans_block =
    page("Transducer Block  |de|Transducer Block  |fr|Bloc transducteur  |it|Blocco trasduttore  "
         "|es|Bloque transductor",
         kDiagnosisTransBlockEntries);

// IDs 814 to 816: the pointers by their matrix positions.
constexpr MenuEntry kIndicatorsEntries[] = {
    entry(item_id::Page_pressure_pointer_OV),
    entry(item_id::Page_sens_temp_pointer_OV),
};
constexpr MenuData item_data::OnlineWindow_indicators =
    page("Min/Max pointer  |de|Schleppzeiger  |fr|Aiguille entraînée  |it|Indicatore min/max  "
         "|es|Indicador de arrastre",
         kIndicatorsEntries);

// The read-only marks belong to this page: row V2 of the matrix tabs lists V2H3 and V2H4 without
// them. The reset entry stays unmarked.
constexpr MenuEntry kPressurePointerOvEntries[] = {
    readOnlyMatrixMember(position::std_V2H3),
    readOnlyMatrixMember(position::std_V2H4),
    entry(item_id::reset_pressure_pointer),
};
// The shared label has no Spanish part.
constexpr MenuData item_data::Page_pressure_pointer_OV = page(text::kPressurePointer, kPressurePointerOvEntries);

// Same shape as the pressure pointer run: two marked positions, here V2H7 and V2H8, then the reset
// entry that belongs to them.
constexpr MenuEntry kSensTempPointerOvEntries[] = {
    readOnlyMatrixMember(position::std_V2H7),
    readOnlyMatrixMember(position::std_V2H8),
    entry(item_id::reset_temperatur_pointer),
};
constexpr MenuData item_data::Page_sens_temp_pointer_OV = page(text::kSensorTemperaturePointer, kSensTempPointerOvEntries);

// ---------------------------------------------------------------- dialogs

// ID 817.
constexpr MenuEntry kSimulationEntries[] = {
    entry(item_id::Page_simulation_input_func1),
    entry(item_id::Page_simulation_output_func1),
};
// The online counterpart of this dialog is DTM_Simulation_menu, which lists the _online twins of
// both pages in the same order.
constexpr MenuData item_data::OnlineDialog_simulation =
    page("Simulation  |de|Simulation  |fr|Simulation  |it|Simulazione  |es|Simulación", kSimulationEntries);

// IDs 818 and 819 carry a help.
constexpr MenuEntry kResetDialogEntries[] = {entry(item_id::phys_factory_reset), entry(item_id::phys_diagnosis)};
// The third argument is the help; page leaves it null when it is not given. The diagnosis entry
// stands beside the reset so that both are on one dialog.
constexpr MenuData item_data::OnlineDialog_reset =
    page(menu_text::kMasterReset, kResetDialogEntries, menu_text::kMasterResetHelp);

// Three blanks inside each part, one blank at the end.
constexpr MenuEntry kWriteLockingEntries[] = {
    matrixMember(position::std_V9H9),
    entry(item_id::phys_hw_write_protection),
};
// Label and help are each one string made of adjacent literals. Blanks at a literal's end are part
// of the text: two before the next language tag, one where a sentence is merely wrapped, as in the
// French and Italian help.
constexpr MenuData item_data::OnlineDialog_write_locking = page(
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

// IDs 820 to 823: the view page shows the table read-only, the input page
// lets it be edited.
constexpr MenuEntry kLinearizationEntries[] = {
    entry(item_id::Page_linearization_view),
    entry(item_id::Page_linearization_input),
};
// This dialog and the pages below it have English and German texts only.
constexpr MenuData item_data::OnlineDialog_linearization = page("Linearization  |de|Linearisierung", kLinearizationEntries);

// A Run and not a plain array, because the input page's entries are computed from it. Three of the
// five entries carry the mark: the edit mode and the two table columns.
constexpr Run<5> kLinearizationViewEntries = {
    entry(item_id::Group_linearization_status),
    readOnlyEntry(item_id::trans1_lin_tab_edit_mode),
    matrixMember(position::std_V3H7),
    readOnlyEntry(item_id::trans1_lin_table_x),
    readOnlyEntry(item_id::trans1_lin_table_y),
};
// The run is passed by value, so the view page keeps its marks. Entries 1, 3 and 4 lose theirs
// here, while 0 and 2 have none to lose. An entry added to the view run appears on the input page
// too, and always as editable there.
constexpr Run<5> kLinearizationInputEntries = withoutReadOnly(kLinearizationViewEntries);
constexpr MenuData item_data::Page_linearization_view = page("Read Linearization  |de|Kennlinie lesen", kLinearizationViewEntries);
constexpr MenuData item_data::Page_linearization_input =
    page("Input Linearization  |de|Kennlinie eingeben", kLinearizationInputEntries);

// Both linearization pages list this group as their first entry, so a change here shows on each of
// them.
constexpr MenuEntry kLinearizationStatusEntries[] = {
    entry(item_id::trans1_tab_actual_number),
    entry(item_id::phys_matrix_error_code),
};
constexpr MenuData item_data::Group_linearization_status =
    page("Linearization Status  |de|Kennlinienstatus", kLinearizationStatusEntries);

// IDs 824 to 828: the sensor calibration by matrix positions.
constexpr MenuEntry kSensorTrimOvEntries[] = {
    entry(item_id::Page_cal_point_lo_ov),
    entry(item_id::Page_cal_point_hi_ov),
};
// The label differs from text::kSensorCalibration only in its Italian part, so the two constants
// cannot stand in for each other.
constexpr MenuData item_data::OnlineDialog_sensor_trim_ov = page(text::kSensorCalibrationDialog, kSensorTrimOvEntries);

// V7H4 has to stay first: the upper page is derived from this run by replacing the entry at index
// 0.
constexpr Run<4> kCalPointLoOvEntries = {
    matrixMember(position::std_V7H4),
    entry(item_id::trans1_cal_min_span),
    matrixMember(position::std_V7H8),
    entry(item_id::Group_cal_trimmed_ov),
};
// Gives V7H5, the minimum span, V7H8 and the trimmed group. The replacement goes by index and not
// by name: with another entry put in front of V7H4, that entry would be overwritten and V7H4 would
// remain on the upper page, without a compile error.
constexpr Run<4> kCalPointHiOvEntries = replacing(kCalPointLoOvEntries, 0, matrixMember(position::std_V7H5));
constexpr MenuData item_data::Page_cal_point_lo_ov = page(text::kLowerSensorCalibration, kCalPointLoOvEntries);
constexpr MenuData item_data::Page_cal_point_hi_ov = page(text::kUpperSensorCalibration, kCalPointHiOvEntries);

// ID 827, listed by no menu.
constexpr MenuEntry kSensorDataEntries[] = {
    entry(item_id::sensor_abgleich_code),
    entry(item_id::trans1_sensor_tab_index),
    entry(item_id::trans1_sensor_tab_value),
};
constexpr MenuData item_data::Page_sensor_data_calibration = page("Sensor Data  |de|Sensor Daten", kSensorDataEntries);

// Listed last on both the lower and the upper calibration page. V9H7 is the position that row V9
// of the matrix shows as well.
constexpr MenuEntry kCalTrimmedOvEntries[] = {
    matrixMember(position::std_V9H7),
    entry(item_id::trans1_trimmed_status_quality),
    entry(item_id::trans1_trimmed_status_limit),
};
constexpr MenuData item_data::Group_cal_trimmed_ov = page(text::kPressureTrimmedValue, kCalTrimmedOvEntries);
