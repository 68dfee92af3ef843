// The operating-matrix pages: members resolved to their variables, the
// maintenance twin of row V0, and the host requests each member costs.
#include "device_menus_fixture.h"

namespace device_menus_tests {
namespace {

// Drops the bracketed description but keeps a " (ro)" mark, which comes before it. A line without
// a description passes unchanged, because substr up to npos takes it all.
Lines namesOf(const Lines& lines)
{
    Lines names;
    for (const std::string& line : lines) names.push_back(line.substr(0, line.find(" [")));
    return names;
}

// The maintenance page is derived from the specialist row, so an entry added to the row is
// expected in both.
TEST_F(FirstMenusTest, RowV0AndItsMaintenanceTwin)
{
    const Lines row = {"trans1_primary_value",   "trans1_scale_in_lower_value", "trans1_scale_in_upper_value",
                       "trans1_auto_meas_begin", "trans1_auto_meas_end",        "trans1_bias_press",
                       "trans1_auto_bias_press", "trans1_damping",              "trans1_sensor_unit"};
    EXPECT_EQ(namesOf(entries(item_id::Tab_s_OV_v0)), row);
    Lines twin = row;
    // Indices 1, 2 and 5 are the lower range value, the upper range value and trans1_bias_press.
    // They count positions in row and have to move with it.
    twin[1] += " (ro)";
    twin[2] += " (ro)";
    twin[5] += " (ro)";
    twin.insert(twin.end(), {"meth_trans1_meas_begin", "meth_trans1_meas_end", "meth_trans1_bias_press"});
    EXPECT_EQ(namesOf(entries(item_id::Tab_m_OV_v0)), twin);
}

// With m members a page costs 2 * m collection requests and m resolutions: row V3 with 7 members
// takes 14 and 7.
TEST_F(FirstMenusTest, EachMemberCostsTwoCollectionRequestsAndOneResolution)
{
    const struct {
        DDLong id;
        int members;
    } rows[] = {{item_id::Tab_s_OV_v0, 6}, {item_id::Tab_m_OV_v0, 6}, {item_id::Tab_s_OV_v2, 6},
                {item_id::Tab_s_OV_v3, 7}, {item_id::Tab_s_OV_v5, 1}, {item_id::Tab_s_OV_v6, 6},
                {item_id::Tab_s_OV_v7, 6}, {item_id::Tab_s_OV_v9, 3}, {item_id::Tab_s_OV_vA, 9}};
    for (const auto& row : rows) {
        const int collections = host.collectionRequests;
        const int resolutions = host.memberResolutions;
        const Lines shown = entries(row.id);
        EXPECT_EQ(host.collectionRequests - collections, 2 * row.members) << nameOf(row.id);
        EXPECT_EQ(host.memberResolutions - resolutions, row.members) << nameOf(row.id);
        // Counting the described entries ties the cost to what is shown, as a member entry is the
        // kind that has a description here.
        const auto described = std::count_if(shown.begin(), shown.end(),
                                             [](const std::string& l) { return l.find(" [") != std::string::npos; });
        EXPECT_EQ(described, row.members) << nameOf(row.id);
    }
    // Compared with zero, not with a snapshot, so it covers every page run above.
    EXPECT_EQ(host.totalValueReads, 0);
}

// The status quality and the status limit are two entries, one after the other, for the one
// position.
TEST_F(FirstMenusTest, SharedPositionV6H3ShowsBothMembers)
{
    const Lines names = namesOf(entries(item_id::Tab_s_OV_v6));
    EXPECT_EQ(names, (Lines{"phys_ident_number", "phys_pa_set_unit_to_bus", "func1_AI_out_value",
                            "func1_AI_out_status_quality", "func1_AI_out_status_limit", "phys_pa_select_second_cyc_val",
                            "phys_pa_select_v0h0", "phys_pa_input_value", "phys_pa_profile_rev"}));
    EXPECT_EQ(text(run(item_id::Tab_s_OV_v9).menu->getLabel()), "V9  Service  |de|V9 Service");
    EXPECT_EQ(namesOf(entries(item_id::Tab_m_OV_Std_Matrix)), (Lines{"Tab_m_OV_v0"}));
}

}  // namespace
}  // namespace device_menus_tests
