// The device's own menu bar: the main menus, the device and view menus and
// the calibrating procedures.
#include "items/common/matrix_labels.h"
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

// IDs 782 and 783.
constexpr MenuEntry kMenuMainSpecialistEntries[] = {entry(item_id::Menu_S_Device), entry(item_id::Menu_S_View)};
// The specialist and maintenance bars share one title text, so rewording it changes both; they
// differ only in the device and view menus they list.
constexpr MenuData item_data::Menu_Main_Specialist = page(text::kMainMenu, kMenuMainSpecialistEntries);

constexpr MenuEntry kMenuMainMaintenanceEntries[] = {entry(item_id::Menu_M_Device), entry(item_id::Menu_M_View)};
constexpr MenuData item_data::Menu_Main_Maintenance = page(text::kMainMenu, kMenuMainMaintenanceEntries);

// ID 784.
constexpr MenuEntry kMenuSDeviceEntries[] = {
    entry(item_id::std_NodeAddress),
    entry(item_id::std_LoadinDevice),
    entry(item_id::std_LoadinPC),
    entry(item_id::OnlineDialog_simulation),
    entry(item_id::OnlineDialog_reset),
    entry(item_id::Tab_s_OV_v0),
    entry(item_id::OnlineDialog_sensor_trim_ov),
    entry(item_id::Menu_Procedures),
    entry(item_id::OnlineDialog_max_press_event),
    entry(item_id::OnlineDialog_sensor_trim_off),
    entry(item_id::OnlineDialog_linearization),
    entry(item_id::OnlineDialog_write_locking),
};
// Order matters to the user only through this array: the twelve entries mix load functions,
// dialogs and sub-menus, and Menu_Procedures nests the calibrating methods one level deeper.
constexpr MenuData item_data::Menu_S_Device = page(text::kDeviceMenu, kMenuSDeviceEntries);

// ID 785: the reference calibration only for a characterisation other
// than pressure.
constexpr MenuEntry kMenuProceduresEntries[] = {
    ifThen([](ItemCall& call) { return call.differs(item_id::trans1_lin_type, 0); }),
    entry(item_id::meth_calibrate_reference),
    endIf(),
    entry(item_id::meth_set_auto_meas_begin),
    entry(item_id::meth_set_auto_meas_end),
    entry(item_id::meth_set_auto_bias_press),
    entry(item_id::meth_set_unit_to_bus),
};
// The condition encloses the reference calibration alone, so its endIf must stay directly after
// that entry. With trans1_lin_type 0 the menu offers the four set methods; with type 1, the
// user-defined characteristic, it offers five entries.
constexpr MenuData item_data::Menu_Procedures = page("Calibrating Procedures  |de|Abgleichprozeduren", kMenuProceduresEntries);

// IDs 786 and 787.
constexpr MenuEntry kMaxPressEventEntries[] = {entry(item_id::trans1_max_press_event)};
// The title is the label of matrix position V2H5, so a change to that label also renames this
// dialog.
constexpr MenuData item_data::OnlineDialog_max_press_event = page(matrix_position_label::std_V2H5, kMaxPressEventEntries);

constexpr MenuEntry kSensorTrimOffEntries[] = {entry(item_id::trans1_sensor_trim_off)};
constexpr MenuData item_data::OnlineDialog_sensor_trim_off = page(matrix_position_label::std_V9H5, kSensorTrimOffEntries);

// ID 788.
constexpr MenuEntry kMenuMDeviceEntries[] = {entry(item_id::std_LoadinDevice), entry(item_id::std_LoadinPC)};
// Both entries also stand in the specialist's device menu, under the same title; maintenance gets
// none of its other ten.
constexpr MenuData item_data::Menu_M_Device = page(text::kDeviceMenu, kMenuMDeviceEntries);

// IDs 792 and 793: the maintenance view shows the Analog Input block's own
// alarm window.
constexpr Run<7> viewEntries(DDLong alarmWindow)
{
    // The run length is fixed at seven, so adding an entry means changing the size here, in the
    // return type and in both runs below.
    return Run<7>{
        entry(item_id::OnlineWindow_display),        entry(alarmWindow),
        entry(item_id::OnlineWindow_diagnosis),      entry(item_id::OnlineWindow_indicators),
        entry(item_id::std_Funktionsleiste),         entry(item_id::std_Statuszeile),
        entry(item_id::std_Update),
    };
}
// Both views come from one function, which keeps their order identical; only the second entry, the
// alarm window, depends on the argument.
constexpr Run<7> kMenuSViewEntries = viewEntries(item_id::OnlineWindow_S_alarm_func1_AI);
constexpr Run<7> kMenuMViewEntries = viewEntries(item_id::OnlineWindow_S_alarm_func1);
constexpr MenuData item_data::Menu_S_View = page(text::kView, kMenuSViewEntries);
constexpr MenuData item_data::Menu_M_View = page(text::kView, kMenuMViewEntries);
