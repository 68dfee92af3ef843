// The display pages that follow a selection, the member entries of the
// service dialogs, and the two dialogs with a help.
#include "device_menus_fixture.h"

namespace device_menus_tests {
namespace {

// Runs the page once per selection: with phys_pa_select_v0h0 at 0 the second entry is
// Group_display_primary, with 1 it is Group_display_pa_input. The other three entries must stay
// the same and in place, because the whole list is compared.
TEST_F(FirstMenusTest, MeasurePageShowsThePrimaryOrTheDisplayValueGroup)
{
    const struct {
        int select;
        const char* group;
    } cases[] = {{0, "Group_display_primary"}, {1, "Group_display_pa_input"}};
    for (const auto& c : cases) {
        setValue(item_id::phys_pa_select_v0h0, CDDCommonVariant(c.select));
        // The counter keeps adding up over runs, so only the difference gives the cost of this
        // one. The snapshot comes after setValue and just before the run.
        const int readsBefore = host.totalValueReads;
        EXPECT_EQ(entries(item_id::Page_display_measure),
                  (Lines{"BarVal_pv_display", c.group, "Val_sensor_display", "Group_display_temperatur"}))
            << c.select;
        EXPECT_EQ(host.totalValueReads - readsBefore, 1);
    }
}

// Type 0 takes the bounds from the range members, which bring their V0H1 and V0H2 descriptions.
// Type 240 takes trans1_displ_lin_beg and trans1_displ_lin_end, which show no description in
// brackets. The measured value comes first and the bounds are read-only in both cases.
TEST_F(FirstMenusTest, BarGraphBoundsAreTheRangeForPressureAndTheDisplayRangeOtherwise)
{
    const std::string primary = "trans1_primary_value [V0H0   Measured Value  |de|V0H0   Meßwert]";
    setValue(item_id::trans1_lin_type, CDDCommonVariant(0));
    EXPECT_EQ(entries(item_id::BarVal_pv_display),
              (Lines{primary, "trans1_scale_in_lower_value (ro) [V0H1   Lower Range Value  |de|V0H1   Meßanfang]",
                     "trans1_scale_in_upper_value (ro) [V0H2   Upper Range Value  |de|V0H2   Meßende]"}));
    setValue(item_id::trans1_lin_type, CDDCommonVariant(240));
    const int readsBefore = host.totalValueReads;
    EXPECT_EQ(entries(item_id::BarVal_pv_display),
              (Lines{primary, "trans1_displ_lin_beg (ro)", "trans1_displ_lin_end (ro)"}));
    // Both bounds depend on the type, yet one read has to settle them together.
    EXPECT_EQ(host.totalValueReads - readsBefore, 1);
}

// The condition of each display element is read before any entry is built.
TEST_F(FirstMenusTest, DisplayElementsReadTheirConditionFirst)
{
    const struct {
        DDLong menu, variable;
    } menus[] = {{item_id::Page_display_measure, item_id::phys_pa_select_v0h0},
                 {item_id::BarVal_pv_display, item_id::trans1_lin_type}};
    for (const auto& m : menus)
        for (int value : {0, 1}) {
            SCOPED_TRACE(nameOf(m.menu) + " with " + std::to_string(value));
            setValue(m.variable, CDDCommonVariant(value));
            const Lines calls = run(m.menu).calls;
            // The log line for attaching the still empty list is the anchor: the read of the
            // condition has to be the very next call after it.
            const auto list = std::find(calls.begin(), calls.end(), "CDDMenu::setMenuItems([])");
            // Must stop the test here, since the next line steps on from this iterator and may not
            // do so from end().
            ASSERT_NE(list, calls.end());
            EXPECT_EQ(*std::next(list), "host.getVariableValue(" + nameOf(m.variable) + ")");
            // rfind with start 0 can only match at the beginning, so this is a prefix test that
            // accepts a read of whichever variable.
            const auto isRead = [](const std::string& line) { return line.rfind("host.getVariableValue", 0) == 0; };
            // Together with the check above, a count of one means that the read right after the
            // list is attached is the only one in the run.
            EXPECT_EQ(std::count_if(calls.begin(), calls.end(), isRead), 1);
        }
}

TEST_F(FirstMenusTest, DialogsShowMatrixMembersWithTheirPositions)
{
    const struct {
        DDLong id;
        Lines entries;
    } rows[] = {
        {item_id::Page_pressure_pointer_OV, {"trans1_min_sensor_value (ro)", "trans1_max_sensor_value (ro)",
                                             "reset_pressure_pointer"}},
        {item_id::Page_linearization_view, {"Group_linearization_status", "trans1_lin_tab_edit_mode (ro)",
                                            "trans1_tab_entry", "trans1_lin_table_x (ro)", "trans1_lin_table_y (ro)"}},
        {item_id::Page_linearization_input, {"Group_linearization_status", "trans1_lin_tab_edit_mode",
                                             "trans1_tab_entry", "trans1_lin_table_x", "trans1_lin_table_y"}},
        {item_id::Page_cal_point_hi_ov,
         {"trans1_cal_point_hi", "trans1_cal_min_span", "trans1_sensor_value", "Group_cal_trimmed_ov"}},
        {item_id::OnlineDialog_write_locking, {"phys_write_locking", "phys_hw_write_protection"}},
        {item_id::Menu_S_View,
         {"OnlineWindow_display", "OnlineWindow_S_alarm_func1_AI", "OnlineWindow_diagnosis",
          "OnlineWindow_indicators", "std_Funktionsleiste", "std_Statuszeile", "std_Update"}},
    };
    for (const auto& row : rows) {
        Lines names;
        // Cuts the description and keeps the mark, which stands before it:
        // "trans1_min_sensor_value (ro) [V2H3 ..." becomes "trans1_min_sensor_value (ro)". Without
        // a " [" find returns npos and substr keeps the whole line.
        for (const std::string& line : entries(row.id)) names.push_back(line.substr(0, line.find(" [")));
        EXPECT_EQ(names, row.entries) << nameOf(row.id);
    }
    // A member carries the member's own description.
    const Lines pointer = entries(item_id::Page_pressure_pointer_OV);
    // The loop above dropped the descriptions, so the position is looked up in a second, uncut
    // run.
    EXPECT_NE(pointer[0].find("[V2H3"), std::string::npos) << pointer[0];
}

TEST_F(FirstMenusTest, ResetAndWriteLockingSetTheirHelpAfterAnEmptyOneBeforeTheEntries)
{
    for (DDLong id : {item_id::OnlineDialog_reset, item_id::OnlineDialog_write_locking}) {
        const MenuRun result = run(id);
        Lines helps;
        // The size of the log stands for "not found": std::min then keeps the first help and the
        // first list construction. lastLabel works the other way and ends at the latest label
        // call.
        std::size_t firstHelp = result.calls.size(), lastLabel = 0, list = result.calls.size();
        for (std::size_t i = 0; i < result.calls.size(); ++i) {
            const std::string& line = result.calls[i];
            if (line.rfind("CDDMenu::putHelp(", 0) == 0) {
                helps.push_back(line);
                firstHelp = std::min(firstHelp, i);
            }
            if (line.rfind("CDDMenu::putLabel(", 0) == 0) lastLabel = i;
            if (line.rfind("CDDMenuItemList::CDDMenuItemList(", 0) == 0) list = std::min(list, i);
        }
        // helps[0] is used next, so a wrong count has to end the test first.
        ASSERT_EQ(helps.size(), 2u) << nameOf(id);
        EXPECT_EQ(helps[0], "CDDMenu::putHelp(\"\")");
        EXPECT_GT(firstHelp, lastLabel);
        // Rules out the "not found" value; otherwise a menu without a list would pass the order
        // check that follows.
        ASSERT_LT(list, result.calls.size());
        EXPECT_LT(firstHelp, list);
    }
    EXPECT_EQ(text(run(item_id::OnlineDialog_write_locking).menu->getHelp()),
              "Storage location for a password used by the host software to check   if the device parameters are "
              "accessible.  |de|Speicherstelle für ein Paßwort zur Verwendung für den Host, dient   zur Überprüfung "
              "der Zugriffsrechte.  |fr|Emplacement de mémoire pour le mot de passe utilisé par le logiciel   hôte "
              "pour vérifier les droits d'accès.  |it|Luogo di memoria per una parola d'ordine per l'uso in un host, "
              "serve   per il controllo dei diritti di accesso.  |es|Posición de memoria para una contraseña "
              "destinada al host; sirve   para verificar los derechos de acceso. ");
}

}  // namespace
}  // namespace device_menus_tests
