// What every menu here shares: the given object back, marked available, the
// offline access first, the empty label before its own, no help, the same
// contents on each request, and no library object left behind.
#include "device_menus_fixture.h"

namespace device_menus_tests {
namespace {

// Each menu is run twice while the first result is still alive, so the second run cannot lean on
// an object being reused.
TEST_F(FirstMenusTest, EveryMenuFillsItsObjectInTheCommonShapeAndLeavesNothingBehind)
{
    setValue(item_id::trans1_lin_type, CDDCommonVariant(1));
    // The two table menus take their label from this value, and the loop requires a label with
    // text for every menu.
    setValue(item_id::phys_device_id, CDDCommonVariant("KALMORA S"));
    for (DDLong id : firstMenus()) {
        SCOPED_TRACE(nameOf(id));
        const long before = CDDPersistent::liveObjects();
        {
            const MenuRun first = run(id);
            const CDDMenu& menu = *first.menu;
            EXPECT_TRUE(menu.getAttributesAvailable());
            ASSERT_GE(first.calls.size(), 3u);
            // The two row V0 pages are the exceptions here: they set access 0, the others 1.
            const bool online = id == item_id::Tab_s_OV_v0 || id == item_id::Tab_m_OV_v0;
            EXPECT_EQ(first.calls[0], online ? "CDDMenu::putAccess(0)" : "CDDMenu::putAccess(1)");
            EXPECT_EQ(first.calls[1], "CDDMenu::putLabel(\"\")");
            // One call in the whole log means that the access set first is also the one that
            // stays.
            EXPECT_EQ(std::count_if(first.calls.begin(), first.calls.end(),
                                    [](const std::string& l) { return l.rfind("CDDMenu::putAccess(", 0) == 0; }),
                      1);
            EXPECT_FALSE(text(menu.getLabel()).empty());
            const bool withHelp = id == item_id::OnlineDialog_reset || id == item_id::OnlineDialog_write_locking;
            EXPECT_EQ(menu.getHelp().has_value(), withHelp);
            const Lines shown = entriesOf(menu);
            for (const std::string& line : shown) EXPECT_EQ(line.find("<none>"), std::string::npos) << line;
            EXPECT_EQ(menu.getPreReadActions(), nullptr);

            const MenuRun second = run(id);
            // The logs must match call for call, so a run that saved a host request by keeping an
            // earlier answer would fail even with equal entries.
            EXPECT_EQ(second.calls, first.calls);
            EXPECT_EQ(entriesOf(*second.menu), shown);
        }
        // Both runs have left their scope here, so objects remaining from either would show.
        EXPECT_EQ(CDDPersistent::liveObjects(), before);
    }
}

TEST_F(FirstMenusTest, PageWithoutEntriesStillGetsAnEmptyList)
{
    const MenuRun result = run(item_id::Tab_s_trans1_opconds_proc);
    // Must be fatal, since the next line dereferences the list. A menu without a list and one with
    // an empty list are different results.
    ASSERT_NE(result.menu->getMenuItems(), nullptr);
    EXPECT_EQ(result.menu->getMenuItems()->getCount(), 0u);
    EXPECT_TRUE(result.menu->getAttributesAvailable());
    EXPECT_EQ(text(result.menu->getLabel()),
              "Process Conditions  |de|Prozeßbedingungen  |fr|Conditions du processus  |it|Condizioni di processo  "
              "|es|Condiciones de proceso");
}

TEST_F(FirstMenusTest, TablesBearTheProductDesignationTheHostHoldsNow)
{
    for (DDLong id : {item_id::Table_Main_Specialist, item_id::Table_Main_Maintenance}) {
        SCOPED_TRACE(nameOf(id));
        // The value changes between runs on the same host, so a label kept from an earlier run
        // would not match the next designation.
        for (const char* designation : {"KALMORA S", "Other 12", ""}) {
            setValue(item_id::phys_device_id, CDDCommonVariant(designation));
            const int readsBefore = host.totalValueReads;
            const MenuRun result = run(id);
            // One read per run, made anew each time, is what lets the label follow the host.
            EXPECT_EQ(host.totalValueReads - readsBefore, 1);
            EXPECT_EQ(host.valueReads[item_id::phys_device_id] > 0, true);
            EXPECT_EQ(text(result.menu->getLabel()), designation);
            EXPECT_EQ(entriesOf(*result.menu).size(), 2u);
        }
    }
}

}  // namespace
}  // namespace device_menus_tests
