// The menus of the Physical Block: the GSD slot set-up, the observe view,
// the diagnosis and reset pages, the identification tabs of the specialist's
// and the maintenance table (the maintenance pages mark some entries
// read-only), and the maker-specific parameters.
#include <algorithm>
#include <array>
#include <iterator>

#include "items/common/item_data.h"
#include "items/common/menu_texts.h"
#include "items/common/pa_tables.h"
#include "transfer/profil_par.h"

using namespace items;

// ID 38: the four cyclic-module slots; the access follows the label.
constexpr MenuEntry kChannelModuleSetupEntries[] = {
    entry(item_id::_TVQGSD_ChannelSetup01),
    entry(item_id::_TVQGSD_ChannelSetup02),
    entry(item_id::_TVQGSD_ChannelSetup03),
    entry(item_id::_TVQGSD_ChannelSetup04),
};
constexpr MenuData item_data::_TVQGSD_channel_module_setup {
    .access = DDAccessOffline,
    .accessPlace = AccessPlace::AfterLabel,
    .label = "Channel Module Setup",
    .entries = kChannelModuleSetupEntries,
};

// ID 39: measured value, sensor pressure and sensor temperature under their
// matrix positions, then the output value.
constexpr MenuEntry kObserveEntries[] = {
    member(item_id::profil_par, profil_par_member::std_V0H0),
    member(item_id::profil_par, profil_par_member::std_V7H8),
    member(item_id::profil_par, profil_par_member::std_V2H6),
    entry(item_id::func1_AI_out_value),
};
constexpr MenuData item_data::__menu_Observe {
    .access = DDAccessOnline,
    .label = menu_text::kObserve,
    .entries = kObserveEntries,
};

// ID 40.
constexpr MenuEntry kDiagnosisPhysBlockEntries[] = {
    entry(item_id::phys_blk_object),
    entry(item_id::phys_blk_parent_class),
    entry(item_id::phys_blk_class),
    entry(item_id::phys_blk_dd_reference),
    entry(item_id::phys_blk_dd_rev),
    entry(item_id::phys_blk_profile),
    entry(item_id::phys_blk_profile_rev),
    entry(item_id::phys_st_rev),
    entry(item_id::phys_actual_mode),
};
constexpr MenuData item_data::Page_diagnosis_phys_block {
    .access = DDAccessOffline,
    .label = pa_text::kPhysicalBlockName,
    .entries = kDiagnosisPhysBlockEntries,
};

// ID 41: the diagnosis value and the four resets.
constexpr MenuEntry kResetEntries[] = {
    entry(item_id::phys_diagnosis),
    entry(item_id::method_phys_factory_reset_params),
    entry(item_id::method_phys_factory_reset_warm),
    entry(item_id::method_phys_factory_reset_address),
    entry(item_id::method_phys_factory_reset_device_specific),
};
constexpr MenuData item_data::Page_reset {
    .access = DDAccessOffline,
    .label = menu_text::kMasterReset,
    .help = menu_text::kMasterResetHelp,
    .entries = kResetEntries,
};

// The identification tabs: the specialist's pages and their maintenance
// twins share their labels.
using menu_text::kDevice;
using menu_text::kIdentification;
using menu_text::kOperationUnit;

// ID 46.
constexpr MenuEntry kIdentEntries[] = {
    entry(item_id::Tab_s_ident_opunit),
    entry(item_id::Tab_s_ident_device),
};
constexpr MenuData item_data::Tab_s_ident {
    .access = DDAccessOffline,
    .label = kIdentification,
    .entries = kIdentEntries,
};

// ID 47.
constexpr MenuEntry kIdentOpunitEntries[] = {
    entry(item_id::phys_tag_desc),
    entry(item_id::phys_descriptor),
    entry(item_id::phys_message),
};
constexpr MenuData item_data::Tab_s_ident_opunit {
    .access = DDAccessOffline,
    .label = kOperationUnit,
    .entries = kIdentOpunitEntries,
};

// ID 48.
constexpr MenuEntry kMaintenanceIdentEntries[] = {
    entry(item_id::Tab_m_ident_opunit),
    entry(item_id::Tab_m_ident_device),
};
constexpr MenuData item_data::Tab_m_ident {
    .access = DDAccessOffline,
    .label = kIdentification,
    .entries = kMaintenanceIdentEntries,
};

// ID 49: the tag is read-only here.
constexpr MenuEntry kMaintenanceIdentOpunitEntries[] = {
    readOnlyEntry(item_id::phys_tag_desc),
    entry(item_id::phys_descriptor),
    entry(item_id::phys_message),
};
constexpr MenuData item_data::Tab_m_ident_opunit {
    .access = DDAccessOffline,
    .label = kOperationUnit,
    .entries = kMaintenanceIdentOpunitEntries,
};

// ID 60.
constexpr MenuEntry kIdentDeviceEntries[] = {
    entry(item_id::phys_device_man_id),
    entry(item_id::phys_device_id),
    entry(item_id::phys_device_ser_num),
    entry(item_id::phys_software_rev),
    entry(item_id::phys_hardware_rev),
    entry(item_id::phys_blk_profile_rev),
    entry(item_id::phys_st_rev),
    entry(item_id::phys_ident_number),
    entry(item_id::phys_install_date),
    entry(item_id::trans1_sensor_type),
    entry(item_id::trans1_sensor_ser_num),
};
constexpr MenuData item_data::Tab_s_ident_device {
    .access = DDAccessOffline,
    .label = kDevice,
    .entries = kIdentDeviceEntries,
};

// ID 61: the entries of ID 60 without the two sensor entries; ident number
// and installation date read-only.
constexpr std::array<MenuEntry, std::size(kIdentDeviceEntries) - 2> maintenanceIdentDeviceEntries()
{
    std::array<MenuEntry, std::size(kIdentDeviceEntries) - 2> twin{};
    std::copy_n(std::begin(kIdentDeviceEntries), twin.size(), twin.begin());
    twin[7].readOnly = true;  // ident number
    twin[8].readOnly = true;  // installation date
    return twin;
}
constexpr auto kMaintenanceIdentDeviceEntries = maintenanceIdentDeviceEntries();
static_assert(kMaintenanceIdentDeviceEntries[7].item == item_id::phys_ident_number &&
              kMaintenanceIdentDeviceEntries[8].item == item_id::phys_install_date);
constexpr MenuData item_data::Tab_m_ident_device {
    .access = DDAccessOffline,
    .label = kDevice,
    .entries = kMaintenanceIdentDeviceEntries,
};

// ID 154: the maker's parameters of the block, two matrix positions among them.
constexpr MenuEntry kMakerParameterEntries[] = {
    entry(item_id::phys_matrix_error_code),
    entry(item_id::phys_matrix_last_error_code),
    entry(item_id::phys_matrix_device_software_nr),
    entry(item_id::std_V6H1),
    entry(item_id::phys_pa_select_second_cyc_val),
    entry(item_id::phys_pa_select_v0h0),
    entry(item_id::std_V6H6),
    entry(item_id::phys_pa_profile_rev),
    entry(item_id::phys_bus_address),
};
constexpr MenuData item_data::Tab_spec_parameter {
    .access = DDAccessOffline,
    .label = "Manufacturer Specific Parameter  |de|Herstellerspezifische Parameter",
    .entries = kMakerParameterEntries,
};
