// The four root menus and the PA-profile tab trees below the DTM roots.
#include "menus_fixture.h"

namespace menus_tests {
namespace {

// The four labels have no language tags, so they are compared whole, without english(). The
// entries are the roots of further trees, and only their names and order are checked here; what
// those menus contain is tested by running them by their own IDs.
TEST_F(MenusTest, RootMenusListTheirTreesInOrder)
{
    const struct {
        DDLong id;
        std::string label;
        Lines entries;
    } rows[] = {
        {item_id::Online_Root_RB, "PDM-Startmenue, Online", {"Menu_Main_Specialist", "Menu_Main_Maintenance"}},
        {item_id::Offline_Root_RB, "PDM-Startmenue, Offline", {"Table_Main_Specialist", "Table_Main_Maintenance"}},
        {item_id::DTM_offline_root_menu,
         "Offline",
         {"Tab_s_OV_Std_Matrix_offline", "Tab_s_PA_Profil_offline", "_TVQGSD_channel_module_setup"}},
        {item_id::DTM_online_root_menu, "Online", {"Tab_s_OV_Std_Matrix_online", "Tab_s_PA_Profil_online"}},
    };
    // Access isn't part of this loop because it doesn't follow from the label: Online_Root_RB and
    // DTM_online_root_menu are both online by name but carry different access.
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        const MenuRun result = run(row.id);
        EXPECT_EQ(text(result.menu->getLabel()), row.label);
        EXPECT_EQ(entriesOf(*result.menu), row.entries);
    }
    // The online start of the device description carries offline access.
    EXPECT_EQ(run(item_id::Online_Root_RB).menu->getAccess(), DDAccessOffline);
}

// Shows the second place at which a menu may set its access: here it comes at index 2, after the
// two label calls and before the list exists. That is the position accessPlace() reports as "after
// label", in contrast to DTM_Reset, which sets it behind its entries.
TEST_F(MenusTest, DtmOfflineRootMakesItsCallsInOrder)
{
    // The empty list is attached first, then each item is constructed right before it is added, so
    // the log alternates between the two calls. Three entries give 6 lines, which with the five
    // before them and the closing available mark make 12.
    const Lines expected = {
        "CDDMenu::putLabel(\"\")",
        "CDDMenu::putLabel(\"Offline\")",
        "CDDMenu::putAccess(1)",
        "CDDMenuItemList::CDDMenuItemList()",
        "CDDMenu::setMenuItems([])",
        "CDDMenuItem::CDDMenuItem(Tab_s_OV_Std_Matrix_offline)",
        "CDDMenuItemList::Add(Tab_s_OV_Std_Matrix_offline, -1, -1)",
        "CDDMenuItem::CDDMenuItem(Tab_s_PA_Profil_offline)",
        "CDDMenuItemList::Add(Tab_s_PA_Profil_offline, -1, -1)",
        "CDDMenuItem::CDDMenuItem(_TVQGSD_channel_module_setup)",
        "CDDMenuItemList::Add(_TVQGSD_channel_module_setup, -1, -1)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(run(item_id::DTM_offline_root_menu).calls, expected);
}

// Runs the offline tree page by page. The expectations reach further than this test, because the
// online pages are compared with what these offline pages produce; an error let through here would
// be accepted there too.
TEST_F(MenusTest, OfflineTabTreeListsItsPagesAndVariablesInOrder)
{
    // A page's entries may be variables, sub-pages or a mix, as on Tab_s_trans1_offline. Sub-pages
    // appear only by name, since running a menu doesn't expand the ones it lists; each has a row
    // of its own.
    const struct {
        DDLong id;
        std::string label;  // English part
        Lines entries;
    } rows[] = {
        {item_id::Tab_s_PA_Profil_offline,
         "Pressure Meter",
         {"Tab_s_ident_offline", "Tab_s_input_offline", "Tab_s_output_offline", "Tab_s_interface_offline",
          "Tab_s_certificates_offline"}},
        {item_id::Tab_s_ident_offline, "Identification", {"Tab_s_ident_opunit_offline", "Tab_s_ident_device_offline"}},
        {item_id::Tab_s_ident_opunit_offline, "Operation Unit", {"phys_tag_desc", "phys_descriptor", "phys_message"}},
        {item_id::Tab_s_ident_device_offline,
         "Device",
         {"phys_device_man_id", "phys_device_id", "phys_device_ser_num", "phys_software_rev", "phys_hardware_rev",
          "phys_blk_profile_rev", "phys_st_rev", "phys_ident_number", "phys_install_date", "trans1_sensor_type",
          "trans1_sensor_ser_num"}},
        {item_id::Tab_s_input_offline, "Input", {"Tab_s_trans1_offline"}},
        {item_id::Tab_s_trans1_offline,
         "Transducer Block 1",
         {"trans1_st_rev", "trans1_primary_value_type", "Tab_s_trans1_input_meassurelimit_offline",
          "Tab_s_trans1_input_meassurerange_offline", "Tab_s_trans1_input_workrange_offline",
          "Tab_s_input_table_offline", "Tab_s_trans1_temperature_offline"}},
        {item_id::Tab_s_trans1_input_meassurelimit_offline,
         "Measuring Limits",
         {"trans1_sensor_unit", "trans1_sensor_low_limit", "trans1_sensor_high_limit"}},
        {item_id::Tab_s_trans1_input_meassurerange_offline,
         "Measuring Range",
         {"trans1_secondary_value_1_unit", "trans1_scale_in_lower_value", "trans1_scale_in_upper_value"}},
        {item_id::Tab_s_trans1_input_workrange_offline,
         "Working Range",
         {"trans1_primary_value_unit", "trans1_scale_out_lower_value", "trans1_scale_out_upper_value"}},
        {item_id::Tab_s_input_table_offline,
         "Characterization",
         {"trans1_lin_type", "trans1_flow_lin_sqrt_point", "trans1_low_flow_cut_off"}},
        {item_id::Tab_s_trans1_temperature_offline, "Sensor Temperature", {"trans1_temperature_unit"}},
        {item_id::Tab_s_output_offline, "Output", {"Tab_s_func1_offline"}},
        {item_id::Tab_s_func1_offline,
         "Function Block 1 - Analog Input",
         {"func1_AI_st_rev", "func1_AI_out_unit", "func1_AI_out_unit_text", "func1_AI_pv_ftime",
          "Tab_s_func1_batch_offline", "Tab_s_func1_pv_range_offline", "Tab_s_func1_outscale_offline",
          "Tab_s_func1_limits_offline", "Tab_s_func1_FSafe_offline", "Tab_s_func1_interface_offline"}},
        {item_id::Tab_s_func1_batch_offline,
         "Batch Information",
         {"func1_AI_batch_id", "func1_AI_batch_unit", "func1_AI_batch_operation", "func1_AI_batch_phase"}},
        {item_id::Tab_s_func1_pv_range_offline,
         "Process Value Scale",
         {"func1_AI_pv_lower_range_value", "func1_AI_pv_upper_range_value"}},
        {item_id::Tab_s_func1_outscale_offline,
         "Output scale",
         {"func1_AI_out_lower_range_value", "func1_AI_out_upper_range_value"}},
        {item_id::Tab_s_func1_limits_offline,
         "Output Limits",
         {"func1_AI_lo_lo_lim", "func1_AI_lo_lim", "func1_AI_hi_lim", "func1_AI_hi_hi_lim", "func1_AI_alarm_hys"}},
        {item_id::Tab_s_func1_FSafe_offline, "Fail Safe Mode", {"func1_AI_FSafeType", "func1_AI_FSafeValue"}},
        {item_id::Tab_s_func1_interface_offline, "Human Interface", {"func1_AI_out_decimal_point"}},
        {item_id::Tab_s_interface_offline, "Human Interface", {"Tab_s_interface_set_offline"}},
        {item_id::Tab_s_interface_set_offline,
         "Sensor Calibration",
         {"trans1_cal_point_lo (ro)", "trans1_cal_point_hi (ro)", "trans1_cal_min_span"}},
        {item_id::Tab_s_certificates_offline,
         "Certificates and Approvals",
         {"phys_device_certification (ro)"}},
    };
    // Guards against a row dropped by mistake, which the loop alone couldn't notice.
    ASSERT_EQ(std::size(rows), 22u);
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        const MenuRun result = run(row.id);
        EXPECT_EQ(english(text(result.menu->getLabel())), row.label);
        EXPECT_EQ(entriesOf(*result.menu), row.entries);
        EXPECT_EQ(result.menu->getAccess(), DDAccessOffline);
        // None of these pages shows a collection member, so their entries have to come about
        // without asking the host for anything.
        EXPECT_TRUE(hostCalls(result.calls).empty());
    }
}

// Each online page has its offline twin's ID plus 32, its label and its
// entries with the online sub-pages; only the characterisation page orders
// its entries differently.
TEST_F(MenusTest, OnlineTabTreeIsTheOfflineTreeWithOnlinePagesAndAccess)
{
    // Turns an offline name or entry line into its online counterpart: the 8 characters of
    // "_offline" give way to "_online", so "Tab_s_ident_offline" becomes "Tab_s_ident_online". A
    // line without the suffix, such as "trans1_lin_type", comes back unchanged. The parameter is a
    // copy, so the caller's string stays as it was, and the result is returned by value.
    const auto online = [](std::string line) {
        const std::size_t at = line.find("_offline");
        return at == std::string::npos ? line : line.replace(at, 8, "_online");
    };
    // Walking the IDs relies on the offline pages being numbered without a gap from the first to
    // the last, and on the online pages keeping the same order.
    for (DDLong offlineId = item_id::Tab_s_PA_Profil_offline; offlineId <= item_id::Tab_s_certificates_offline;
         ++offlineId) {
        const DDLong onlineId = offlineId + 32;
        SCOPED_TRACE(nameOf(onlineId));
        // Confirms by name that the two IDs form a pair before their contents are compared. If an
        // item were inserted into one range only, the offset would point at a different page, and
        // the test stops here instead of reporting confusing differences in the entries.
        ASSERT_EQ(nameOf(onlineId), online(nameOf(offlineId)));
        const MenuRun offlinePage = run(offlineId);
        const MenuRun onlinePage = run(onlineId);
        // Here the whole label counts, with its other languages, so a text checked for one twin
        // holds for both.
        EXPECT_EQ(text(onlinePage.menu->getLabel()), text(offlinePage.menu->getLabel()));
        EXPECT_EQ(onlinePage.menu->getAccess(), DDAccessOnline);

        // The expectation is taken from the offline page just run, not from a table. Marks such as
        // " (ro)" pass through the renaming untouched, so the online page must have the same
        // entries read-only as its twin.
        Lines expected = entriesOf(*offlinePage.menu);
        for (std::string& line : expected) line = online(line);
        // The last two variables change places: offline has the square root point before the low
        // flow cut-off, online has it after. The entries themselves are the same, so the exception
        // replaces only the expected order.
        if (offlineId == item_id::Tab_s_input_table_offline)
            expected = {"trans1_lin_type", "trans1_low_flow_cut_off", "trans1_flow_lin_sqrt_point"};
        EXPECT_EQ(entriesOf(*onlinePage.menu), expected);
    }
}

// A sample from both trees is enough, because the test above holds each online label equal to its
// offline twin's. These rows are full texts, where the table test sees only the English part.
TEST_F(MenusTest, TabLabelsKeepTheirTextsByteForByte)
{
    // Two different pages carry this text, one below the function block and one at the top level
    // of the tabs, so both rows use the same string.
    const std::string humanInterface =
        "Human Interface  |de|Anzeige- und Bedienoberfläche  |fr|Interface de contrôle-commande  "
        "|it|Superficie di controllo e di comando  |es|Interface de manejo y visualización";
    // The blanks before a tag count as well: the Italian part of the sensor temperature label ends
    // in three, not the usual two. Tab_s_trans1_online has neither a German nor a Spanish part.
    const struct {
        DDLong id;
        std::string label;
    } rows[] = {
        {item_id::Tab_s_PA_Profil_offline,
         "Pressure Meter  |de|Druckmeßeinrichtung  |fr|Dispositif de mesure de la pression  "
         "|it|Misuratore di pressione  |es|Transductor de presión"},
        {item_id::Tab_s_trans1_online, "Transducer Block 1  |fr|Bloc transmetteur 1  |it|Blocco trasduttore 1"},
        {item_id::Tab_s_trans1_temperature_offline,
         "Sensor Temperature  |de|Sensortemperatur  |fr|Température du capteur  |it|Temperatura trasduttore   "
         "|es|Temperatura del sensor"},
        {item_id::Tab_s_func1_offline,
         "Function Block 1 - Analog Input  |fr|Bloc fonctionnel 1 - Entrée analogique  "
         "|it|Blocco funzionale 1 - Ingresso analogico  |es|Bloque de función 1 - Entrada analógica"},
        {item_id::Tab_s_func1_pv_range_online,
         "Process Value Scale  |de|Meßwertskalierung  |fr|Fenêtre de mesure  |it|Scala di valori di misura  "
         "|es|Escala v. medidos"},
        {item_id::Tab_s_func1_interface_offline, humanInterface},
        {item_id::Tab_s_interface_online, humanInterface},
        {item_id::Tab_s_interface_set_offline,
         "Sensor Calibration  |de|Sensorabgleich  |fr|Calibrage capteur  |it|Taratura sensore  "
         "|es|Calibración del sensor"},
    };
    for (const auto& row : rows) EXPECT_EQ(text(run(row.id).menu->getLabel()), row.label) << nameOf(row.id);
}

}  // namespace
}  // namespace menus_tests
