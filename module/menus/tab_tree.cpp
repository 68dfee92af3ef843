// The PA-profile tab trees under the DTM roots: identification, input
// (Transducer Block), output (Analog Input block), human interface and
// certificates. The offline tree and its online twin share labels and
// entries; the twins differ in their access, in the sub-pages they open and
// in the order of the characterisation page. Every page sets its access
// after its last entry.
#include "items/function_block/function_block.h"
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

namespace {

// Gives a page the offline access, so that each definition below states only a label and its
// entries. The entries arrive as a std::span, which refers to the caller's array and copies
// nothing. That is why every run in this file is a named constant at namespace scope, which lasts
// as long as the program; a list built inside the call would be gone once the page was made.
constexpr MenuData offlinePage(const char* label, std::span<const MenuEntry> entries)
{
    // The access goes behind the entries here, whereas the two offline tables in tables.cpp ask
    // for AccessPlace::First.
    return pageAccessLast(DDAccessOffline, label, entries);
}

// The same for the online tree. The label is equal for both twins and on many pages the entry run
// is shared too, so the choice between this helper and offlinePage is then all that tells the two
// definitions apart. Picking the wrong one would still compile.
constexpr MenuData onlinePage(const char* label, std::span<const MenuEntry> entries)
{
    return pageAccessLast(DDAccessOnline, label, entries);
}

}  // namespace

// ---------------------------------------------------------------- the profile

// IDs 908 and 940.
constexpr MenuEntry kPAProfilOfflineEntries[] = {
    entry(item_id::Tab_s_ident_offline),     entry(item_id::Tab_s_input_offline),
    entry(item_id::Tab_s_output_offline),    entry(item_id::Tab_s_interface_offline),
    entry(item_id::Tab_s_certificates_offline),
};
// Each tree links only to pages of its own access: this run names the _online pages in the order
// in which the run above names the _offline ones. An _offline ID put here by mistake would compile
// and would lead the user out of the online tree.
constexpr MenuEntry kPAProfilOnlineEntries[] = {
    entry(item_id::Tab_s_ident_online),     entry(item_id::Tab_s_input_online),
    entry(item_id::Tab_s_output_online),    entry(item_id::Tab_s_interface_online),
    entry(item_id::Tab_s_certificates_online),
};
// Top page of the offline tree in this file. The paired IDs noted here lie 32 apart throughout,
// from 908 and 940 for this page to 929 and 961 for the certificates. The name is qualified with
// item_data, so the page must already be declared there, and its entry run must stand above it.
constexpr MenuData item_data::Tab_s_PA_Profil_offline = offlinePage(text::kPressureMeter, kPAProfilOfflineEntries);
constexpr MenuData item_data::Tab_s_PA_Profil_online = onlinePage(text::kPressureMeter, kPAProfilOnlineEntries);

// ---------------------------------------------------------------- identification

// IDs 909 and 941.
constexpr MenuEntry kIdentOfflineEntries[] = {
    entry(item_id::Tab_s_ident_opunit_offline),
    entry(item_id::Tab_s_ident_device_offline),
};
// Two runs are needed because the entries are sub-pages and each tree has its own. The two pages
// opened from here list only variables, so there one run serves both twins.
constexpr MenuEntry kIdentOnlineEntries[] = {
    entry(item_id::Tab_s_ident_opunit_online),
    entry(item_id::Tab_s_ident_device_online),
};
constexpr MenuData item_data::Tab_s_ident_offline = offlinePage(text::kIdentification, kIdentOfflineEntries);
constexpr MenuData item_data::Tab_s_ident_online = onlinePage(text::kIdentification, kIdentOnlineEntries);

// IDs 910 and 942.
constexpr MenuEntry kIdentOpunitEntries[] = {
    entry(item_id::phys_tag_desc),
    entry(item_id::phys_descriptor),
    entry(item_id::phys_message),
};
// Both twins refer to the same three entries, so an entry added or moved changes the offline and
// the online page together. If one tree is to differ, it needs a run of its own, as the
// characterisation page has.
constexpr MenuData item_data::Tab_s_ident_opunit_offline = offlinePage(text::kOperationUnit, kIdentOpunitEntries);
constexpr MenuData item_data::Tab_s_ident_opunit_online = onlinePage(text::kOperationUnit, kIdentOpunitEntries);

// IDs 911 and 943: the device name second, the sensor entries last.
constexpr MenuEntry kIdentDeviceEntries[] = {
    entry(item_id::phys_device_man_id),  entry(item_id::phys_device_id),   entry(item_id::phys_device_ser_num),
    entry(item_id::phys_software_rev),   entry(item_id::phys_hardware_rev), entry(item_id::phys_blk_profile_rev),
    entry(item_id::phys_st_rev),         entry(item_id::phys_ident_number), entry(item_id::phys_install_date),
    entry(item_id::trans1_sensor_type),  entry(item_id::trans1_sensor_ser_num),
};
// The run mixes two blocks: nine phys_ entries, then two trans1_ entries for the sensor. The
// second entry, phys_device_id, is also the variable from which the two offline tables take their
// label.
constexpr MenuData item_data::Tab_s_ident_device_offline = offlinePage(text::kDevice, kIdentDeviceEntries);
constexpr MenuData item_data::Tab_s_ident_device_online = onlinePage(text::kDevice, kIdentDeviceEntries);

// ---------------------------------------------------------------- input

// IDs 912 and 944.
constexpr MenuEntry kInputOfflineEntries[] = {entry(item_id::Tab_s_trans1_offline)};
constexpr MenuEntry kInputOnlineEntries[] = {entry(item_id::Tab_s_trans1_online)};
// This level holds a single sub-page, so the way to the measuring limits runs through four pages:
// Tab_s_PA_Profil_offline, this one, Tab_s_trans1_offline and
// Tab_s_trans1_input_meassurelimit_offline.
constexpr MenuData item_data::Tab_s_input_offline = offlinePage(text::kInput, kInputOfflineEntries);
constexpr MenuData item_data::Tab_s_input_online = onlinePage(text::kInput, kInputOnlineEntries);

// IDs 913 and 945: two variables, then five sub-pages (no linearisation
// coordinate page in these trees).
constexpr Run<2> kTrans1Head = {
    entry(item_id::trans1_st_rev),
    entry(item_id::trans1_primary_value_type),
};
// join puts the shared head in front of the offline sub-pages, which makes 2 + 5 = 7 entries.
// Since auto takes the joined size from join, only the 5 has to change when a sub-page is added.
// The result is kept as a constant because the page merely refers to it.
constexpr auto kTrans1OfflineEntries = join(kTrans1Head, Run<5>{
                                                             entry(item_id::Tab_s_trans1_input_meassurelimit_offline),
                                                             entry(item_id::Tab_s_trans1_input_meassurerange_offline),
                                                             entry(item_id::Tab_s_trans1_input_workrange_offline),
                                                             entry(item_id::Tab_s_input_table_offline),
                                                             entry(item_id::Tab_s_trans1_temperature_offline),
                                                         });
// The two variables come from kTrans1Head again, so they cannot drift apart between the twins. The
// five sub-pages are written out twice and have to be kept in the same order by hand.
constexpr auto kTrans1OnlineEntries = join(kTrans1Head, Run<5>{
                                                            entry(item_id::Tab_s_trans1_input_meassurelimit_online),
                                                            entry(item_id::Tab_s_trans1_input_meassurerange_online),
                                                            entry(item_id::Tab_s_trans1_input_workrange_online),
                                                            entry(item_id::Tab_s_input_table_online),
                                                            entry(item_id::Tab_s_trans1_temperature_online),
                                                        });
constexpr MenuData item_data::Tab_s_trans1_offline = offlinePage(text::kTransducerBlock1, kTrans1OfflineEntries);
constexpr MenuData item_data::Tab_s_trans1_online = onlinePage(text::kTransducerBlock1, kTrans1OnlineEntries);

// IDs 914 and 946: the low limit ahead of the high one.
constexpr MenuEntry kMeasureLimitEntries[] = {
    entry(item_id::trans1_sensor_unit),
    entry(item_id::trans1_sensor_low_limit),
    entry(item_id::trans1_sensor_high_limit),
};
// All three entries are plain ones here. Tab_m_trans1_input_meassurelimit lists the same variables
// in the same order but marks the unit read-only, so the runs cannot be merged without changing
// one of the pages.
constexpr MenuData item_data::Tab_s_trans1_input_meassurelimit_offline = offlinePage(text::kMeasuringLimits, kMeasureLimitEntries);
constexpr MenuData item_data::Tab_s_trans1_input_meassurelimit_online = onlinePage(text::kMeasuringLimits, kMeasureLimitEntries);

// IDs 915 and 947.
constexpr MenuEntry kMeasureRangeEntries[] = {
    entry(item_id::trans1_secondary_value_1_unit),
    entry(item_id::trans1_scale_in_lower_value),
    entry(item_id::trans1_scale_in_upper_value),
};
// The scale_in values stand with the unit of secondary value 1, the scale_out values of the next
// page with the unit of the primary value. Keep unit and values together when copying either run,
// or a range would appear beside the other value's unit.
constexpr MenuData item_data::Tab_s_trans1_input_meassurerange_offline = offlinePage(text::kMeasuringRange, kMeasureRangeEntries);
constexpr MenuData item_data::Tab_s_trans1_input_meassurerange_online = onlinePage(text::kMeasuringRange, kMeasureRangeEntries);

// IDs 916 and 948: offered only for a characterisation type other than 0
// (validity); the entries stay the same.
constexpr MenuEntry kWorkRangeEntries[] = {
    entry(item_id::trans1_primary_value_unit),
    entry(item_id::trans1_scale_out_lower_value),
    entry(item_id::trans1_scale_out_upper_value),
};
// The run holds no ifThen, and none surrounds the entry that opens this page in the two Transducer
// Block runs. Compare kSpecFurther in transducer_pages.cpp, where the conditions on the
// characterisation type are part of the run itself.
constexpr MenuData item_data::Tab_s_trans1_input_workrange_offline = offlinePage(text::kWorkingRange, kWorkRangeEntries);
constexpr MenuData item_data::Tab_s_trans1_input_workrange_online = onlinePage(text::kWorkingRange, kWorkRangeEntries);

// IDs 917 and 949: the twins list the square-root point and the low flow
// cut-off in opposite orders.
constexpr MenuEntry kInputTableOfflineEntries[] = {
    entry(item_id::trans1_lin_type),
    entry(item_id::trans1_flow_lin_sqrt_point),
    entry(item_id::trans1_low_flow_cut_off),
};
// This order, type, cut-off, square-root point, is also that of kCharacterizationType in
// transducer_pages.cpp. Folding the two runs here into one would reorder one of the twins.
constexpr MenuEntry kInputTableOnlineEntries[] = {
    entry(item_id::trans1_lin_type),
    entry(item_id::trans1_low_flow_cut_off),
    entry(item_id::trans1_flow_lin_sqrt_point),
};
constexpr MenuData item_data::Tab_s_input_table_offline = offlinePage(text::kCharacterization, kInputTableOfflineEntries);
constexpr MenuData item_data::Tab_s_input_table_online = onlinePage(text::kCharacterization, kInputTableOnlineEntries);

// IDs 918 and 950.
constexpr MenuEntry kTemperatureEntries[] = {entry(item_id::trans1_temperature_unit)};
// A run of one entry is still an array, so the page takes it as a span of length 1 like any longer
// run.
constexpr MenuData item_data::Tab_s_trans1_temperature_offline = offlinePage(text::kSensorTemperature, kTemperatureEntries);
constexpr MenuData item_data::Tab_s_trans1_temperature_online = onlinePage(text::kSensorTemperature, kTemperatureEntries);

// ---------------------------------------------------------------- output

// IDs 919 and 951.
constexpr MenuEntry kOutputOfflineEntries[] = {entry(item_id::Tab_s_func1_offline)};
constexpr MenuEntry kOutputOnlineEntries[] = {entry(item_id::Tab_s_func1_online)};
// A level with one entry, like the input page: the variables and further sub-pages follow only on
// the Analog Input page it opens.
constexpr MenuData item_data::Tab_s_output_offline = offlinePage(text::kOutput, kOutputOfflineEntries);
constexpr MenuData item_data::Tab_s_output_online = onlinePage(text::kOutput, kOutputOnlineEntries);

// IDs 920 and 952: four variables, then six sub-pages.
constexpr Run<4> kFunc1Head = {
    entry(item_id::func1_AI_st_rev),
    entry(item_id::func1_AI_out_unit),
    entry(item_id::func1_AI_out_unit_text),
    entry(item_id::func1_AI_pv_ftime),
};
// Built like the Transducer Block runs: 4 + 6 = 10 entries, the shared variables ahead of the
// sub-pages of this tree.
constexpr auto kFunc1OfflineEntries = join(kFunc1Head, Run<6>{
                                                           entry(item_id::Tab_s_func1_batch_offline),
                                                           entry(item_id::Tab_s_func1_pv_range_offline),
                                                           entry(item_id::Tab_s_func1_outscale_offline),
                                                           entry(item_id::Tab_s_func1_limits_offline),
                                                           entry(item_id::Tab_s_func1_FSafe_offline),
                                                           entry(item_id::Tab_s_func1_interface_offline),
                                                       });
// Matches the offline list position by position. A further sub-page needs a twin in each list,
// with Run<7> in place of Run<6> in both, and a page definition for either access.
constexpr auto kFunc1OnlineEntries = join(kFunc1Head, Run<6>{
                                                          entry(item_id::Tab_s_func1_batch_online),
                                                          entry(item_id::Tab_s_func1_pv_range_online),
                                                          entry(item_id::Tab_s_func1_outscale_online),
                                                          entry(item_id::Tab_s_func1_limits_online),
                                                          entry(item_id::Tab_s_func1_FSafe_online),
                                                          entry(item_id::Tab_s_func1_interface_online),
                                                      });
// The title is taken from the analog_input namespace; the other labels in this file come through
// plain text::.
constexpr MenuData item_data::Tab_s_func1_offline = offlinePage(analog_input::text::kBlockTitle, kFunc1OfflineEntries);
constexpr MenuData item_data::Tab_s_func1_online = onlinePage(analog_input::text::kBlockTitle, kFunc1OnlineEntries);

// IDs 921 and 953.
constexpr MenuEntry kBatchEntries[] = {
    entry(item_id::func1_AI_batch_id),
    entry(item_id::func1_AI_batch_unit),
    entry(item_id::func1_AI_batch_operation),
    entry(item_id::func1_AI_batch_phase),
};
constexpr MenuData item_data::Tab_s_func1_batch_offline = offlinePage(text::kBatchInformation, kBatchEntries);
constexpr MenuData item_data::Tab_s_func1_batch_online = onlinePage(text::kBatchInformation, kBatchEntries);

// IDs 922 and 954: lower ahead of upper.
constexpr MenuEntry kPvRangeEntries[] = {
    entry(item_id::func1_AI_pv_lower_range_value),
    entry(item_id::func1_AI_pv_upper_range_value),
};
// This run and the output scale below have the same shape and differ in their prefix, pv_ here and
// out_ there. Mixing them up would compile, since both hold plain item IDs.
constexpr MenuData item_data::Tab_s_func1_pv_range_offline = offlinePage(text::kProcessValueScale, kPvRangeEntries);
constexpr MenuData item_data::Tab_s_func1_pv_range_online = onlinePage(text::kProcessValueScale, kPvRangeEntries);

// IDs 923 and 955.
constexpr MenuEntry kOutScaleEntries[] = {
    entry(item_id::func1_AI_out_lower_range_value),
    entry(item_id::func1_AI_out_upper_range_value),
};
constexpr MenuData item_data::Tab_s_func1_outscale_offline = offlinePage(text::kOutputScale, kOutScaleEntries);
constexpr MenuData item_data::Tab_s_func1_outscale_online = onlinePage(text::kOutputScale, kOutScaleEntries);

// IDs 924 and 956: from the low-low limit up to the high-high limit, then
// the hysteresis.
constexpr MenuEntry kLimitsEntries[] = {
    entry(item_id::func1_AI_lo_lo_lim), entry(item_id::func1_AI_lo_lim),    entry(item_id::func1_AI_hi_lim),
    entry(item_id::func1_AI_hi_hi_lim), entry(item_id::func1_AI_alarm_hys),
};
constexpr MenuData item_data::Tab_s_func1_limits_offline = offlinePage(text::kOutputLimits, kLimitsEntries);
constexpr MenuData item_data::Tab_s_func1_limits_online = onlinePage(text::kOutputLimits, kLimitsEntries);

// IDs 925 and 957.
constexpr MenuEntry kFailSafeEntries[] = {
    entry(item_id::func1_AI_FSafeType),
    entry(item_id::func1_AI_FSafeValue),
};
// The value is listed whatever the type is set to, because no condition surrounds it in the run.
constexpr MenuData item_data::Tab_s_func1_FSafe_offline = offlinePage(text::kFailSafeMode, kFailSafeEntries);
constexpr MenuData item_data::Tab_s_func1_FSafe_online = onlinePage(text::kFailSafeMode, kFailSafeEntries);

// IDs 926 and 958.
constexpr MenuEntry kFunc1InterfaceEntries[] = {entry(item_id::func1_AI_out_decimal_point)};
// The label kHumanInterface also serves Tab_s_interface_offline. These are different pages with
// different entries, this one below the Analog Input page and the other directly below the
// profile, so look a page up by its item ID and not by its label.
constexpr MenuData item_data::Tab_s_func1_interface_offline = offlinePage(text::kHumanInterface, kFunc1InterfaceEntries);
constexpr MenuData item_data::Tab_s_func1_interface_online = onlinePage(text::kHumanInterface, kFunc1InterfaceEntries);

// ---------------------------------------------------------------- human interface, certificates

// IDs 927 and 959.
constexpr MenuEntry kInterfaceOfflineEntries[] = {entry(item_id::Tab_s_interface_set_offline)};
constexpr MenuEntry kInterfaceOnlineEntries[] = {entry(item_id::Tab_s_interface_set_online)};
constexpr MenuData item_data::Tab_s_interface_offline = offlinePage(text::kHumanInterface, kInterfaceOfflineEntries);
constexpr MenuData item_data::Tab_s_interface_online = onlinePage(text::kHumanInterface, kInterfaceOnlineEntries);

// IDs 928 and 960: the calibration points are shown, not edited here.
constexpr MenuEntry kInterfaceSetEntries[] = {
    readOnlyEntry(item_id::trans1_cal_point_lo),
    readOnlyEntry(item_id::trans1_cal_point_hi),
    entry(item_id::trans1_cal_min_span),
};
// kTabSInterfaceSetEntries in tables.cpp repeats these three entries with the same marks. It is a
// separate run, so a change to one has to be made in the other as well. The calibration points
// have plain entries on Page_cal_point_lo and Page_cal_point_hi.
constexpr MenuData item_data::Tab_s_interface_set_offline = offlinePage(text::kSensorCalibration, kInterfaceSetEntries);
constexpr MenuData item_data::Tab_s_interface_set_online = onlinePage(text::kSensorCalibration, kInterfaceSetEntries);

// IDs 929 and 961.
constexpr MenuEntry kCertificatesEntries[] = {readOnlyEntry(item_id::phys_device_certification)};
// The read-only mark belongs to the entry in this run, not to the variable, so another page
// listing the same variable has to set the mark again, as tables.cpp does.
constexpr MenuData item_data::Tab_s_certificates_offline = offlinePage(text::kCertificates, kCertificatesEntries);
constexpr MenuData item_data::Tab_s_certificates_online = onlinePage(text::kCertificates, kCertificatesEntries);
