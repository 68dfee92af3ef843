// The DTM's simulation menu (role 8) and diagnosis menu (role 9) with the
// online pages and windows below them: the Analog Input block's simulation
// pages, the device status window and the block's alarm window. Every menu
// here is online and sets its access after its last entry.
#include "items/common/pa_tables.h"
#include "items/function_block/function_block.h"
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

namespace {

// The common shape of the menus in this file: online access, set after the last entry. Each menu
// here is built through it, so a change to access or place reaches them all. The entries come as a
// span, so plain arrays and Runs both fit.
constexpr MenuData onlineMenu(const char* label, std::span<const MenuEntry> entries, const char* help = nullptr)
{
    // The help is handed on even when it is null, which is also the default of pageAccessLast.
    return pageAccessLast(DDAccessOnline, label, entries, help);
}

// An entry for one member of func1_blank, picked by name. The alarm overview uses it for states
// and values, whereas its limits are plain items named by ID alone.
constexpr MenuEntry blankMember(const char* name) { return member(item_id::func1_blank, name); }

namespace member_name = analog_input::member_name;
using analog_input::text::kBlockTitle;

}  // namespace

// ---------------------------------------------------------------- simulation

// ID 1018.
constexpr MenuEntry kDtmSimulationEntries[] = {
    entry(item_id::Page_simulation_input_func1_online),
    entry(item_id::Page_simulation_output_func1_online),
};
// The block title labels three menus in this file: this one, the block's diagnosis page and the
// alarm window. A change to that text shows on all of them.
constexpr MenuData item_data::DTM_Simulation_menu = onlineMenu(kBlockTitle, kDtmSimulationEntries);

// ID 1019.
constexpr MenuEntry kSimulationInputEntries[] = {
    entry(item_id::func1_AI_simulation_enabled),
    entry(item_id::func1_AI_simulate_value),
    entry(item_id::func1_AI_simulate_status_quality),
    entry(item_id::func1_AI_simulate_status_limit),
};
// The switch that turns simulation on comes first, then the value and the two parts of its status.
// It is unmarked here, while the block's diagnosis page shows the same item read-only.
constexpr MenuData item_data::Page_simulation_input_func1_online =
    onlineMenu(analog_input::text::kSimulationMeasuredValue, kSimulationInputEntries);

// ID 1020.
constexpr MenuEntry kSimulationOutputEntries[] = {
    entry(item_id::func1_AI_target_mode),       entry(item_id::func1_AI_actual_mode),
    entry(item_id::func1_AI_out_value),         entry(item_id::func1_AI_out_status_quality),
    entry(item_id::func1_AI_out_status_limit),
};
// The target mode comes ahead of the actual mode, followed by the output value and its status.
// This page puts a read-only mark on none of them.
constexpr MenuData item_data::Page_simulation_output_func1_online =
    onlineMenu(analog_input::text::kSimulationOutput, kSimulationOutputEntries);

// ---------------------------------------------------------------- diagnosis

// ID 1021: the device status window, then the alarm window.
constexpr MenuEntry kDiagnosisEntries[] = {
    entry(item_id::OnlineWindow_diagnosis_online),
    entry(item_id::OnlineWindow_S_alarm_func1_online),
};
// The label is the shared text for a view, not the block title, since the menu also leads to the
// pages of the device and its other blocks.
constexpr MenuData item_data::DTM_Diagnosis_menu =
    onlineMenu(text::kView, kDiagnosisEntries);

// ID 1033.
constexpr MenuEntry kDeviceStatusEntries[] = {
    entry(item_id::Page_diagnosis_general_online),
    entry(item_id::Page_diagnosis_phys_block_online),
    entry(item_id::Page_diagnosis_trans_block_online),
    entry(item_id::Page_diagnosis_func1_online),
};
// The same label text as OnlineWindow_diagnosis in service_dialogs.cpp, written out in both files.
// The pages listed are the _online twins, in the same order.
constexpr MenuData item_data::OnlineWindow_diagnosis_online =
    onlineMenu("Device Status  |de|Gerätezustand  |fr|Etat de l'appareil  |it|Stato del dispositivo  "
               "|es|Estado del aparato",
               kDeviceStatusEntries);

// ID 1029: the device name third; tag, installation date and last error
// shown only.
constexpr MenuEntry kDiagnosisGeneralOnlineEntries[] = {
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
// The entries match those of Page_diagnosis_general one for one, marks included, but are kept
// separately. Only the access and its place set the two pages apart.
constexpr MenuData item_data::Page_diagnosis_general_online =
    onlineMenu("General  |de|Allgemein  |fr|Général  |it|Generale  |es|General", kDiagnosisGeneralOnlineEntries);

namespace {

// A block's identification, the same nine entries on each block's page.
constexpr Run<9> blockIdentification(DDLong object, DDLong parentClass, DDLong blockClass, DDLong ddReference,
                                     DDLong ddRevision, DDLong profile, DDLong profileRevision, DDLong stRev,
                                     DDLong actualMode)
{
    // The order here is the order on the page. All nine parameters are of type DDLong, so two
    // swapped arguments compile and merely show up in the wrong place. An initializer left out
    // would compile as well and leave an empty last entry, because Run is a std::array; one too
    // many does not compile.
    return {entry(object),  entry(parentClass),     entry(blockClass), entry(ddReference), entry(ddRevision),
            entry(profile), entry(profileRevision), entry(stRev),      entry(actualMode)};
}

}  // namespace

// ID 1030.
constexpr Run<9> kDiagnosisPhysBlockEntries = blockIdentification(
    item_id::phys_blk_object, item_id::phys_blk_parent_class, item_id::phys_blk_class,
    item_id::phys_blk_dd_reference, item_id::phys_blk_dd_rev, item_id::phys_blk_profile,
    item_id::phys_blk_profile_rev, item_id::phys_st_rev, item_id::phys_actual_mode);
// The name of the physical block comes from the shared PA texts, while the transducer page below
// spells its label out.
constexpr MenuData item_data::Page_diagnosis_phys_block_online = onlineMenu(pa_text::kPhysicalBlockName, kDiagnosisPhysBlockEntries);

// ID 1031.
constexpr Run<9> kDiagnosisTransBlockOnlineEntries = blockIdentification(
    item_id::trans1_blk_object, item_id::trans1_blk_parent_class, item_id::trans1_blk_class,
    item_id::trans1_blk_dd_reference, item_id::trans1_blk_dd_rev, item_id::trans1_blk_profile,
    item_id::trans1_blk_profile_rev, item_id::trans1_st_rev, item_id::trans1_actual_mode);
// The run equals the handwritten kDiagnosisTransBlockEntries of the offline page, from the block
// object to the actual mode, and the label is the same text too.
constexpr MenuData item_data::Page_diagnosis_trans_block_online =
    onlineMenu("Transducer Block  |de|Transducer Block  |fr|Bloc transducteur  |it|Blocco trasduttore  "
               "|es|Bloque transductor",
               kDiagnosisTransBlockOnlineEntries);

// ID 1032: the function block's page also shows, read-only, whether
// simulation is on.
constexpr auto kDiagnosisFunc1Entries =
    join(blockIdentification(item_id::func1_AI_blk_object, item_id::func1_AI_blk_parent_class,
                             item_id::func1_AI_blk_class, item_id::func1_AI_blk_dd_reference,
                             item_id::func1_AI_blk_dd_rev, item_id::func1_AI_blk_profile,
                             item_id::func1_AI_blk_profile_rev, item_id::func1_AI_st_rev,
                             item_id::func1_AI_actual_mode),
         Run<1>{readOnlyEntry(item_id::func1_AI_simulation_enabled)});
// Ten entries: join puts the nine of the identification at 0 to 8 and the simulation switch at 9.
// The run is declared auto, so its length follows from the two parts.
constexpr MenuData item_data::Page_diagnosis_func1_online = onlineMenu(kBlockTitle, kDiagnosisFunc1Entries);

// ---------------------------------------------------------------- alarms

// ID 1028.
constexpr MenuEntry kAlarmWindowOnlineEntries[] = {
    entry(item_id::Page_alarm_overview_func1_online),  entry(item_id::Page_alarm_sum_func1_online),
    entry(item_id::Page_alarm_hi_hi_alm_func1_online), entry(item_id::Page_alarm_hi_alm_func1_online),
    entry(item_id::Page_alarm_lo_alm_func1_online),    entry(item_id::Page_alarm_lo_lo_alm_func1_online),
};
// The summary pages come first, then the four limit alarms from the uppermost to the lowest.
// Unlike its offline twin, which is labelled as alarm states, the window carries the block title.
constexpr MenuData item_data::OnlineWindow_S_alarm_func1_online = onlineMenu(kBlockTitle, kAlarmWindowOnlineEntries);

// ID 1022: three columns (limits, states, alarm values), each from the
// upper alarm down to the lower alarm; states and values as func1_blank
// describes them.
constexpr MenuEntry kAlarmOverviewEntries[] = {
    readOnlyEntry(item_id::func1_AI_hi_hi_lim),
    readOnlyEntry(item_id::func1_AI_hi_lim),
    readOnlyEntry(item_id::func1_AI_lo_lim),
    readOnlyEntry(item_id::func1_AI_lo_lo_lim),
    blankMember(member_name::hi_hi_alm_state),
    blankMember(member_name::hi_alm_state),
    blankMember(member_name::lo_alm_state),
    blankMember(member_name::lo_lo_alm_state),
    blankMember(member_name::hi_hi_alm_value),
    blankMember(member_name::hi_alm_value),
    blankMember(member_name::lo_alm_value),
    blankMember(member_name::lo_lo_alm_value),
};
// The run holds no column breaks, so the order alone carries the grouping. An alarm's state stands
// four places after its limit and its value eight places after: hi_lim is entry 1, its state entry
// 5, its value entry 9. A further alarm needs an entry at the same place in each group of four.
// This is the one menu in the file that passes a help.
constexpr MenuData item_data::Page_alarm_overview_func1_online =
    onlineMenu(analog_input::text::kAlarmOverview, kAlarmOverviewEntries,
               analog_input::text::kAlarmOverviewHelp);

// ID 1023.
constexpr MenuEntry kAlarmSumEntries[] = {
    entry(item_id::func1_AI_current_state_alarm_sum),
    entry(item_id::func1_AI_unacknowledged_state_alarm_sum),
    entry(item_id::func1_AI_unreported_state_alarm_sum),
    entry(item_id::func1_AI_disabled_state_alarm_sum),
};
// The four views of the alarm sum are separate items, none of them marked read-only here.
constexpr MenuData item_data::Page_alarm_sum_func1_online =
    onlineMenu(analog_input::text::kAlarmSummary, kAlarmSumEntries);

namespace {

// A limit-alarm page: the alarm record without its time stamp, the limit
// itself (shown only) ahead of the alarm value.
constexpr Run<5> limitAlarm(DDLong unacknowledged, DDLong state, DDLong subcode, DDLong limit, DDLong value)
{
    // Only the limit gets the mark, at index 3. The five parameters share one type, so an exchange
    // of limit and value at a call compiles and would move the mark to the alarm value. The
    // callers therefore keep to the order unacknowledged, state, subcode, limit, value.
    return {entry(unacknowledged), entry(state), entry(subcode), readOnlyEntry(limit), entry(value)};
}

}  // namespace

// ID 1024.
constexpr Run<5> kHiHiAlarmEntries =
    limitAlarm(item_id::func1_AI_hi_hi_alm_unacknowledged, item_id::func1_AI_hi_hi_alm_state,
               item_id::func1_AI_hi_hi_alm_subcode, item_id::func1_AI_hi_hi_lim, item_id::func1_AI_hi_hi_alm_value);
// The outermost limits, hi_hi and lo_lo, take the alarm labels; the inner ones, hi and lo, take
// the warning labels.
constexpr MenuData item_data::Page_alarm_hi_hi_alm_func1_online =
    onlineMenu(analog_input::text::kUpperLimitAlarmPage, kHiHiAlarmEntries);

// ID 1025.
constexpr Run<5> kHiAlarmEntries =
    limitAlarm(item_id::func1_AI_hi_alm_unacknowledged, item_id::func1_AI_hi_alm_state,
               item_id::func1_AI_hi_alm_subcode, item_id::func1_AI_hi_lim, item_id::func1_AI_hi_alm_value);
// An upper warning by its label, although the items behind it are named alm like those of the
// hi_hi page.
constexpr MenuData item_data::Page_alarm_hi_alm_func1_online =
    onlineMenu(analog_input::text::kUpperLimitWarningPage, kHiAlarmEntries);

// ID 1026.
constexpr Run<5> kLoAlarmEntries =
    limitAlarm(item_id::func1_AI_lo_alm_unacknowledged, item_id::func1_AI_lo_alm_state,
               item_id::func1_AI_lo_alm_subcode, item_id::func1_AI_lo_lim, item_id::func1_AI_lo_alm_value);
// Mirrors the hi page on the lower side: lo_lim stands marked in front of the lo alarm value.
constexpr MenuData item_data::Page_alarm_lo_alm_func1_online =
    onlineMenu(analog_input::text::kLowerLimitWarningPage, kLoAlarmEntries);

// ID 1027.
constexpr Run<5> kLoLoAlarmEntries =
    limitAlarm(item_id::func1_AI_lo_lo_alm_unacknowledged, item_id::func1_AI_lo_lo_alm_state,
               item_id::func1_AI_lo_lo_alm_subcode, item_id::func1_AI_lo_lo_lim, item_id::func1_AI_lo_lo_alm_value);
// Its limit, lo_lo_lim, is also entry 3 of the alarm overview, and is marked read-only in both
// places.
constexpr MenuData item_data::Page_alarm_lo_lo_alm_func1_online =
    onlineMenu(analog_input::text::kLowerLimitAlarmPage, kLoLoAlarmEntries);
