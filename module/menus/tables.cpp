// The two offline tables and the PA-profile tabs they lead to. The tables
// bear the device's product designation as their label.
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

namespace {

// Builds a table whose label is a variable instead of a text: labelVariable names phys_device_id,
// so the heading follows what the device reports. As with the page helpers, the span must refer to
// an array that outlives the table.
constexpr MenuData tableLabelledByDevice(std::span<const MenuEntry> entries)
{
    // Designated initialisers have to follow the order in which MenuData declares its members;
    // members left out keep their defaults.
    return {.access = DDAccessOffline,
            .accessPlace = AccessPlace::First,
            .labelVariable = item_id::phys_device_id,
            .entries = entries};
}

}  // namespace

// ID 829.
constexpr MenuEntry kTableMainSpecialistEntries[] = {
    entry(item_id::Tab_s_OV_Std_Matrix),
    entry(item_id::Tab_s_PA_Profil),
};
constexpr MenuData item_data::Table_Main_Specialist = tableLabelledByDevice(kTableMainSpecialistEntries);

// ID 830.
constexpr MenuEntry kTableMainMaintenanceEntries[] = {
    entry(item_id::Tab_m_OV_Std_Matrix),
    entry(item_id::Tab_m_PA_Profil),
};
constexpr MenuData item_data::Table_Main_Maintenance = tableLabelledByDevice(kTableMainMaintenanceEntries);

// ID 831.
constexpr MenuEntry kTabSPAProfilEntries[] = {
    entry(item_id::Tab_s_ident),     entry(item_id::Tab_s_input),        entry(item_id::Tab_s_output),
    entry(item_id::Tab_s_interface), entry(item_id::Tab_s_certificates),
};
// The tabs from here on pass page a label and entries but no access, unlike the tables above and
// the offline and online trees.
constexpr MenuData item_data::Tab_s_PA_Profil = page(text::kPressureMeter, kTabSPAProfilEntries);

// ID 832: adds the operating conditions and the construction.
constexpr MenuEntry kTabMPAProfilEntries[] = {
    entry(item_id::Tab_m_ident),     entry(item_id::Tab_m_input),     entry(item_id::Tab_m_output),
    entry(item_id::Tab_s_opconds),   entry(item_id::Tab_m_const),     entry(item_id::Tab_s_interface),
    entry(item_id::Tab_m_certificates),
};
// Two of the seven entries, Tab_s_opconds and Tab_s_interface, are _s_ pages; the other five have
// _m_ pages of their own. Tab_s_interface is thus shared by both profiles, and a change to it
// shows in each.
constexpr MenuData item_data::Tab_m_PA_Profil = page(text::kPressureMeter, kTabMPAProfilEntries);

// IDs 833 and 834.
constexpr MenuEntry kTabSInputEntries[] = {entry(item_id::Tab_s_trans1)};
constexpr MenuData item_data::Tab_s_input = page(text::kInput, kTabSInputEntries);

constexpr MenuEntry kTabMInputEntries[] = {entry(item_id::Tab_m_trans1)};
constexpr MenuData item_data::Tab_m_input = page(text::kInput, kTabMInputEntries);

// IDs 835 and 836.
constexpr MenuEntry kTabSOutputEntries[] = {entry(item_id::Tab_s_func1)};
constexpr MenuData item_data::Tab_s_output = page(text::kOutput, kTabSOutputEntries);

constexpr MenuEntry kTabMOutputEntries[] = {entry(item_id::Tab_m_func1)};
constexpr MenuData item_data::Tab_m_output = page(text::kOutput, kTabMOutputEntries);

// ID 837.
constexpr MenuEntry kTabSOpcondsEntries[] = {entry(item_id::Tab_s_trans1_opconds_proc)};
// The compiler joins the two literals with nothing in between, so the two spaces ahead of |es|
// have to stand at the end of the first. The one sub-page listed has no entries, so this branch
// ends there.
constexpr MenuData item_data::Tab_s_opconds =
    page("Operating Conditions  |de|Einsatzbedingungen  |fr|Conditions de service  |it|Condizioni di esercizio  "
         "|es|Condiciones de servicio",
         kTabSOpcondsEntries);

// IDs 838 (listed by no menu) and 839.
constexpr MenuEntry kTabSConstEntries[] = {
    entry(item_id::Tab_s_trans1_const_design),
    entry(item_id::Tab_s_trans1_const_proc),
};
// Leads to the writable construction entries, while Tab_m_const below opens their read-only twins.
constexpr MenuData item_data::Tab_s_const = page(text::kMechanicalConstruction, kTabSConstEntries);

constexpr MenuEntry kTabMConstEntries[] = {
    entry(item_id::Tab_m_trans1_const_design),
    entry(item_id::Tab_m_trans1_const_proc),
};
constexpr MenuData item_data::Tab_m_const = page(text::kMechanicalConstruction, kTabMConstEntries);

// IDs 840 and 841.
constexpr MenuEntry kTabSInterfaceEntries[] = {entry(item_id::Tab_s_interface_set)};
constexpr MenuData item_data::Tab_s_interface = page(text::kHumanInterface, kTabSInterfaceEntries);

constexpr MenuEntry kTabSInterfaceSetEntries[] = {
    readOnlyEntry(item_id::trans1_cal_point_lo),
    readOnlyEntry(item_id::trans1_cal_point_hi),
    entry(item_id::trans1_cal_min_span),
};
// Because both profiles open Tab_s_interface, the minimum span has a plain entry in the
// maintenance profile too, although many of the variables on its other pages are marked read-only.
constexpr MenuData item_data::Tab_s_interface_set = page(text::kSensorCalibration, kTabSInterfaceSetEntries);

// IDs 842 and 843: the one run both pages show.
constexpr MenuEntry kTableCertificatesEntries[] = {readOnlyEntry(item_id::phys_device_certification)};
constexpr MenuData item_data::Tab_s_certificates = page(text::kCertificates, kTableCertificatesEntries);

constexpr MenuData item_data::Tab_m_certificates = page(text::kCertificates, kTableCertificatesEntries);
