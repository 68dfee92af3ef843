// The DTM's observe menu (role 6) with its three display pages, its write-
// locking menu (role 10004) and its reset menu (role 10003). All online; the
// observe menu and two of its pages set their access first, the others after
// their last entry.
#include "menus/shared.h"
#include "transfer/profil_par.h"
#include "items/physical_block/texts.h"

using namespace items;
using namespace dtm_menus;

// ---------------------------------------------------------------- observe

// ID 1047: output, measured value, totalizer.
constexpr MenuEntry kObserveEntries[] = {
    entry(item_id::Page_display_output),
    entry(item_id::Page_display_meas_value),
    entry(item_id::Page_display_totalizer_online),
};
// English and German only; the German part begins with a blank.
constexpr MenuData item_data::DTM_Observe = pageAccessFirst(DDAccessOnline, menu_text::kObserve, kObserveEntries);

// ID 1046.
constexpr MenuEntry kDisplayOutputEntries[] = {
    entry(item_id::func1_AI_out_value),
    entry(item_id::func1_AI_out_status_quality),
    entry(item_id::func1_AI_out_status_limit),
};
constexpr MenuData item_data::Page_display_output = pageAccessFirst(DDAccessOnline, text::kOutput, kDisplayOutputEntries);

// ID 1045: measured value, sensor pressure, sensor temperature and display
// value under their matrix positions, then the error code.
constexpr MenuEntry kDisplayMeasValueEntries[] = {
    matrixMember(profil_par_member::std_V0H0),
    matrixMember(profil_par_member::std_V7H8),
    matrixMember(profil_par_member::std_V2H6),
    matrixMember(profil_par_member::std_V6H6),
    entry(item_id::phys_matrix_error_code),
};
constexpr MenuData item_data::Page_display_meas_value = pageAccessFirst(
    DDAccessOnline,
    "Measured Value  |de|Meßwert  |fr|Valeur de mesure  |it|Valore di misura  |es|Valor medido",
    kDisplayMeasValueEntries);

// ID 1044.
constexpr MenuEntry kDisplayTotalizerOnlineEntries[] = {
    entry(item_id::trans1_totalizer_value),
    entry(item_id::trans1_totalizer_value_status_quality),
    entry(item_id::trans1_totalizer_value_status_limit),
};
constexpr MenuData item_data::Page_display_totalizer_online =
    pageAccessLast(DDAccessOnline, "Totalizer  |de|Zählwerk  |fr|Compteur  |it|Contatore  |es|Contador",
                   kDisplayTotalizerOnlineEntries);

// ---------------------------------------------------------------- write locking, reset

// ID 1037: the write locking under its matrix position, then the hardware
// write protection. Each language part of the help holds one run of three
// blanks; the help ends in a blank.
constexpr MenuEntry kLockUnlockEntries[] = {
    matrixMember(profil_par_member::std_V9H9),
    entry(item_id::phys_hw_write_protection),
};
constexpr MenuData item_data::DTM_LockUnlock = pageAccessLast(
    DDAccessOnline,
    physical_block_text::kWriteLockingLabel,
    kLockUnlockEntries,
    physical_block_text::kWriteLockingHelp);

// ID 1038.
constexpr MenuEntry kResetEntries[] = {entry(item_id::phys_factory_reset)};
constexpr MenuData item_data::DTM_Reset = pageAccessLast(
    DDAccessOnline, menu_text::kMasterReset, kResetEntries, menu_text::kMasterResetHelp);
