// The Analog Input block's collections and menus: members in order with their
// own descriptions, every menu's label and entries, the read-only twins of
// the set-up tabs, and the entries that show a collection member.
#include <algorithm>

#include "fb_fixture.h"

namespace fb_tests {
namespace {

using Lines = std::vector<std::string>;

// A menu entry as "item", "item (ro)" or, for a collection member,
// "item [member's English description]".
Lines entriesOf(const CDDMenu& menu)
{
    // The result has one line for each list entry, in list order, so comparing two Lines values
    // checks order, count and qualifiers together.
    Lines lines;
    const CDDMenuItemList* items = menu.getMenuItems();
    // A menu without a list gives the single line "<no list>", which can't be mistaken for a menu
    // whose list is empty.
    if (items == nullptr) return {"<no list>"};
    for (std::size_t i = 0; i < items->getCount(); ++i) {
        const CDDMenuItem& item = items->getAt(i);
        std::string line = item.getDefinition() ? item.getDefinition()->getName().bytes() : "<none>";
        // An entry that doesn't set the read-only qualification counts as not read-only. This is
        // what separates "func1_AI_pv_ftime" in Tab_s_func1 from "func1_AI_pv_ftime (ro)" in
        // Tab_m_func1.
        if (item.getQualification(DDQualificationReadOnly).value_or(false)) line += " (ro)";
        // The suffix order is fixed: an entry with both would read "item (ro) [description]". An
        // entry without a description of its own gets no brackets at all, not empty ones.
        if (item.getDescription()) line += " [" + english(item.getDescription()->bytes()) + "]";
        lines.push_back(line);
    }
    return lines;
}

// Menu entries that show a collection member are resolved through the host, so these two
// collections have to be in place before a menu is calculated. The last test takes one away again
// to see what happens without it.
class FunctionBlockMenusTest : public FunctionBlockTest {
protected:
    void SetUp() override
    {
        FunctionBlockTest::SetUp();
        // Group_display_func1_out shows its alarm sum as a member of this collection.
        hostHoldsCollection(item_id::func1_short);
        // The eight described entries of Page_alarm_overview_func1 carry the descriptions that
        // this collection gives its members.
        hostHoldsCollection(item_id::func1_blank);
    }
};

// ---------------------------------------------------------------- collections

TEST_F(FunctionBlockMenusTest, CollectionsListTheirMembersInOrderWithTheirOwnDescriptions)
{
    // In func1 all four members share the block title as their description, while the members of
    // the other two collections have descriptions of their own.
    const std::string title = "Function Block 1 - Analog Input";
    const struct {
        DDLong id;
        Lines members;  // "name item description"
    } rows[] = {
        {item_id::func1,
         {"actual_mode func1_AI_actual_mode " + title, "simulation_enabled func1_AI_simulation_enabled " + title,
          "out func1_AI_out_value " + title, "simulate_value func1_AI_simulate_value " + title}},
        {item_id::func1_short, {"alarm_sum func1_AI_current_state_alarm_sum Alarm Summary"}},
        {item_id::func1_blank,
         {"actual_mode func1_AI_actual_mode Actual Mode",
          "simulation_enabled func1_AI_simulation_enabled Simulation",
          "out func1_AI_out_value Output Value",
          "lo_lo_alm_state func1_AI_lo_lo_alm_state Status Lower Limit Alarm",
          "lo_alm_state func1_AI_lo_alm_state Status Lower Limit Warning",
          "hi_alm_state func1_AI_hi_alm_state Status Upper Limit Warning",
          "hi_hi_alm_state func1_AI_hi_hi_alm_state Status Upper Limit Alarm",
          "lo_lo_alm_value func1_AI_lo_lo_alm_value Output Value Lower Alarm",
          "lo_alm_value func1_AI_lo_alm_value Output Value Lower Warning",
          "hi_alm_value func1_AI_hi_alm_value Output Value Upper Warning",
          "hi_hi_alm_value func1_AI_hi_hi_alm_value Output Value Upper Alarm"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        // The object is made first and calculated separately, so that the log can be opened
        // between the two steps and holds the calls of the calculation.
        auto collection = objectFor<CDDCollection>(row.id);
        Lines calls;
        {
            // The log lives only in this inner block, and its lines are copied out before it goes.
            // The checks further down work on the copy.
            CallLog log(host);
            // The calculation hands back the very object it was given. A fatal check is used
            // because everything below reads that object.
            ASSERT_EQ(calculate(row.id, collection.get()), collection.get());
            calls = log.lines;
        }
        // One empty label, no help, the member set before the first member.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& l) { return l.rfind("CDDCollection::putLabel", 0) == 0; }),
                  1);
        // The label comes before any other logged call and is put as an empty text, not left
        // unset.
        EXPECT_EQ(calls.front(), "CDDCollection::putLabel(\"\")");
        EXPECT_FALSE(collection->getHelp().has_value());
        EXPECT_TRUE(collection->getAttributesAvailable());

        Lines members;
        // The set belongs to the collection, which stays alive to the end of the loop body, so a
        // reference is enough.
        const CDDMemberSet& set = *collection->getMemberSet();
        for (std::size_t i = 0; i < set.getCount(); ++i) {
            const CDDMember& m = set.getAt(i);
            // Builds the "name item description" form of the rows, for example "alarm_sum
            // func1_AI_current_state_alarm_sum Alarm Summary". A member without an item shows "-"
            // in the middle and so fails the comparison with its name still readable.
            members.push_back(m.getName().bytes() + " " + (m.definition() ? m.definition()->getName().bytes() : "-") +
                              " " + english(m.getDescription().bytes()));
            // A member's help is an empty text. The collection itself, checked above, has no help
            // value at all.
            EXPECT_EQ(m.getHelp().bytes(), "") << m.getName().bytes();
        }
        // Comparing the whole list catches a missing, extra or swapped member, which separate
        // lookups by name would not.
        EXPECT_EQ(members, row.members);
    }
    // The block title has no German part.
    auto func1 = run<CDDCollection>(item_id::func1);
    // This looks at the raw text because english() picks out one language and would hide a German
    // part.
    EXPECT_EQ(func1->getMemberSet()->getAt(0).getDescription().bytes().find("|de|"), std::string::npos);
    // The counters cover the whole test, including the extra run of func1. Building a collection
    // needs no value, collection or block from the host, even though the host holds two of the
    // collections.
    EXPECT_EQ(host.totalValueReads + host.collectionRequests + host.blockRequests, 0);
}

// ---------------------------------------------------------------- menus

TEST_F(FunctionBlockMenusTest, EveryMenuListsItsEntriesInOrder)
{
    const std::string title = "Function Block 1 - Analog Input";
    // Both alarm windows, S and M, must list these same pages. After the overview and the summary
    // the limits run from the highest to the lowest.
    const Lines alarmPages = {"Page_alarm_overview_func1",  "Page_alarm_sum_func1",    "Page_alarm_hi_hi_alm_func1",
                              "Page_alarm_hi_alm_func1",    "Page_alarm_lo_alm_func1", "Page_alarm_lo_lo_alm_func1"};
    // The entries use the notation of entriesOf. In the M tabs the parameters gain "(ro)" and
    // nested tabs are replaced by their M twins, so Tab_s_func1_limits becomes Tab_m_func1_limits.
    // The batch and interface tabs have no twin and appear in both, so their entries stay without
    // "(ro)" there too, as does func1_AI_st_rev.
    const struct {
        DDLong id;
        std::string label;
        Lines entries;
    } rows[] = {
        {item_id::Val_func1_out_display, title, {"func1_AI_out_value"}},
        {item_id::BarVal_out_display_func1,
         "Output Value",
         {"func1_AI_out_value (ro)", "func1_AI_out_lower_range_value (ro)", "func1_AI_out_upper_range_value (ro)"}},
        {item_id::Page_diagnosis_func1,
         title,
         {"func1_AI_blk_object", "func1_AI_blk_parent_class", "func1_AI_blk_class", "func1_AI_blk_dd_reference",
          "func1_AI_blk_dd_rev", "func1_AI_blk_profile", "func1_AI_blk_profile_rev", "func1_AI_st_rev",
          "func1_AI_actual_mode", "func1_AI_simulation_enabled (ro)"}},
        {item_id::OnlineWindow_S_alarm_func1, title, alarmPages},
        {item_id::OnlineWindow_M_alarm_func1, title, alarmPages},
        {item_id::Page_alarm_overview_func1,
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
        {item_id::Page_alarm_hi_hi_alm_func1,
         "Upper Limit Alarm",
         {"func1_AI_hi_hi_alm_unacknowledged", "func1_AI_hi_hi_alm_state", "func1_AI_hi_hi_alm_subcode",
          "func1_AI_hi_hi_lim (ro)", "func1_AI_hi_hi_alm_value"}},
        {item_id::Page_alarm_hi_alm_func1,
         "Upper Limit Warning",
         {"func1_AI_hi_alm_unacknowledged", "func1_AI_hi_alm_state", "func1_AI_hi_alm_subcode",
          "func1_AI_hi_lim (ro)", "func1_AI_hi_alm_value"}},
        {item_id::Page_alarm_lo_alm_func1,
         "Lower Limit Warning",
         {"func1_AI_lo_alm_unacknowledged", "func1_AI_lo_alm_state", "func1_AI_lo_alm_subcode",
          "func1_AI_lo_lim (ro)", "func1_AI_lo_alm_value"}},
        {item_id::Page_alarm_lo_lo_alm_func1,
         "Lower Limit Alarm",
         {"func1_AI_lo_lo_alm_unacknowledged", "func1_AI_lo_lo_alm_state", "func1_AI_lo_lo_alm_subcode",
          "func1_AI_lo_lo_lim (ro)", "func1_AI_lo_lo_alm_value"}},
        {item_id::Page_alarm_sum_func1,
         "Alarm Summary",
         {"func1_AI_current_state_alarm_sum", "func1_AI_unacknowledged_state_alarm_sum",
          "func1_AI_unreported_state_alarm_sum", "func1_AI_disabled_state_alarm_sum"}},
        {item_id::Page_display_func1,
         title,
         {"BarVal_out_display_func1", "Group_display_func1_out", "Group_display_func1_in"}},
        {item_id::Group_display_func1,
         title,
         {"BarVal_out_display_func1", "func1_AI_out_status_quality (ro)", "func1_AI_out_status_limit (ro)"}},
        {item_id::Group_display_func1_out,
         "Output",
         {"func1_AI_actual_mode", "func1_AI_out_status_quality (ro)", "func1_AI_out_status_limit (ro)",
          "func1_AI_current_state_alarm_sum [Alarm Summary]"}},
        {item_id::Group_display_func1_in, "Input", {"func1_AI_simulation_enabled (ro)"}},
        {item_id::OnlineDialog_simulation_func1,
         title,
         {"Page_simulation_input_func1", "Page_simulation_output_func1"}},
        {item_id::Page_simulation_input_func1,
         "Simulation (Measured Value)",
         {"func1_AI_simulation_enabled", "Group_simulate_input_func1"}},
        {item_id::Group_simulate_input_func1,
         "Simulation Value",
         {"func1_AI_simulate_value", "func1_AI_simulate_status_quality", "func1_AI_simulate_status_limit"}},
        {item_id::Page_simulation_output_func1,
         "Simulation (Output)",
         {"func1_AI_target_mode", "func1_AI_actual_mode", "Group_simulate_output_func1"}},
        {item_id::Group_simulate_output_func1,
         "Output Value",
         {"func1_AI_out_value", "func1_AI_out_status_quality", "func1_AI_out_status_limit"}},
        {item_id::Tab_s_func1,
         title,
         {"func1_AI_st_rev", "func1_AI_out_unit", "func1_AI_out_unit_text", "func1_AI_pv_ftime", "Tab_s_func1_batch",
          "Tab_s_func1_pv_range", "Tab_s_func1_outscale", "Tab_s_func1_limits", "Tab_s_func1_FSafe",
          "Tab_s_func1_interface"}},
        {item_id::Tab_m_func1,
         title,
         {"func1_AI_st_rev", "func1_AI_out_unit (ro)", "func1_AI_out_unit_text (ro)", "func1_AI_pv_ftime (ro)",
          "Tab_s_func1_batch", "Tab_m_func1_pv_range", "Tab_m_func1_outscale", "Tab_m_func1_limits",
          "Tab_m_func1_FSafe", "Tab_s_func1_interface"}},
        {item_id::Tab_s_func1_batch,
         "Batch Information",
         {"func1_AI_batch_id", "func1_AI_batch_unit", "func1_AI_batch_operation", "func1_AI_batch_phase"}},
        {item_id::Tab_s_func1_pv_range,
         "Process Value Scale",
         {"func1_AI_pv_lower_range_value", "func1_AI_pv_upper_range_value"}},
        {item_id::Tab_m_func1_pv_range,
         "Process Value Scale",
         {"func1_AI_pv_lower_range_value (ro)", "func1_AI_pv_upper_range_value (ro)"}},
        {item_id::Tab_s_func1_outscale,
         "Output scale",
         {"func1_AI_out_lower_range_value", "func1_AI_out_upper_range_value"}},
        {item_id::Tab_m_func1_outscale,
         "Output scale",
         {"func1_AI_out_lower_range_value (ro)", "func1_AI_out_upper_range_value (ro)"}},
        {item_id::Tab_s_func1_FSafe, "Fail Safe Mode", {"func1_AI_FSafeType", "func1_AI_FSafeValue"}},
        {item_id::Tab_m_func1_FSafe, "Fail Safe Mode", {"func1_AI_FSafeType (ro)", "func1_AI_FSafeValue (ro)"}},
        {item_id::Tab_s_func1_limits,
         "Output Limits",
         {"func1_AI_lo_lo_lim", "func1_AI_lo_lim", "func1_AI_hi_lim", "func1_AI_hi_hi_lim", "func1_AI_alarm_hys"}},
        {item_id::Tab_m_func1_limits,
         "Output Limits",
         {"func1_AI_lo_lo_lim (ro)", "func1_AI_lo_lim (ro)", "func1_AI_hi_lim (ro)", "func1_AI_hi_hi_lim (ro)",
          "func1_AI_alarm_hys (ro)"}},
        {item_id::Tab_s_func1_interface, "Human Interface", {"func1_AI_out_decimal_point"}},
    };
    // Collects the ID of each row so that the end of the test can tell whether the table covers
    // the whole block.
    Values seen;
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        seen.push_back(row.id);
        auto menu = run<CDDMenu>(row.id);
        EXPECT_EQ(menu->getAccess(), DDAccessOffline);
        // The label is compared in English only; other languages in the text are not looked at
        // here.
        EXPECT_EQ(english(text(menu->getLabel())), row.label);
        EXPECT_EQ(entriesOf(*menu), row.entries);
    }
    // All 32 menus of the block, IDs 190 to 221.
    std::sort(seen.begin(), seen.end());
    // Sorting makes the order of the table irrelevant. A forgotten menu leaves a gap and a doubled
    // row makes the list too long, so either one breaks the comparison: 221 - 190 + 1 = 32 IDs,
    // each exactly once.
    Values all;
    // The upper bound is included. The loop relies on the menu IDs following one another without
    // gaps, so a menu added in this range needs a row above.
    for (DDLong id = item_id::Val_func1_out_display; id <= item_id::Tab_s_func1_interface; ++id) all.push_back(id);
    EXPECT_EQ(seen, all);
}

TEST_F(FunctionBlockMenusTest, AccessComesFirstAndOnlyTheValueDisplaysAndTheOverviewHaveHelp)
{
    // The three spaces before "settings" are part of the expected text and must stay.
    const std::string outputHelp =
        "Output Value: Process variable (including transfer function and damping   settings). In MAN mode the "
        "output value may be specified by an operator.";
    for (DDLong id = item_id::Val_func1_out_display; id <= item_id::Tab_s_func1_interface; ++id) {
        SCOPED_TRACE(nameOf(id));
        auto menu = objectFor<CDDMenu>(id);
        Lines calls;
        {
            CallLog log(host);
            calculate(id, menu.get());
            calls = log.lines;
        }
        // The calls are indexed below, so a shorter log has to end the test here instead of being
        // read past its end.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0], "CDDMenu::putAccess(1)");
        // The label is put empty at first and gets its text later: Page_alarm_overview_func1
        // starts with "" here and ends up as "Overview" in the test above.
        EXPECT_EQ(calls[1], "CDDMenu::putLabel(\"\")");
        // The lambda is called on the spot so that the list can be const. It keeps the calls that
        // begin with "CDDMenu::putHelp", in the order in which they were made.
        const Lines helps = [&] {
            Lines found;
            for (const std::string& line : calls)
                if (line.rfind("CDDMenu::putHelp", 0) == 0) found.push_back(line);
            return found;
        }();
        const std::string help = text(menu->getHelp());
        switch (id) {
        case item_id::Val_func1_out_display:
        case item_id::BarVal_out_display_func1:
            // Help is put twice, first empty and then with its text, like the label. The count
            // must hold before the first entry is read.
            ASSERT_EQ(helps.size(), 2u);
            EXPECT_EQ(helps[0], "CDDMenu::putHelp(\"\")");
            EXPECT_EQ(english(help), outputHelp);
            break;
        case item_id::Page_alarm_overview_func1:
            ASSERT_EQ(helps.size(), 2u);
            EXPECT_EQ(english(help), "Column 1: limit, column 2: state, column 3: alarm value");
            break;
        default:
            // The other menus don't even put an empty help. Looking at the calls shows this, while
            // an empty help text alone could not.
            EXPECT_TRUE(helps.empty());
            break;
        }
    }
    // The same help under the two value displays' different labels.
    auto val = run<CDDMenu>(item_id::Val_func1_out_display);
    // The texts are compared whole, without english(), so the helps must agree in all their
    // languages. The third comparison ties them to the help of the output variable itself, so a
    // change to one must be made in all three places.
    auto bar = run<CDDMenu>(item_id::BarVal_out_display_func1);
    EXPECT_EQ(text(val->getHelp()), text(bar->getHelp()));
    EXPECT_EQ(text(val->getHelp()), text(variable(item_id::func1_AI_out_value)->getHelp()));
    EXPECT_NE(text(val->getLabel()), text(bar->getLabel()));
}

TEST_F(FunctionBlockMenusTest, MemberEntriesAskTheHostTwicePerCollectionAndKeepNothing)
{
    // Every member entry costs two collection requests and one member resolution. The overview has
    // eight such entries, hence 16 and 8; the output group has one, hence 2 and 1.
    const struct {
        DDLong id;
        int collections;
        int members;
    } rows[] = {
        {item_id::Page_alarm_overview_func1, 16, 8},
        {item_id::Group_display_func1_out, 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        // The host's counters run on from row to row, so each row compares differences and not
        // totals.
        const int collectionsBefore = host.collectionRequests;
        const int membersBefore = host.memberResolutions;
        // Counted before the menu exists and again after it has gone. Anything the calculation
        // kept, such as a collection or a member, would leave the second count higher.
        const long liveBefore = CDDPersistent::liveObjects();
        Lines hostCalls;
        {
            auto menu = objectFor<CDDMenu>(row.id);
            CallLog log(host);
            calculate(row.id, menu.get(), 41);
            // Keeps the calls made to the host and drops those that fill the menu, so that
            // positions in hostCalls follow the host traffic alone.
            for (const std::string& line : log.lines)
                if (line.rfind("host.", 0) == 0) hostCalls.push_back(line);
        }
        EXPECT_EQ(CDDPersistent::liveObjects(), liveBefore);
        EXPECT_EQ(host.collectionRequests - collectionsBefore, row.collections);
        EXPECT_EQ(host.memberResolutions - membersBefore, row.members);
        // For each entry: the collection, its member, the collection again.
        ASSERT_EQ(hostCalls.size(), static_cast<std::size_t>(row.collections + row.members));
        // Walks the calls in threes: for the overview 16 + 8 = 24 calls make eight groups starting
        // at 0, 3, up to 21. The size check above is fatal because i + 1 and i + 2 would otherwise
        // run past the end.
        for (std::size_t i = 0; i < hostCalls.size(); i += 3) {
            EXPECT_EQ(hostCalls[i].rfind("host.getCollection(", 0), 0u) << i;
            EXPECT_EQ(hostCalls[i + 1].rfind("host.resolveMember(", 0), 0u) << i;
            // The whole line is compared, arguments included, so the second request must be for
            // the same collection as the first.
            EXPECT_EQ(hostCalls[i + 2], hostCalls[i]) << i;
        }
    }
}

TEST_F(FunctionBlockMenusTest, MemberEntriesTheHostCannotResolveAreLeftOut)
{
    host.nullMembers = true;
    auto overview = run<CDDMenu>(item_id::Page_alarm_overview_func1);
    EXPECT_EQ(entriesOf(*overview), (Lines{"func1_AI_hi_hi_lim (ro)", "func1_AI_hi_lim (ro)", "func1_AI_lo_lim (ro)",
                                           "func1_AI_lo_lo_lim (ro)"}));

    // A host that knows nothing of func1_short: the member has no item.
    host.nullMembers = false;
    // This undoes part of SetUp. Members can be resolved again by now, so the missing collection
    // is the one cause of the missing entry.
    host.collections.erase(item_id::func1_short);
    auto group = run<CDDMenu>(item_id::Group_display_func1_out);
    // Of the group's four entries the alarm sum is left out; the mode and the two status entries
    // don't depend on the collection.
    EXPECT_EQ(entriesOf(*group).size(), 3u);
}

}  // namespace
}  // namespace fb_tests
