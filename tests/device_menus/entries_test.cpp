// Entries in order with their read-only marks, labels byte for byte, and the
// conditional menus with the host reads they cost.
#include "device_menus_fixture.h"

namespace device_menus_tests {
namespace {

// Comparing whole vectors checks number, order and " (ro)" marks in one step. As entriesOf appends
// a description in brackets when there is one, these rows also require that no entry listed here
// carries a description. A menu whose entries have descriptions therefore needs its expectation
// written with the bracketed text.
TEST_F(FirstMenusTest, MenusListTheirEntriesInOrderWithTheirMarks)
{
    const struct {
        DDLong id;
        Lines entries;
    } rows[] = {
        {item_id::Menu_Main_Specialist, {"Menu_S_Device", "Menu_S_View"}},
        {item_id::Menu_Main_Maintenance, {"Menu_M_Device", "Menu_M_View"}},
        {item_id::Menu_S_Device,
         {"std_NodeAddress", "std_LoadinDevice", "std_LoadinPC", "OnlineDialog_simulation", "OnlineDialog_reset",
          "Tab_s_OV_v0", "OnlineDialog_sensor_trim_ov", "Menu_Procedures", "OnlineDialog_max_press_event",
          "OnlineDialog_sensor_trim_off", "OnlineDialog_linearization", "OnlineDialog_write_locking"}},
        {item_id::Menu_M_Device, {"std_LoadinDevice", "std_LoadinPC"}},
        {item_id::Menu_S_View,
         {"OnlineWindow_display", "OnlineWindow_S_alarm_func1_AI", "OnlineWindow_diagnosis",
          "OnlineWindow_indicators", "std_Funktionsleiste", "std_Statuszeile", "std_Update"}},
        {item_id::Menu_M_View,
         {"OnlineWindow_display", "OnlineWindow_S_alarm_func1", "OnlineWindow_diagnosis", "OnlineWindow_indicators",
          "std_Funktionsleiste", "std_Statuszeile", "std_Update"}},
        {item_id::Tab_s_PA_Profil,
         {"Tab_s_ident", "Tab_s_input", "Tab_s_output", "Tab_s_interface", "Tab_s_certificates"}},
        {item_id::Tab_m_PA_Profil,
         {"Tab_m_ident", "Tab_m_input", "Tab_m_output", "Tab_s_opconds", "Tab_m_const", "Tab_s_interface",
          "Tab_m_certificates"}},
        {item_id::Tab_s_const, {"Tab_s_trans1_const_design", "Tab_s_trans1_const_proc"}},
        {item_id::Tab_s_interface_set, {"trans1_cal_point_lo (ro)", "trans1_cal_point_hi (ro)", "trans1_cal_min_span"}},
        {item_id::Tab_m_certificates, {"phys_device_certification (ro)"}},
        {item_id::Page_cal_point_hi,
         {"trans1_cal_point_hi", "trans1_cal_min_span", "trans1_sensor_value", "Group_cal_trimmed"}},
        {item_id::Page_sens_temp_pointer,
         {"trans1_min_temperature (ro)", "trans1_max_temperature (ro)", "reset_temperatur_pointer"}},
        {item_id::Tab_s_trans1,
         {"trans1_st_rev", "trans1_primary_value_type", "Tab_s_trans1_input_meassurelimit",
          "Tab_s_trans1_input_meassurerange", "Tab_s_trans1_input_workrange", "Tab_s_input_table",
          "Tab_s_input_table_coordinate", "Tab_s_trans1_temperature"}},
        {item_id::Tab_s_trans1_input_measrange,
         {"trans1_sensor_low_limit", "trans1_sensor_high_limit", "trans1_sensor_unit"}},
        {item_id::Tab_s_trans1_input_meassurelimit,
         {"trans1_sensor_unit", "trans1_sensor_low_limit", "trans1_sensor_high_limit"}},
        {item_id::Tab_m_trans1_input_measrange,
         {"trans1_sensor_unit (ro)", "trans1_sensor_low_limit", "trans1_sensor_high_limit"}},
        {item_id::Tab_s_input_table,
         {"trans1_lin_type", "trans1_low_flow_cut_off", "trans1_flow_lin_sqrt_point", "trans1_tab_min_number (ro)",
          "trans1_tab_max_number (ro)", "trans1_tab_actual_number (ro)"}},
        {item_id::Tab_m_input_table,
         {"trans1_lin_type (ro)", "trans1_low_flow_cut_off (ro)", "trans1_flow_lin_sqrt_point (ro)",
          "trans1_tab_min_number (ro)", "trans1_tab_max_number (ro)", "trans1_tab_actual_number (ro)"}},
        {item_id::Tab_s_trans1_input_workrange,
         {"trans1_primary_value_unit", "trans1_scale_out_lower_value", "trans1_scale_out_upper_value"}},
        {item_id::Tab_m_trans1_input_workrange,
         {"trans1_primary_value_unit (ro)", "trans1_scale_out_lower_value (ro)",
          "trans1_scale_out_upper_value (ro)"}},
        {item_id::Tab_m_trans1_const_proc, {"trans1_proc_conn_type (ro)", "trans1_proc_conn_mat (ro)"}},
        {item_id::Tab_m_spec_trans1_parameter,
         {"trans1_scale_in_lower_value", "trans1_scale_in_upper_value", "std_V0H3", "std_V0H4", "trans1_bias_press",
          "std_V0H6", "trans1_damping"}},
    };
    // Each row is built on its own menu object, and EXPECT lets the remaining rows run after a
    // mismatch. The streamed name tells which menu failed.
    for (const auto& row : rows) EXPECT_EQ(entries(row.id), row.entries) << nameOf(row.id);
}

// The label is one string with all languages in it, parted by marks such as |de| and |fr|. The
// blanks before a mark belong to the text and differ between rows, two in some places and three in
// others, so they must not be evened out when a row is edited.
TEST_F(FirstMenusTest, LabelsKeepTheirTextsByteForByte)
{
    const struct {
        DDLong id;
        std::string label;
    } rows[] = {
        {item_id::Menu_Main_Maintenance,
         "&Main Menu  |de|&Hauptmenü  |fr|Menu &principal  |it|Menu P&rincipale  |es|&Menú principal"},
        {item_id::Menu_M_Device, "&Device  |de|&Gerät  |fr|&Appareil  |it|&Dispositivo  |es|&Aparato"},
        {item_id::OnlineDialog_max_press_event, "V2H5   Intern Counter High  |de|V2H5   Interner Zähler High"},
        {item_id::Tab_m_const,
         "Mechanical Construction  |de|Konstruktiver Aufbau  |fr|Construction  |it|Esecuzione  |es|Construcción"},
        {item_id::Group_cal_trimmed,
         "Pressure Trimmed Value  |de|Druck bereinigter Wert  |fr|Veleur compensée de pression   "
         "|it|Pressione valore corretto  |es|Valor calibrado de la presión"},
        {item_id::Tab_m_trans1_temperature,
         "Sensor Temperature  |de|Sensortemperatur  |fr|Température du capteur  |it|Temperatura trasduttore   "
         "|es|Temperatura del sensor"},
        {item_id::OnlineDialog_sensor_trim,
         "Sensor Calibration  |de|Sensorabgleich  |fr|Calibrage capteur  |it|Compensazione trasduttore  "
         "|es|Calibración del sensor"},
        {item_id::Tab_s_interface_set,
         "Sensor Calibration  |de|Sensorabgleich  |fr|Calibrage capteur  |it|Taratura sensore  "
         "|es|Calibración del sensor"},
        {item_id::Tab_s_trans1, "Transducer Block 1  |fr|Bloc transmetteur 1  |it|Blocco trasduttore 1"},
    };
    // The menu belongs to the temporary MenuRun, which lives until the end of the full expression,
    // long enough for text to take the label from it.
    for (const auto& row : rows) EXPECT_EQ(text(run(row.id).menu->getLabel()), row.label) << nameOf(row.id);
}

// With type 0 the menu holds the four fixed methods. With 10, 240, 20 or 1 it holds five, the
// reference calibration standing in front of them.
TEST_F(FirstMenusTest, ProceduresOfferTheReferenceCalibrationOnlyBeyondPressure)
{
    const Lines always = {"meth_set_auto_meas_begin", "meth_set_auto_meas_end", "meth_set_auto_bias_press",
                          "meth_set_unit_to_bus"};
    for (int linType : {0, 10, 240, 20, 1}) {
        SCOPED_TRACE(linType);
        setValue(item_id::trans1_lin_type, CDDCommonVariant(linType));
        // Taken anew for each type, because the host's counter runs on through the whole loop.
        const int readsBefore = host.totalValueReads;
        Lines expected = always;
        // Inserted at the front, not appended: the position is part of what the comparison below
        // checks.
        if (linType != 0) expected.insert(expected.begin(), "meth_calibrate_reference");
        EXPECT_EQ(entries(item_id::Menu_Procedures), expected);
        // The cost does not depend on the outcome; the entry that is left out takes one read just
        // as the one that is shown.
        EXPECT_EQ(host.totalValueReads - readsBefore, 1);
    }
}

// The page is a fixed head, up to three entries that depend on trans1_lin_type, and a fixed tail.
// Beyond the entries, the test pins the number of value reads, which differs by type because a
// chain of comparisons stops at its first match and reads the variable again for each comparison
// made.
TEST_F(FirstMenusTest, SpecificParameterTabFollowsTheCharacterizationWithShortCircuitReads)
{
    // These eight entries come first for every type tried here.
    const Lines head = {"trans1_scale_in_lower_value", "trans1_scale_in_upper_value", "std_V0H3", "std_V0H4",
                        "trans1_bias_press", "std_V0H6", "trans1_damping", "trans1_max_press_event"};
    // Only the last of these shows a description, as it is the page's one matrix member. The
    // request counts at the end of the loop rest on that.
    const Lines tail = {"std_V3H6", "std_V3H8", "std_V3H9", "std_V5H0", "trans1_totalizer_display_select",
                        "trans1_totalizer_op_mode", "trans1_totalizer_conv_factor", "trans1_totalizer_unit",
                        "trans1_sensor_trim_off", "trans1_sensor_trim_off_value", "trans1_biased_pressure",
                        "trans1_process_con_m [VAH5   Process Connection P-  |de|VAH5   Prozeßanschluß P-]"};
    // The read counts add up as one read for the display range and up to three for the density,
    // tested against 240, 20 and 1 in that order. So 240 costs 1 + 1 = 2, 20 costs 1 + 2 = 3, and
    // 1 costs 1 + 3 = 4. Types 0 and 10 match none of the three and also cost 1 + 3 = 4. Changing
    // the order of the comparisons would change these numbers though the entries stayed the same.
    const struct {
        int linType;
        bool displayRange;
        bool density;
        int reads;
    } cases[] = {{0, false, false, 4}, {10, true, false, 4}, {240, true, true, 2}, {20, true, true, 3},
                 {1, true, true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linType);
        setValue(item_id::trans1_lin_type, CDDCommonVariant(c.linType));
        Lines expected = head;
        // The bounds go in before the density, so both conditional parts keep their order between
        // head and tail. Type 10 gets the two bounds alone, type 0 neither part.
        if (c.displayRange) expected.insert(expected.end(), {"trans1_displ_lin_beg", "trans1_displ_lin_end"});
        if (c.density) expected.push_back("trans1_density");
        expected.insert(expected.end(), tail.begin(), tail.end());

        const int readsBefore = host.totalValueReads;
        const int collectionsBefore = host.collectionRequests;
        const int resolutionsBefore = host.memberResolutions;
        // Counted before the inner block opens, so that whatever the run creates has to be gone
        // again when the block closes.
        const long objectsBefore = CDDPersistent::liveObjects();
        {
            // Held in a local of the inner block: the menu and its entries are destroyed at the
            // closing brace, before the live objects are compared.
            const MenuRun result = run(item_id::Tab_s_spec_trans1_parameter);
            EXPECT_EQ(entriesOf(*result.menu), expected);
        }
        EXPECT_EQ(CDDPersistent::liveObjects(), objectsBefore);
        EXPECT_EQ(host.totalValueReads - readsBefore, c.reads);
        // The single member entry accounts for two collection requests and one resolution,
        // whatever the type is, since it stands in the fixed tail.
        EXPECT_EQ(host.collectionRequests - collectionsBefore, 2);
        EXPECT_EQ(host.memberResolutions - resolutionsBefore, 1);
    }
}

}  // namespace
}  // namespace device_menus_tests
