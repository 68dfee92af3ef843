// The four root menus: the device description's own online and offline
// starting menus, and the DTM's offline and online roots that the identity
// object names to the host. None is listed by another menu.
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

// ID 905: offline access although it is the online start.
constexpr MenuEntry kOnlineRootRBEntries[] = {
    entry(item_id::Menu_Main_Specialist),
    entry(item_id::Menu_Main_Maintenance),
};
constexpr MenuData item_data::Online_Root_RB =
    pageAccessFirst(DDAccessOffline, "PDM-Startmenue, Online", kOnlineRootRBEntries);

// ID 906.
constexpr MenuEntry kOfflineRootRBEntries[] = {
    entry(item_id::Table_Main_Specialist),
    entry(item_id::Table_Main_Maintenance),
};
constexpr MenuData item_data::Offline_Root_RB =
    pageAccessFirst(DDAccessOffline, "PDM-Startmenue, Offline", kOfflineRootRBEntries);

// ID 907 (role 4): the matrix, the profile tabs and the cyclic-module slots;
// the access follows the label.
constexpr MenuEntry kDtmOfflineRootEntries[] = {
    entry(item_id::Tab_s_OV_Std_Matrix_offline),
    entry(item_id::Tab_s_PA_Profil_offline),
    entry(item_id::_TVQGSD_channel_module_setup),
};
constexpr MenuData item_data::DTM_offline_root_menu {
    .access = DDAccessOffline,
    .accessPlace = AccessPlace::AfterLabel,
    .label = "Offline",
    .entries = kDtmOfflineRootEntries,
};

// ID 939 (role 2): no slot set-up online.
constexpr MenuEntry kDtmOnlineRootEntries[] = {
    entry(item_id::Tab_s_OV_Std_Matrix_online),
    entry(item_id::Tab_s_PA_Profil_online),
};
constexpr MenuData item_data::DTM_online_root_menu {
    .access = DDAccessOnline,
    .accessPlace = AccessPlace::AfterLabel,
    .label = "Online",
    .entries = kDtmOnlineRootEntries,
};
