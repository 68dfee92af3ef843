// What every menu of the DTM's trees shares: it fills the object it is given
// and returns it marked available, sets its access once with its own code at
// its own place, builds the same contents on every request without reading
// any variable, and leaves no library object behind.
#include <stdexcept>

#include "menus_fixture.h"

namespace menus_tests {
namespace {

std::string expectedPlace(DDLong id)
{
    switch (id) {
    case item_id::Online_Root_RB:
    case item_id::Offline_Root_RB:
    case item_id::Tab_s_OV_v0_offline:
    case item_id::Tab_s_OV_v0_online:
    case item_id::Page_display_meas_value:
    case item_id::Page_display_output:
    case item_id::DTM_Observe:
        return "first";
    case item_id::DTM_offline_root_menu:
    case item_id::DTM_online_root_menu:
        return "after label";
    default:
        return "last";
    }
}

// The offline side runs up to the last offline matrix page.
std::string expectedAccess(DDLong id) { return id <= item_id::Tab_s_OV_vA_offline ? "1" : "0"; }

TEST_F(MenusTest, EveryMenuFillsItsObjectWithItsAccessAtItsPlaceAndLeavesNothingBehind)
{
    // Values a condition could read; no menu here has one.
    setValue(item_id::trans1_lin_type, CDDCommonVariant(0));
    setValue(item_id::func1_AI_target_mode, CDDCommonVariant(16));

    const std::vector<DDLong> ids = allMenus();
    ASSERT_EQ(ids.size(), 88u);
    for (DDLong id : ids) {
        SCOPED_TRACE(nameOf(id));
        const long before = CDDPersistent::liveObjects();
        {
            const MenuRun first = run(id);
            const CDDMenu& menu = *first.menu;
            EXPECT_TRUE(menu.getAttributesAvailable());
            EXPECT_EQ(accessPlace(first.calls), expectedPlace(id));
            const auto access = std::find_if(first.calls.begin(), first.calls.end(), [](const std::string& l) {
                return l.rfind("CDDMenu::putAccess(", 0) == 0;
            });
            ASSERT_NE(access, first.calls.end());
            EXPECT_EQ(*access, "CDDMenu::putAccess(" + expectedAccess(id) + ")");

            // The label goes first to the empty text, then to its own.
            Lines labels;
            for (const std::string& line : first.calls)
                if (line.rfind("CDDMenu::putLabel(", 0) == 0) labels.push_back(line);
            ASSERT_EQ(labels.size(), 2u);
            EXPECT_EQ(labels[0], "CDDMenu::putLabel(\"\")");
            ASSERT_TRUE(menu.getLabel().has_value());
            EXPECT_FALSE(menu.getLabel()->bytes().empty());

            // Entries on definitions only, none left without one; no actions.
            const Lines shown = entriesOf(menu);
            EXPECT_FALSE(shown.empty());
            for (const std::string& line : shown) EXPECT_EQ(line.find("<none>"), std::string::npos) << line;
            EXPECT_EQ(menu.getPreReadActions(), nullptr);
            EXPECT_EQ(menu.getPostWriteActions(), nullptr);

            // A second request builds the same menu by the same calls.
            const MenuRun second = run(id);
            EXPECT_EQ(second.calls, first.calls);
            EXPECT_EQ(entriesOf(*second.menu), shown);
        }
        EXPECT_EQ(CDDPersistent::liveObjects(), before);
    }
    EXPECT_EQ(host.totalValueReads, 0);
}

TEST_F(MenusTest, OnlyThreeMenusCarryAHelp)
{
    for (DDLong id : allMenus()) {
        const bool withHelp = id == item_id::Page_alarm_overview_func1_online || id == item_id::DTM_LockUnlock ||
                              id == item_id::DTM_Reset;
        const MenuRun result = run(id);
        EXPECT_EQ(result.menu->getHelp().has_value(), withHelp) << nameOf(id);
        if (!withHelp) continue;
        // Empty first, then the text, right after the label.
        const auto at = std::find(result.calls.begin(), result.calls.end(), "CDDMenu::putHelp(\"\")");
        ASSERT_NE(at, result.calls.end()) << nameOf(id);
        EXPECT_EQ((at - 1)->rfind("CDDMenu::putLabel(\"", 0), 0u) << nameOf(id);
        EXPECT_EQ((at + 1)->rfind("CDDMenu::putHelp(\"" + english(result.menu->getHelp()->bytes()), 0), 0u);
    }
}

// A host whose member resolution fails partway through a page: the objects
// the page already received from the host are still released.
class ThrowingHost : public item_tests::LoggingHost {
public:
    CDDObject* resolveMember(int context, CDDCollection* collection, CStrPP memberName) override
    {
        if (++resolutions == throwAt) throw std::runtime_error("host failure");
        return LoggingHost::resolveMember(context, collection, memberName);
    }
    int resolutions = 0;
    int throwAt = 0;
};

TEST_F(MenusTest, AnExceptionFromTheHostLeavesNoHostObjectBehind)
{
    ThrowingHost failing;
    failing.collections[item_id::profil_par].reset(host.collections[item_id::profil_par]->clone());
    CAttributeCalculation own;
    own.initialize(&failing);
    own.buildDefinitions();

    for (int throwAt : {1, 5, 9}) {
        SCOPED_TRACE(throwAt);
        failing.resolutions = 0;
        failing.throwAt = throwAt;
        const long before = CDDPersistent::liveObjects();
        {
            CDDMenu menu(*own.definitionTable[item_id::Tab_s_OV_vA_online]);
            EXPECT_THROW(own.calculateAttributes01(5, &menu), std::runtime_error);
            EXPECT_FALSE(menu.getAttributesAvailable());
            // The entries before the failing member are in.
            ASSERT_NE(menu.getMenuItems(), nullptr);
            EXPECT_EQ(menu.getMenuItems()->getCount(), static_cast<std::size_t>(throwAt - 1));
        }
        EXPECT_EQ(CDDPersistent::liveObjects(), before);
    }
}

}  // namespace
}  // namespace menus_tests
