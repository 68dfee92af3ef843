// The Analog Input block's menus: the output displays, the diagnosis page,
// the alarm windows and pages, the simulation dialog and the set-up tabs
// with their read-only twins. All are offline menus with fixed contents.
#include <array>
#include <cstddef>

#include "items/common/item_data.h"
#include "items/function_block/function_block.h"

using namespace items;
using namespace items::analog_input;

namespace {

constexpr MenuData menu(const char* label, std::span<const MenuEntry> entries, const char* help = nullptr)
{
    return {.access = DDAccessOffline, .label = label, .help = help, .entries = entries};
}

}  // namespace

// ---------------------------------------------------------------- output displays

// ID 190.
constexpr MenuEntry kValOutDisplayEntries[] = {
    entry(item_id::func1_AI_out_value),
};
constexpr MenuData item_data::Val_func1_out_display = menu(text::kBlockTitle, kValOutDisplayEntries, text::kOutputValueHelp);

// ID 191: the value within its output scale.
constexpr MenuEntry kBarValOutDisplayEntries[] = {
    readOnlyEntry(item_id::func1_AI_out_value),
    readOnlyEntry(item_id::func1_AI_out_lower_range_value),
    readOnlyEntry(item_id::func1_AI_out_upper_range_value),
};
constexpr MenuData item_data::BarVal_out_display_func1 =
    menu(text::kOutputValue, kBarValOutDisplayEntries, text::kOutputValueHelp);

// ID 201.
constexpr MenuEntry kPageDisplayEntries[] = {
    entry(item_id::BarVal_out_display_func1),
    entry(item_id::Group_display_func1_out),
    entry(item_id::Group_display_func1_in),
};
constexpr MenuData item_data::Page_display_func1 = menu(text::kBlockTitle, kPageDisplayEntries);

// ID 202.
constexpr MenuEntry kGroupDisplayEntries[] = {
    entry(item_id::BarVal_out_display_func1),
    readOnlyEntry(item_id::func1_AI_out_status_quality),
    readOnlyEntry(item_id::func1_AI_out_status_limit),
};
constexpr MenuData item_data::Group_display_func1 = menu(text::kBlockTitle, kGroupDisplayEntries);

// ID 203: the output's mode and status, and the alarm summary as func1_short names it.
constexpr MenuEntry kGroupDisplayOutEntries[] = {
    entry(item_id::func1_AI_actual_mode),
    readOnlyEntry(item_id::func1_AI_out_status_quality),
    readOnlyEntry(item_id::func1_AI_out_status_limit),
    member(item_id::func1_short, member_name::alarm_sum),
};
constexpr MenuData item_data::Group_display_func1_out =
    menu("Output  |de|Ausgang  |fr|Sortie  |it|Uscita  |es|Salida", kGroupDisplayOutEntries);

// ID 204.
constexpr MenuEntry kGroupDisplayInEntries[] = {
    readOnlyEntry(item_id::func1_AI_simulation_enabled),
};
constexpr MenuData item_data::Group_display_func1_in =
    menu("Input  |de|Eingang  |fr|Entrée  |it|Ingresso  |es|Entrada", kGroupDisplayInEntries);

// ---------------------------------------------------------------- diagnosis

// ID 192: the block object, the static revision and the modes.
constexpr MenuEntry kPageDiagnosisEntries[] = {
    entry(item_id::func1_AI_blk_object),
    entry(item_id::func1_AI_blk_parent_class),
    entry(item_id::func1_AI_blk_class),
    entry(item_id::func1_AI_blk_dd_reference),
    entry(item_id::func1_AI_blk_dd_rev),
    entry(item_id::func1_AI_blk_profile),
    entry(item_id::func1_AI_blk_profile_rev),
    entry(item_id::func1_AI_st_rev),
    entry(item_id::func1_AI_actual_mode),
    readOnlyEntry(item_id::func1_AI_simulation_enabled),
};
constexpr MenuData item_data::Page_diagnosis_func1 = menu(text::kBlockTitle, kPageDiagnosisEntries);

// ---------------------------------------------------------------- alarms

// IDs 193 and 194: one window for the specialist, one for maintenance.
constexpr MenuEntry kAlarmWindowEntries[] = {
    entry(item_id::Page_alarm_overview_func1),  entry(item_id::Page_alarm_sum_func1),
    entry(item_id::Page_alarm_hi_hi_alm_func1), entry(item_id::Page_alarm_hi_alm_func1),
    entry(item_id::Page_alarm_lo_alm_func1),    entry(item_id::Page_alarm_lo_lo_alm_func1),
};
constexpr MenuData item_data::OnlineWindow_S_alarm_func1 = menu(text::kBlockTitle, kAlarmWindowEntries);
constexpr MenuData item_data::OnlineWindow_M_alarm_func1 = menu(text::kBlockTitle, kAlarmWindowEntries);

// ID 195: column by column (limits, states, values), each from the upper
// alarm down to the lower alarm; states and values as func1_blank names them.
constexpr MenuEntry kAlarmOverviewEntries[] = {
    readOnlyEntry(item_id::func1_AI_hi_hi_lim),
    readOnlyEntry(item_id::func1_AI_hi_lim),
    readOnlyEntry(item_id::func1_AI_lo_lim),
    readOnlyEntry(item_id::func1_AI_lo_lo_lim),
    member(item_id::func1_blank, member_name::hi_hi_alm_state),
    member(item_id::func1_blank, member_name::hi_alm_state),
    member(item_id::func1_blank, member_name::lo_alm_state),
    member(item_id::func1_blank, member_name::lo_lo_alm_state),
    member(item_id::func1_blank, member_name::hi_hi_alm_value),
    member(item_id::func1_blank, member_name::hi_alm_value),
    member(item_id::func1_blank, member_name::lo_alm_value),
    member(item_id::func1_blank, member_name::lo_lo_alm_value),
};
constexpr MenuData item_data::Page_alarm_overview_func1 =
    menu(text::kAlarmOverview, kAlarmOverviewEntries, text::kAlarmOverviewHelp);

namespace {

// A limit page: the alarm record without its time stamp, the limit itself
// (read-only) ahead of the alarm value.
using LimitPageEntries = std::array<MenuEntry, 5>;

constexpr LimitPageEntries limitPage(DDLong unacknowledged, DDLong state, DDLong subcode, DDLong limit,
                                     DDLong value)
{
    return {entry(unacknowledged), entry(state), entry(subcode), readOnlyEntry(limit), entry(value)};
}

}  // namespace

// ID 196.
constexpr LimitPageEntries kHiHiAlarmEntries =
    limitPage(item_id::func1_AI_hi_hi_alm_unacknowledged, item_id::func1_AI_hi_hi_alm_state,
              item_id::func1_AI_hi_hi_alm_subcode, item_id::func1_AI_hi_hi_lim, item_id::func1_AI_hi_hi_alm_value);
constexpr MenuData item_data::Page_alarm_hi_hi_alm_func1 = menu(text::kUpperLimitAlarmPage, kHiHiAlarmEntries);

// ID 197.
constexpr LimitPageEntries kHiAlarmEntries =
    limitPage(item_id::func1_AI_hi_alm_unacknowledged, item_id::func1_AI_hi_alm_state,
              item_id::func1_AI_hi_alm_subcode, item_id::func1_AI_hi_lim, item_id::func1_AI_hi_alm_value);
constexpr MenuData item_data::Page_alarm_hi_alm_func1 = menu(text::kUpperLimitWarningPage, kHiAlarmEntries);

// ID 198.
constexpr LimitPageEntries kLoAlarmEntries =
    limitPage(item_id::func1_AI_lo_alm_unacknowledged, item_id::func1_AI_lo_alm_state,
              item_id::func1_AI_lo_alm_subcode, item_id::func1_AI_lo_lim, item_id::func1_AI_lo_alm_value);
constexpr MenuData item_data::Page_alarm_lo_alm_func1 = menu(text::kLowerLimitWarningPage, kLoAlarmEntries);

// ID 199.
constexpr LimitPageEntries kLoLoAlarmEntries =
    limitPage(item_id::func1_AI_lo_lo_alm_unacknowledged, item_id::func1_AI_lo_lo_alm_state,
              item_id::func1_AI_lo_lo_alm_subcode, item_id::func1_AI_lo_lo_lim, item_id::func1_AI_lo_lo_alm_value);
constexpr MenuData item_data::Page_alarm_lo_lo_alm_func1 = menu(text::kLowerLimitAlarmPage, kLoLoAlarmEntries);

// ID 200.
constexpr MenuEntry kAlarmSumEntries[] = {
    entry(item_id::func1_AI_current_state_alarm_sum),
    entry(item_id::func1_AI_unacknowledged_state_alarm_sum),
    entry(item_id::func1_AI_unreported_state_alarm_sum),
    entry(item_id::func1_AI_disabled_state_alarm_sum),
};
constexpr MenuData item_data::Page_alarm_sum_func1 = menu(text::kAlarmSummary, kAlarmSumEntries);

// ---------------------------------------------------------------- simulation

// ID 205.
constexpr MenuEntry kSimulationDialogEntries[] = {
    entry(item_id::Page_simulation_input_func1),
    entry(item_id::Page_simulation_output_func1),
};
constexpr MenuData item_data::OnlineDialog_simulation_func1 = menu(text::kBlockTitle, kSimulationDialogEntries);

// ID 206.
constexpr MenuEntry kSimulationInputEntries[] = {
    entry(item_id::func1_AI_simulation_enabled),
    entry(item_id::Group_simulate_input_func1),
};
constexpr MenuData item_data::Page_simulation_input_func1 =
    menu(text::kSimulationMeasuredValue, kSimulationInputEntries);

// ID 207.
constexpr MenuEntry kSimulateInputEntries[] = {
    entry(item_id::func1_AI_simulate_value),
    entry(item_id::func1_AI_simulate_status_quality),
    entry(item_id::func1_AI_simulate_status_limit),
};
constexpr MenuData item_data::Group_simulate_input_func1 =
    menu("Simulation Value  |de|Simulationswert  |fr|Valeur de simulation  |it|Valore di simulazione  "
         "|es|Valor de simulación",
         kSimulateInputEntries);

// ID 208.
constexpr MenuEntry kSimulationOutputEntries[] = {
    entry(item_id::func1_AI_target_mode),
    entry(item_id::func1_AI_actual_mode),
    entry(item_id::Group_simulate_output_func1),
};
constexpr MenuData item_data::Page_simulation_output_func1 =
    menu(text::kSimulationOutput, kSimulationOutputEntries);

// ID 209.
constexpr MenuEntry kSimulateOutputEntries[] = {
    entry(item_id::func1_AI_out_value),
    entry(item_id::func1_AI_out_status_quality),
    entry(item_id::func1_AI_out_status_limit),
};
constexpr MenuData item_data::Group_simulate_output_func1 = menu(text::kOutputValue, kSimulateOutputEntries);

// ---------------------------------------------------------------- set-up tabs and their twins

namespace {

// The sub-tabs that have a read-only twin.
struct TwinTab {
    DDLong setup;
    DDLong readOnly;
};
constexpr TwinTab kTwinTabs[] = {
    {item_id::Tab_s_func1_pv_range, item_id::Tab_m_func1_pv_range},
    {item_id::Tab_s_func1_outscale, item_id::Tab_m_func1_outscale},
    {item_id::Tab_s_func1_limits, item_id::Tab_m_func1_limits},
    {item_id::Tab_s_func1_FSafe, item_id::Tab_m_func1_FSafe},
};

constexpr DDLong twinOf(DDLong menuId)
{
    for (const TwinTab& tab : kTwinTabs)
        if (tab.setup == menuId) return tab.readOnly;
    return menuId;  // a sub-tab without a twin is listed itself
}

// Read-only by its own handling, so it stays unqualified in the twin.
constexpr DDLong kUnqualifiedInTwin = item_id::func1_AI_st_rev;

// Read from the registry row itself: a null test on a pointer into the
// registry does not count as constant in the sanitizer build.
constexpr bool showsVariable(DDLong id)
{
    return id >= 1 && id <= kHighestItemId && g_itemRegistry[id].kind == DDKindVariable;
}

// A set-up tab's read-only twin: the same entries in the same order, every
// variable read-only and every sub-tab replaced by its twin where it has one.
template <std::size_t N>
constexpr std::array<MenuEntry, N> readOnlyTwin(const MenuEntry (&setup)[N])
{
    std::array<MenuEntry, N> twin{};
    for (std::size_t i = 0; i < N; ++i) {
        MenuEntry shown = setup[i];
        if (showsVariable(shown.item))
            shown.readOnly = shown.item != kUnqualifiedInTwin;
        else
            shown.item = twinOf(shown.item);
        twin[i] = shown;
    }
    return twin;
}

}  // namespace

// IDs 210 and 211.
constexpr MenuEntry kTabFunc1Entries[] = {
    entry(item_id::func1_AI_st_rev),
    entry(item_id::func1_AI_out_unit),
    entry(item_id::func1_AI_out_unit_text),
    entry(item_id::func1_AI_pv_ftime),
    entry(item_id::Tab_s_func1_batch),
    entry(item_id::Tab_s_func1_pv_range),
    entry(item_id::Tab_s_func1_outscale),
    entry(item_id::Tab_s_func1_limits),
    entry(item_id::Tab_s_func1_FSafe),
    entry(item_id::Tab_s_func1_interface),
};
constexpr auto kTabFunc1TwinEntries = readOnlyTwin(kTabFunc1Entries);
constexpr MenuData item_data::Tab_s_func1 = menu(text::kBlockTitle, kTabFunc1Entries);
constexpr MenuData item_data::Tab_m_func1 = menu(text::kBlockTitle, kTabFunc1TwinEntries);

// ID 212, no twin.
constexpr MenuEntry kTabBatchEntries[] = {
    entry(item_id::func1_AI_batch_id),
    entry(item_id::func1_AI_batch_unit),
    entry(item_id::func1_AI_batch_operation),
    entry(item_id::func1_AI_batch_phase),
};
constexpr MenuData item_data::Tab_s_func1_batch =
    menu(text::kBatchInformation, kTabBatchEntries);

// IDs 213 and 216: lower value first.
constexpr MenuEntry kTabPvRangeEntries[] = {
    entry(item_id::func1_AI_pv_lower_range_value),
    entry(item_id::func1_AI_pv_upper_range_value),
};
constexpr auto kTabPvRangeTwinEntries = readOnlyTwin(kTabPvRangeEntries);
constexpr MenuData item_data::Tab_s_func1_pv_range = menu(text::kProcessValueScale, kTabPvRangeEntries);
constexpr MenuData item_data::Tab_m_func1_pv_range = menu(text::kProcessValueScale, kTabPvRangeTwinEntries);

// IDs 214 and 217: lower value first.
constexpr MenuEntry kTabOutscaleEntries[] = {
    entry(item_id::func1_AI_out_lower_range_value),
    entry(item_id::func1_AI_out_upper_range_value),
};
constexpr auto kTabOutscaleTwinEntries = readOnlyTwin(kTabOutscaleEntries);
constexpr MenuData item_data::Tab_s_func1_outscale = menu(text::kOutputScale, kTabOutscaleEntries);
constexpr MenuData item_data::Tab_m_func1_outscale = menu(text::kOutputScale, kTabOutscaleTwinEntries);

// IDs 215 and 218.
constexpr MenuEntry kTabFailSafeEntries[] = {
    entry(item_id::func1_AI_FSafeType),
    entry(item_id::func1_AI_FSafeValue),
};
constexpr auto kTabFailSafeTwinEntries = readOnlyTwin(kTabFailSafeEntries);
constexpr MenuData item_data::Tab_s_func1_FSafe = menu(text::kFailSafeMode, kTabFailSafeEntries);
constexpr MenuData item_data::Tab_m_func1_FSafe = menu(text::kFailSafeMode, kTabFailSafeTwinEntries);

// IDs 219 and 220: from the lower alarm up to the upper alarm, then the hysteresis.
constexpr MenuEntry kTabLimitsEntries[] = {
    entry(item_id::func1_AI_lo_lo_lim), entry(item_id::func1_AI_lo_lim),    entry(item_id::func1_AI_hi_lim),
    entry(item_id::func1_AI_hi_hi_lim), entry(item_id::func1_AI_alarm_hys),
};
constexpr auto kTabLimitsTwinEntries = readOnlyTwin(kTabLimitsEntries);
constexpr MenuData item_data::Tab_s_func1_limits = menu(text::kOutputLimits, kTabLimitsEntries);
constexpr MenuData item_data::Tab_m_func1_limits = menu(text::kOutputLimits, kTabLimitsTwinEntries);

// ID 221, no twin.
constexpr MenuEntry kTabInterfaceEntries[] = {
    entry(item_id::func1_AI_out_decimal_point),
};
constexpr MenuData item_data::Tab_s_func1_interface =
    menu(text::kHumanInterface, kTabInterfaceEntries);
