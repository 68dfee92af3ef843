// The role menus the host reaches by name (simulation, diagnosis, observe,
// write locking, reset) and the online pages and windows below them.
#include "menus_fixture.h"

namespace menus_tests {
namespace {

// Each row is checked on a fresh object from run(), so what one menu leaves on its object can't
// reach the next row. Entries are compared as the lines entryLine() builds: the item's name, then
// " (ro)" if it is qualified read-only, then the English description in brackets if it has one.
// The same item can therefore read differently on two pages: func1_AI_hi_hi_alm_state carries
// "[Status Upper Limit Alarm]" on the alarm overview page, where the four states stand side by
// side, and no description on its own alarm page.
TEST_F(MenusTest, RoleMenusAndTheirPagesListTheirEntriesInOrder)
{
    // Three rows share this label. It holds just the part before the first language tag, because
    // that is what english() leaves of the menu's full label.
    const std::string title = "Function Block 1 - Analog Input";
    const struct {
        DDLong id;
        std::string label;  // English part
        Lines entries;
    } rows[] = {
        {item_id::DTM_Simulation_menu,
         title,
         {"Page_simulation_input_func1_online", "Page_simulation_output_func1_online"}},
        {item_id::Page_simulation_input_func1_online,
         "Simulation (Measured Value)",
         {"func1_AI_simulation_enabled", "func1_AI_simulate_value", "func1_AI_simulate_status_quality",
          "func1_AI_simulate_status_limit"}},
        {item_id::Page_simulation_output_func1_online,
         "Simulation (Output)",
         {"func1_AI_target_mode", "func1_AI_actual_mode", "func1_AI_out_value", "func1_AI_out_status_quality",
          "func1_AI_out_status_limit"}},
        {item_id::DTM_Diagnosis_menu, "View", {"OnlineWindow_diagnosis_online", "OnlineWindow_S_alarm_func1_online"}},
        {item_id::OnlineWindow_diagnosis_online,
         "Device Status",
         {"Page_diagnosis_general_online", "Page_diagnosis_phys_block_online", "Page_diagnosis_trans_block_online",
          "Page_diagnosis_func1_online"}},
        {item_id::Page_diagnosis_general_online,
         "General",
         {"phys_tag_desc (ro)", "phys_device_man_id", "phys_device_id", "phys_device_ser_num", "phys_software_rev",
          "phys_hardware_rev", "phys_install_date (ro)", "phys_diagnosis", "phys_matrix_error_code",
          "phys_matrix_last_error_code (ro)"}},
        {item_id::Page_diagnosis_phys_block_online,
         "Physical Block",
         {"phys_blk_object", "phys_blk_parent_class", "phys_blk_class", "phys_blk_dd_reference", "phys_blk_dd_rev",
          "phys_blk_profile", "phys_blk_profile_rev", "phys_st_rev", "phys_actual_mode"}},
        {item_id::Page_diagnosis_trans_block_online,
         "Transducer Block",
         {"trans1_blk_object", "trans1_blk_parent_class", "trans1_blk_class", "trans1_blk_dd_reference",
          "trans1_blk_dd_rev", "trans1_blk_profile", "trans1_blk_profile_rev", "trans1_st_rev",
          "trans1_actual_mode"}},
        {item_id::Page_diagnosis_func1_online,
         title,
         {"func1_AI_blk_object", "func1_AI_blk_parent_class", "func1_AI_blk_class", "func1_AI_blk_dd_reference",
          "func1_AI_blk_dd_rev", "func1_AI_blk_profile", "func1_AI_blk_profile_rev", "func1_AI_st_rev",
          "func1_AI_actual_mode", "func1_AI_simulation_enabled (ro)"}},
        {item_id::OnlineWindow_S_alarm_func1_online,
         title,
         {"Page_alarm_overview_func1_online", "Page_alarm_sum_func1_online", "Page_alarm_hi_hi_alm_func1_online",
          "Page_alarm_hi_alm_func1_online", "Page_alarm_lo_alm_func1_online", "Page_alarm_lo_lo_alm_func1_online"}},
        {item_id::Page_alarm_overview_func1_online,
         "Overview",
         {"func1_AI_hi_hi_lim (ro)", "func1_AI_hi_lim (ro)", "func1_AI_lo_lim (ro)", "func1_AI_lo_lo_lim (ro)",
          "func1_AI_hi_hi_alm_state [Status Upper Limit Alarm]",
          "func1_AI_hi_alm_state [Status Upper Limit Warning]",
          "func1_AI_lo_alm_state [Status Lower Limit Warning]",
          "func1_AI_lo_lo_alm_state [Status Lower Limit Alarm]",
          "func1_AI_hi_hi_alm_value [Output Value Upper Alarm]",
          "func1_AI_hi_alm_value [Output Value Upper Warning]",
          "func1_AI_lo_alm_value [Output Value Lower Warning]",
          "func1_AI_lo_lo_alm_value [Output Value Lower Alarm]"}},
        {item_id::Page_alarm_sum_func1_online,
         "Alarm Summary",
         {"func1_AI_current_state_alarm_sum", "func1_AI_unacknowledged_state_alarm_sum",
          "func1_AI_unreported_state_alarm_sum", "func1_AI_disabled_state_alarm_sum"}},
        {item_id::Page_alarm_hi_hi_alm_func1_online,
         "Upper Limit Alarm",
         {"func1_AI_hi_hi_alm_unacknowledged", "func1_AI_hi_hi_alm_state", "func1_AI_hi_hi_alm_subcode",
          "func1_AI_hi_hi_lim (ro)", "func1_AI_hi_hi_alm_value"}},
        {item_id::Page_alarm_hi_alm_func1_online,
         "Upper Limit Warning",
         {"func1_AI_hi_alm_unacknowledged", "func1_AI_hi_alm_state", "func1_AI_hi_alm_subcode",
          "func1_AI_hi_lim (ro)", "func1_AI_hi_alm_value"}},
        {item_id::Page_alarm_lo_alm_func1_online,
         "Lower Limit Warning",
         {"func1_AI_lo_alm_unacknowledged", "func1_AI_lo_alm_state", "func1_AI_lo_alm_subcode",
          "func1_AI_lo_lim (ro)", "func1_AI_lo_alm_value"}},
        {item_id::Page_alarm_lo_lo_alm_func1_online,
         "Lower Limit Alarm",
         {"func1_AI_lo_lo_alm_unacknowledged", "func1_AI_lo_lo_alm_state", "func1_AI_lo_lo_alm_subcode",
          "func1_AI_lo_lo_lim (ro)", "func1_AI_lo_lo_alm_value"}},
        {item_id::DTM_Observe,
         "Observe",
         {"Page_display_output", "Page_display_meas_value", "Page_display_totalizer_online"}},
        {item_id::Page_display_output,
         "Output",
         {"func1_AI_out_value", "func1_AI_out_status_quality", "func1_AI_out_status_limit"}},
        {item_id::Page_display_meas_value,
         "Measured Value",
         {"trans1_primary_value [V0H0   Measured Value]", "trans1_sensor_value [V7H8   Sensor Pressure]",
          "trans1_temperature_value [V2H6   Sensor Temperature]", "phys_pa_input_value [V6H6   Display Value]",
          "phys_matrix_error_code"}},
        {item_id::Page_display_totalizer_online,
         "Totalizer",
         {"trans1_totalizer_value", "trans1_totalizer_value_status_quality", "trans1_totalizer_value_status_limit"}},
        {item_id::DTM_LockUnlock,
         "Write Locking",
         {"phys_write_locking [V9H9   Security Locking]", "phys_hw_write_protection"}},
        {item_id::DTM_Reset, "Master Reset", {"phys_factory_reset"}},
    };
    // The loop tests only the rows it finds, so a row lost from the table would pass unnoticed
    // without this count. A page added to the table needs the number raised with it. Being an
    // ASSERT, it ends the test before a menu is run.
    ASSERT_EQ(std::size(rows), 22u);
    for (const auto& row : rows) {
        // The checks below don't say which menu they belong to; the trace adds its name to a
        // failure in this pass, also to one raised inside run().
        SCOPED_TRACE(nameOf(row.id));
        const MenuRun result = run(row.id);
        // english() cuts at the first two blanks followed by a bar, so "Master Reset
        // |de|Rücksetzen ..." is compared as "Master Reset". A change in another language goes
        // unseen here and is left to the byte-for-byte test below.
        EXPECT_EQ(english(text(result.menu->getLabel())), row.label);
        // Comparing the vectors checks number, order and marks at once. A menu without a list
        // yields the single line "<no list>", so it fails the comparison instead of being read
        // through a null pointer.
        EXPECT_EQ(entriesOf(*result.menu), row.entries);
        EXPECT_EQ(result.menu->getAccess(), DDAccessOnline);
    }
}

// A page that shows collection members has to ask the host for them, while entries on plain items
// need no request. Rows with an empty member list expect an empty log and so prove that their
// menus make no host request. The func1_blank rows depend on SetUp(), which has the module
// describe that collection and hands it to the host before a menu runs.
TEST_F(MenusTest, OnlyTheMemberPagesCallTheHost)
{
    // The members stand in the order of their entries on the page, because the expected requests
    // are generated from them in that order. Entries that aren't members are left out, such as the
    // four limits of the alarm overview page or phys_matrix_error_code on Page_display_meas_value.
    const struct {
        DDLong id;
        std::string collection;
        Lines members;
    } rows[] = {
        {item_id::Page_alarm_overview_func1_online,
         "func1_blank",
         {"hi_hi_alm_state", "hi_alm_state", "lo_alm_state", "lo_lo_alm_state", "hi_hi_alm_value", "hi_alm_value",
          "lo_alm_value", "lo_lo_alm_value"}},
        {item_id::Page_display_meas_value, "profil_par", {"std_V0H0", "std_V7H8", "std_V2H6", "std_V6H6"}},
        {item_id::DTM_LockUnlock, "profil_par", {"std_V9H9"}},
        {item_id::DTM_Observe, "", {}},
        {item_id::OnlineWindow_diagnosis_online, "", {}},
        {item_id::Page_diagnosis_func1_online, "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        Lines expected;
        // Each member costs three requests: the collection, the member's name, then the collection
        // once more. DTM_LockUnlock with its one member gives 3 lines, Page_display_meas_value
        // with four gives 12, and the alarm overview page with eight gives 24. The collection is
        // fetched anew for each member, so a menu that kept it from one member to the next would
        // fail here.
        for (const std::string& name : row.members) {
            expected.push_back("host.getCollection(" + row.collection + ")");
            expected.push_back("host.resolveMember(" + name + ")");
            expected.push_back("host.getCollection(" + row.collection + ")");
        }
        // hostCalls() drops the library calls and keeps the order of the rest, so this compares
        // the whole sequence of requests. A repeated or additional request fails as surely as one
        // left out.
        EXPECT_EQ(hostCalls(run(row.id).calls), expected);
    }
}

// These texts are compared whole, unlike in the table test above, which sees the English part
// alone. Blanks that look accidental belong to the expected text, so tidying them, here or in the
// menus, breaks the match.
TEST_F(MenusTest, RoleMenuTextsKeepTheirBlanksByteForByte)
{
    // Taking the member of the temporary MenuRun moves the pointer out, so the menu outlives the
    // run while its call log is dropped.
    const auto observe = run(item_id::DTM_Observe).menu;
    // The blank between "|de|" and "Beobachten" is expected; most tags in these texts are followed
    // directly by their word.
    EXPECT_EQ(text(observe->getLabel()), "Observe  |de| Beobachten");

    const auto lock = run(item_id::DTM_LockUnlock).menu;
    // The literals are joined without a separator, so a blank at the end of a piece is part of the
    // text. The runs of three blanks inside the sentences count too, as does the single blank
    // after the last one.
    EXPECT_EQ(text(lock->getHelp()),
              "Storage location for a password used by the host software to check   if the device parameters are "
              "accessible.  |de|Speicherstelle für ein Paßwort zur Verwendung für den Host, dient   zur Überprüfung "
              "der Zugriffsrechte.  |fr|Emplacement de mémoire pour le mot de passe utilisé par le logiciel   hôte "
              "pour vérifier les droits d'accès.  |it|Luogo di memoria per una parola d'ordine per l'uso in un host, "
              "serve   per il controllo dei diritti di accesso.  |es|Posición de memoria para una contraseña "
              "destinada al host; sirve   para verificar los derechos de acceso. ");

    const auto overview = run(item_id::Page_alarm_overview_func1_online).menu;
    EXPECT_EQ(text(overview->getHelp()),
              "Column 1: limit, column 2: state, column 3: alarm value  |de|Spalte 1: Grenzwert, Spalte 2: Zustand, "
              "Spalte 3: Alarmwert  |fr|Colonne 1 : Valeur limite, Colonne 2 : Etat, Colonne 3 : Valeur de "
              "l'alarme  |it|Colonna 1: Valore limite, colonna 2: stato, colonna 3: valore di allarme  "
              "|es|Columna 1: límite, Columna 2: estado, Columna 3: valor alarma");

    // Languages may be absent: the label of DTM_Simulation_menu goes from English straight to
    // French, whereas Page_diagnosis_phys_block_online has a German part that repeats the English
    // one.
    const struct {
        DDLong id;
        std::string label;
    } labels[] = {
        {item_id::DTM_Simulation_menu,
         "Function Block 1 - Analog Input  |fr|Bloc fonctionnel 1 - Entrée analogique  "
         "|it|Blocco funzionale 1 - Ingresso analogico  |es|Bloque de función 1 - Entrada analógica"},
        {item_id::Page_alarm_lo_lo_alm_func1_online,
         "Lower Limit Alarm  |de|Alarmgrenze Unten  |fr|Limite d'alarme inférieure  |it|Limite allarme inferiore  "
         "|es|Límite inferior de alarma"},
        {item_id::OnlineWindow_diagnosis_online,
         "Device Status  |de|Gerätezustand  |fr|Etat de l'appareil  |it|Stato del dispositivo  "
         "|es|Estado del aparato"},
        {item_id::Page_diagnosis_phys_block_online,
         "Physical Block  |de|Physical Block  |fr|Bloc physique  |it|Blocco fisico  |es|Bloque físico"},
        {item_id::Page_display_totalizer_online,
         "Totalizer  |de|Zählwerk  |fr|Compteur  |it|Contatore  |es|Contador"},
        {item_id::DTM_Reset, "Master Reset  |de|Rücksetzen  |fr|Remise à zéro  |it|Reset  |es|Reset maestro"},
    };
    for (const auto& row : labels) EXPECT_EQ(text(run(row.id).menu->getLabel()), row.label) << nameOf(row.id);
}

// The complete log of one small menu, with nothing filtered out. DTM_Reset makes no host request,
// so the log consists of library calls alone.
TEST_F(MenusTest, ResetMenuMakesItsCallsInOrder)
{
    // Held apart because the log quotes the argument: the text is spliced between the quotes of
    // the second putHelp line below.
    const std::string help =
        "Commands the field device electronics to reset.  |de|Bewirkt ein Rücksetzen der Feldgeräte-Elektronik.  "
        "|fr|Commande la remise à zéro du système électronique de l'appareil de terrain.  |it|Genera un reset della "
        "parte elettronica degli apparecchi di campo.  |es|Efectúa un reset de la electrónica del aparato de campo.";
    // Label and help are each set to the empty text before their own. The list is put on the menu
    // while still empty, which is why it logs as "[]", and the entry is added afterwards. Access
    // is set at index 8 of 10 calls, with only the available mark behind it; accessPlace() in the
    // fixture calls that position "last", since 8 + 2 equals the size.
    const Lines expected = {
        "CDDMenu::putLabel(\"\")",
        "CDDMenu::putLabel(\"Master Reset  |de|Rücksetzen  |fr|Remise à zéro  |it|Reset  |es|Reset maestro\")",
        "CDDMenu::putHelp(\"\")",
        "CDDMenu::putHelp(\"" + help + "\")",
        "CDDMenuItemList::CDDMenuItemList()",
        "CDDMenu::setMenuItems([])",
        "CDDMenuItem::CDDMenuItem(phys_factory_reset)",
        "CDDMenuItemList::Add(phys_factory_reset, -1, -1)",
        "CDDMenu::putAccess(0)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(run(item_id::DTM_Reset).calls, expected);
}

}  // namespace
}  // namespace menus_tests
