// The operating-matrix pages: rows in column order, positions shown by
// profil_par members (the mapped variable with the member's texts) or by
// plain variables, and the online twins' differences.
#include "menus_fixture.h"

namespace menus_tests {
namespace {

// An entry as "item", "item (ro)", and for a member "item @V0H0".
std::string matrixLine(const CDDMenuItem& item)
{
    std::string line = item.getDefinition() ? item.getDefinition()->getName().bytes() : "<none>";
    // The qualification is optional, and one that was not set counts as not read-only.
    if (item.getQualification(DDQualificationReadOnly).value_or(false)) line += " (ro)";
    // Only the position goes into the line: "V0H0   Measured Value  |de|..." gives " @V0H0". A
    // plain variable has no description here and so gets no position.
    if (item.getDescription()) line += " @" + position(item.getDescription()->bytes());
    return line;
}

// Keeps the order of the list, on which the column checks rest. The menu must already have its
// list, as the pointer is dereferenced unchecked.
Lines matrixLines(const CDDMenu& menu)
{
    Lines lines;
    for (std::size_t i = 0; i < menu.getMenuItems()->getCount(); ++i)
        lines.push_back(matrixLine(menu.getMenuItems()->getAt(i)));
    return lines;
}

// Pairs the IDs of one page's two forms, so that tests can run both and compare them entry by
// entry.
struct Twin {
    DDLong offline;
    DDLong online;
};
// Holds the eight row pages only. The two Std_Matrix pages stay out because their entries are
// menus, not positions; adding them would upset the totals that are counted over this table.
constexpr Twin kPages[] = {
    {item_id::Tab_s_OV_v0_offline, item_id::Tab_s_OV_v0_online},
    {item_id::Tab_s_OV_v2_offline, item_id::Tab_s_OV_v2_online},
    {item_id::Tab_s_OV_v3_offline, item_id::Tab_s_OV_v3_online},
    {item_id::Tab_s_OV_v5_offline, item_id::Tab_s_OV_v5_online},
    {item_id::Tab_s_OV_v6_offline, item_id::Tab_s_OV_v6_online},
    {item_id::Tab_s_OV_v7_offline, item_id::Tab_s_OV_v7_online},
    {item_id::Tab_s_OV_v9_offline, item_id::Tab_s_OV_v9_online},
    {item_id::Tab_s_OV_vA_offline, item_id::Tab_s_OV_vA_online},
};

// An entry with "@" comes from a matrix member and has to show that position. One without it is a
// plain variable or menu placed where its column falls, such as trans1_bias_press between V0H4 and
// V0H9. Two entries may share a position, as the two status entries at V6H3 do.
TEST_F(MenusTest, OfflineMatrixShowsEachRowInColumnOrder)
{
    const struct {
        DDLong id;
        std::string label;
        Lines entries;
    } rows[] = {
        {item_id::Tab_s_OV_Std_Matrix_offline,
         "Standard View (manufacturer specific table)  |de|Standard Ansicht (herstellerspezifische Tabelle)",
         {"Tab_s_OV_v0_offline", "Tab_s_OV_v2_offline", "Tab_s_OV_v3_offline", "Tab_s_OV_v5_offline",
          "Tab_s_OV_v6_offline", "Tab_s_OV_v7_offline", "Tab_s_OV_v9_offline", "Tab_s_OV_vA_offline"}},
        {item_id::Tab_s_OV_v0_offline,
         "V0 Calibration  |de|V0 Grundabgleich",
         {"trans1_primary_value (ro) @V0H0", "trans1_scale_in_lower_value @V0H1",
          "trans1_scale_in_upper_value @V0H2", "trans1_auto_meas_begin (ro) @V0H3", "trans1_auto_meas_end (ro) @V0H4",
          "trans1_bias_press", "trans1_auto_bias_press (ro)", "trans1_damping", "trans1_sensor_unit @V0H9"}},
        {item_id::Tab_s_OV_v2_offline,
         "V2 Transmitter Info  |de|V2 Transmitter Info",
         {"phys_matrix_error_code (ro)", "phys_matrix_last_error_code", "phys_matrix_device_software_nr (ro)",
          "trans1_min_sensor_value (ro) @V2H3", "trans1_max_sensor_value (ro) @V2H4", "trans1_max_press_event (ro)",
          "trans1_temperature_value (ro) @V2H6", "trans1_min_temperature (ro) @V2H7",
          "trans1_max_temperature (ro) @V2H8", "phys_factory_reset (ro) @V2H9"}},
        {item_id::Tab_s_OV_v3_offline,
         "V3 Linearization  |de|V3 Linearisierung",
         {"trans1_lin_type @V3H0", "trans1_displ_lin_beg", "trans1_displ_lin_end", "trans1_primary_value_unit @V3H3",
          "trans1_density", "trans1_low_flow_cut_off @V3H5", "trans1_lin_tab_edit_mode (ro) @V3H6",
          "trans1_tab_entry (ro) @V3H7", "trans1_lin_table_x (ro) @V3H8", "trans1_lin_table_y (ro) @V3H9",
          "CWLinearisationMenuOffline"}},
        {item_id::Tab_s_OV_v5_offline,
         "V5 Counter  |de|V5 Zähler",
         {"trans1_totalizer_value (ro) @V5H0", "trans1_totalizer_display_select", "trans1_totalizer_op_mode",
          "trans1_totalizer_conv_factor", "trans1_totalizer_unit"}},
        {item_id::Tab_s_OV_v6_offline,
         "V6 Profibus Parameter  |de|V6 Profibusparameter",
         {"phys_ident_number @V6H0", "phys_pa_set_unit_to_bus_offline", "func1_AI_out_value (ro) @V6H2",
          "func1_AI_out_status_quality (ro) @V6H3", "func1_AI_out_status_limit (ro) @V6H3",
          "phys_pa_select_second_cyc_val", "phys_pa_select_v0h0", "phys_pa_input_value (ro) @V6H6",
          "phys_pa_profile_rev (ro)"}},
        {item_id::Tab_s_OV_v7_offline,
         "V7 Additional Function  |de|V7 Zusatzfunktionen",
         {"trans1_cal_point_lo (ro) @V7H4", "trans1_cal_point_hi (ro) @V7H5", "trans1_sensor_low_limit (ro) @V7H6",
          "trans1_sensor_high_limit (ro) @V7H7", "trans1_sensor_value (ro) @V7H8", "trans1_temperature_unit @V7H9"}},
        {item_id::Tab_s_OV_v9_offline,
         "V9  Service  |de|V9 Service",
         {"phys_bus_address (ro)", "trans1_sensor_trim_off (ro) @V9H5", "trans1_sensor_trim_off_value (ro)",
          "trans1_trimmed_value (ro) @V9H7", "trans1_biased_pressure (ro)", "phys_write_locking @V9H9"}},
        {item_id::Tab_s_OV_vA_offline,
         "VA User Information  |de|VA Benutzer-Informationen",
         {"phys_tag_desc @VAH0", "phys_message @VAH1", "phys_device_ser_num (ro) @VAH2",
          "trans1_sensor_ser_num (ro) @VAH3", "trans1_proc_conn_mat @VAH4", "trans1_process_con_m @VAH5",
          "trans1_sensor_o_ring_mat @VAH6", "trans1_diaphragm_mat @VAH7", "trans1_sens_fill_fluid @VAH8"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        // One run serves both checks, so label and entries are known to come from the same menu
        // object.
        const MenuRun result = run(row.id);
        EXPECT_EQ(text(result.menu->getLabel()), row.label);
        EXPECT_EQ(matrixLines(*result.menu), row.entries);
    }
}

// Counts over all row pages in both forms. The totals catch an entry that changes its kind, for
// example a member turned into a plain variable, and have to be adjusted together with the row
// table above.
TEST_F(MenusTest, MatrixPagesHoldEveryMemberButV6H1AndTheOfflineReadOnlyMarks)
{
    int entryCount = 0, memberCount = 0, offlineReadOnly = 0, onlineReadOnly = 0;
    for (const Twin& twin : kPages) {
        // Each page ID travels with a pointer to its own read-only counter, so the one loop body
        // below adds to the offline or the online total without a branch.
        for (const auto& [id, readOnlyCount] :
             {std::pair{twin.offline, &offlineReadOnly}, std::pair{twin.online, &onlineReadOnly}}) {
            // The menu is kept in a local because list refers to an object it holds and must not
            // outlive it.
            const auto menu = run(id).menu;
            const CDDMenuItemList& list = *menu->getMenuItems();
            for (std::size_t i = 0; i < list.getCount(); ++i) {
                const CDDMenuItem& item = list.getAt(i);
                if (item.getQualification(DDQualificationReadOnly).value_or(false)) ++*readOnlyCount;
                // The online page counts for its read-only marks only. Going on would count every
                // position twice, once per twin.
                if (id != twin.offline) continue;
                ++entryCount;
                // No description means a plain variable or menu, which adds to the entries but not
                // to the members.
                if (!item.getDescription()) continue;
                ++memberCount;
                // The member's own texts: position and three blanks, empty help.
                EXPECT_EQ(item.getDescription()->bytes().substr(4, 3), "   ") << nameOf(id) << " " << i;
                EXPECT_EQ(text(item.getHelp()), "") << nameOf(id) << " " << i;
                // This is the variable that position V6H1 would bring in as a member. The pages
                // show its _offline and _online variants as plain entries instead.
                EXPECT_NE(item.getDefinition()->getName().bytes(), "phys_pa_set_unit_to_bus");
            }
        }
    }
    // By page in table order: 9 + 10 + 11 + 5 + 9 + 6 + 6 + 9 = 65.
    EXPECT_EQ(entryCount, 65);
    // By page in table order: 6 + 6 + 7 + 1 + 5 + 6 + 3 + 9 = 43.
    EXPECT_EQ(memberCount, 43);
    // By page in table order: 4 + 9 + 4 + 1 + 5 + 5 + 5 + 2 = 35. The online total of 5 comes from
    // the V6 page alone.
    EXPECT_EQ(offlineReadOnly, 35);
    EXPECT_EQ(onlineReadOnly, 5);
}

// Same definitions, descriptions and helps in the same order, but for the
// level/volume table closing row V3 and the set-unit variable of V6H1;
// online only the V6 page keeps its read-only marks.
TEST_F(MenusTest, OnlinePagesAreTheirOfflineTwinsButForAccessAndTwoEntries)
{
    // In list order, since the names are gathered while walking the list and compared as a
    // sequence.
    const Lines v6OnlineReadOnly = {"func1_AI_out_value", "func1_AI_out_status_quality", "func1_AI_out_status_limit",
                                    "phys_pa_input_value", "phys_pa_profile_rev"};
    for (const Twin& twin : kPages) {
        SCOPED_TRACE(nameOf(twin.online));
        const MenuRun offlinePage = run(twin.offline);
        const MenuRun onlinePage = run(twin.online);
        EXPECT_EQ(text(onlinePage.menu->getLabel()), text(offlinePage.menu->getLabel()));
        EXPECT_EQ(onlinePage.menu->getAccess(), DDAccessOnline);
        EXPECT_EQ(accessPlace(onlinePage.calls), accessPlace(offlinePage.calls));

        const CDDMenuItemList& offlineList = *offlinePage.menu->getMenuItems();
        const CDDMenuItemList& onlineList = *onlinePage.menu->getMenuItems();
        // Fatal, because the loop uses one index for both lists and would run past the end of a
        // shorter offline list.
        ASSERT_EQ(onlineList.getCount(), offlineList.getCount());
        Lines readOnly;
        for (std::size_t i = 0; i < onlineList.getCount(); ++i) {
            const CDDMenuItem& off = offlineList.getAt(i);
            const CDDMenuItem& on = onlineList.getAt(i);
            // The offline name is the expectation, apart from the two entries that have an online
            // variant of their own. All other entries must refer to the same item in both forms.
            std::string expected = off.getDefinition()->getName().bytes();
            if (expected == "CWLinearisationMenuOffline") expected = "CWLinearisationMenu";
            if (expected == "phys_pa_set_unit_to_bus_offline") expected = "phys_pa_set_unit_to_bus_online";
            EXPECT_EQ(on.getDefinition()->getName().bytes(), expected);
            EXPECT_EQ(text(on.getDescription()), text(off.getDescription()));
            EXPECT_EQ(text(on.getHelp()), text(off.getHelp()));
            // The marks are collected, not compared with the offline entry, since most offline
            // marks are absent online: row V0 has four offline and none online.
            if (on.getQualification(DDQualificationReadOnly).value_or(false)) readOnly.push_back(expected);
        }
        // Every online page but V6 must leave this list empty.
        EXPECT_EQ(readOnly, twin.online == item_id::Tab_s_OV_v6_online ? v6OnlineReadOnly : Lines{});
    }
    // The page that lists the rows is not in kPages, so its online form is checked here by its
    // entries: the same eight rows, each in its online form.
    const auto matrix = run(item_id::Tab_s_OV_Std_Matrix_online).menu;
    EXPECT_EQ(entriesOf(*matrix),
              (Lines{"Tab_s_OV_v0_online", "Tab_s_OV_v2_online", "Tab_s_OV_v3_online", "Tab_s_OV_v5_online",
                     "Tab_s_OV_v6_online", "Tab_s_OV_v7_online", "Tab_s_OV_v9_online", "Tab_s_OV_vA_online"}));
}

// First pins the exact call sequence for one member entry, then the number of host requests for
// whole pages, so that an added or saved request is noticed even where the entries stay equal.
TEST_F(MenusTest, MemberEntriesAskTheHostTwiceForTheCollectionAndOnceForTheMember)
{
    // The row V0 page: access first, then one member entry in full.
    const MenuRun v0 = run(item_id::Tab_s_OV_v0_offline);
    // The collection is asked for once before the member is resolved to its variable and once more
    // before the description is put. The read-only qualification follows the texts, and the entry
    // is added to the list last, when it is complete.
    const Lines head = {
        "CDDMenu::putAccess(1)",
        "CDDMenu::putLabel(\"\")",
        "CDDMenu::putLabel(\"V0 Calibration  |de|V0 Grundabgleich\")",
        "CDDMenuItemList::CDDMenuItemList()",
        "CDDMenu::setMenuItems([])",
        "CDDMenuItem::CDDMenuItem()",
        "host.getCollection(profil_par)",
        "host.resolveMember(std_V0H0)",
        "CDDMenuItem::putDefinition(trans1_primary_value)",
        "host.getCollection(profil_par)",
        "CDDMenuItem::putDescription(\"V0H0   Measured Value  |de|V0H0   Meßwert\")",
        "CDDMenuItem::putHelp(\"\")",
        "CDDMenuItem::putQualification(1, true)",
        "CDDMenuItemList::Add(trans1_primary_value, -1, -1)",
    };
    // Without this the iterator range on the next line could reach past the end of a shorter log.
    ASSERT_GE(v0.calls.size(), head.size());
    EXPECT_EQ(Lines(v0.calls.begin(), v0.calls.begin() + head.size()), head);

    // Each member costs two collection requests and one resolution: all nine entries of row VA are
    // members, giving 18 and 9, while row V5 has one and gives 2 and 1. The Std_Matrix pages list
    // only menus and ask for nothing.
    const struct {
        DDLong id;
        int collections;
        int members;
    } rows[] = {
        {item_id::Tab_s_OV_Std_Matrix_offline, 0, 0},
        {item_id::Tab_s_OV_Std_Matrix_online, 0, 0},
        {item_id::Tab_s_OV_vA_offline, 18, 9},
        {item_id::Tab_s_OV_vA_online, 18, 9},
        {item_id::Tab_s_OV_v5_online, 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        const Lines requests = hostCalls(run(row.id).calls);
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "host.getCollection(profil_par)"), row.collections);
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                                [](const std::string& l) { return l.rfind("host.resolveMember(", 0) == 0; }),
                  row.members);
        // The two kinds must make up all host requests, 18 + 9 = 27 for row VA, so a value read or
        // other request among them would break the sum.
        EXPECT_EQ(requests.size(), static_cast<std::size_t>(row.collections + row.members));
    }
}

TEST_F(MenusTest, AMemberEntryTakesTheMembersTextsAsTheyAre)
{
    // std_V6H0 is described in English only.
    const auto v6 = run(item_id::Tab_s_OV_v6_online).menu;
    // Entry 0 of the V6 page is position V6H0. With one language the text has no language mark,
    // and none may be added.
    EXPECT_EQ(text(v6->getMenuItems()->getAt(0).getDescription()), "V6H0   Ident Number");
    const auto v9 = run(item_id::Tab_s_OV_v9_offline).menu;
    // Entry 5 is the last of row V9, phys_write_locking at V9H9.
    EXPECT_EQ(text(v9->getMenuItems()->getAt(5).getDescription()), "V9H9   Security Locking  |de|V9H9   Verriegelung");
}

// The rest of the page has to be built as usual: the run still marks the menu available and keeps
// the plain entries in their order.
TEST_F(MenusTest, AMemberTheHostCannotResolveIsLeftOut)
{
    // Makes the host fail to resolve members, for this page all six of them.
    host.nullMembers = true;
    // Taken outside the block so that the entries begun for the unresolved members are included in
    // the check for leftovers.
    const long before = CDDPersistent::liveObjects();
    {
        const MenuRun v0 = run(item_id::Tab_s_OV_v0_online);
        EXPECT_TRUE(v0.menu->getAttributesAvailable());
        EXPECT_EQ(entriesOf(*v0.menu), (Lines{"trans1_bias_press", "trans1_auto_bias_press", "trans1_damping"}));
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

}  // namespace
}  // namespace menus_tests
