// The level/volume table's items as the host receives them: the 42 local
// points, the attributes of the read and write methods, and the two menus.
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "items/item_fixture.h"
#include "linearisation/level_points.h"

namespace item_tests {
namespace {

using linearisation::kLevelPointCount;
using Names = std::vector<std::string>;


// The label of a point, made here from its number: "NN Input x|de|NN Eingabe x".
std::string pointLabel(int point, char axis)
{
    // The longest label, such as "21 Input x|de|21 Eingabe x", takes 26 characters and its
    // terminator, so 64 leaves ample room.
    char text[64];
    // The number is padded to two digits in both languages: 9 and 'y' give "09 Input y|de|09
    // Eingabe y".
    std::snprintf(text, sizeof text, "%02d Input %c|de|%02d Eingabe %c", point, axis, point, axis);
    return text;
}

// Each test is bracketed by a count of live library objects, so an item calculation that leaves an
// object behind fails the test that ran it.
class LevelTableItems : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // Taken after the base set-up, so that objects alive by then belong to the baseline and do
        // not count as leaks.
        m_liveAtStart = CDDPersistent::liveObjects();
    }
    void TearDown() override
    {
        // Emptied before the count below, so that nothing a test stored in the host is still held
        // when the numbers are compared.
        host.values.clear();  // the test's own values
        EXPECT_EQ(CDDPersistent::liveObjects(), m_liveAtStart) << "library objects leaked";
    }

    // Makes an object for the item, lets the library fill it and hands ownership to the caller.
    // The calculation must return the very object passed in and mark its attributes available.
    // These checks do not stop the test, so the object is returned even when one fails.
    template <class Object>
    std::unique_ptr<Object> calculated(DDLong id, int context = 5)
    {
        auto object = objectFor<Object>(id);
        EXPECT_EQ(calculate(id, object.get(), context), object.get()) << nameOf(id);
        EXPECT_TRUE(object->getAttributesAvailable()) << nameOf(id);
        return object;
    }

    // Sets the host value from which the points and the write method derive their attributes. It
    // takes effect at the next calculation; an object already calculated has to be calculated
    // again.
    void editMode(int mode) { setValue(item_id::trans1_lin_tab_edit_mode, CDDCommonVariant(mode)); }

private:
    long m_liveAtStart = 0;
};

// ---------------------------------------------------------------- points

TEST_F(LevelTableItems, EveryPointIsALocalFloatWithItsLabel)
{
    editMode(0);
    for (int point = 1; point <= kLevelPointCount; ++point) {
        // The ids form two adjoining blocks: levels 965 to 985, then volumes 986 to 1006. Point 1
        // is therefore 965 and 986, and point 21 is 985 and 1006.
        const std::pair<DDLong, char> family[] = {{964 + point, 'x'}, {985 + point, 'y'}};
        for (const auto& [id, axis] : family) {
            auto variable = calculated<CDDVariable>(id);
            const std::string name = nameOf(id);
            EXPECT_EQ(name, "lin_table_" + std::to_string(point) + (axis == 'x' ? "_sem_level" : "_sem_volume"));
            EXPECT_EQ(text(variable->getLabel()), pointLabel(point, axis)) << name;
            EXPECT_FALSE(variable->getHelp().has_value()) << name;
            // Comparing the whole mask shows that the local class is set and that no other class
            // is.
            EXPECT_EQ(variable->getClassInfo().getMask(), 1u << DDVariableClassLocal) << name;
            const CDDType* type = variable->getTypeInfo();
            // Fatal, unlike the checks around it, because the lines below dereference the type.
            ASSERT_NE(type, nullptr) << name;
            EXPECT_EQ(type->getType(), DDTypeFloat) << name;
            EXPECT_EQ(type->getScalingFactor(), 1.0) << name;
            EXPECT_EQ(text(type->getDisplayFormat()), "%G") << name;
            EXPECT_EQ(text(type->getEditFormat()), "%G") << name;
            EXPECT_EQ(type->getMaxRangeNo(), -1) << name;
            ASSERT_TRUE(type->getDefaultValue().has_value()) << name;
            // The kind is checked apart from the value, since a zero of another kind would not be
            // the same default.
            EXPECT_EQ(type->getDefaultValue()->getKind(), CDDCommonVariant::Double) << name;
            EXPECT_EQ(type->getDefaultValue()->getDouble(), 0.0) << name;
            EXPECT_EQ(variable->getConstantUnit(), std::nullopt) << name;
            EXPECT_EQ(variable->getPreReadActions(), nullptr) << name;
        }
    }
    // The bounds as the spelled-out labels give them.
    EXPECT_EQ(pointLabel(9, 'y'), "09 Input y|de|09 Eingabe y");
    EXPECT_EQ(pointLabel(21, 'x'), "21 Input x|de|21 Eingabe x");
}

TEST_F(LevelTableItems, PointsAreWritableOnlyWhileTheTableIsEditedByHand)
{
    // Only mode 1 opens the points for writing; 17 stands for a value outside the run of small
    // modes.
    const std::pair<int, bool> modes[] = {{0, false}, {1, true}, {2, false}, {3, false}, {17, false}};
    for (const auto& [mode, writable] : modes) {
        editMode(mode);
        // This walks both blocks in one go, which relies on the level and volume ids being
        // consecutive.
        for (DDLong id = item_id::lin_table_1_sem_level; id <= item_id::lin_table_21_sem_volume; ++id) {
            // Cleared for each item, so that the count checked below belongs to a single
            // calculation.
            host.valueReads.clear();
            auto variable = calculated<CDDVariable>(id);
            EXPECT_EQ(variable->getHandling(DDHandlingRead), true) << nameOf(id) << " mode " << mode;
            EXPECT_EQ(variable->getHandling(DDHandlingWrite), writable) << nameOf(id) << " mode " << mode;
            // The whole map is compared: the edit mode is read exactly once and no other host
            // value is asked for.
            EXPECT_EQ(host.valueReads, (std::map<DDLong, int>{{item_id::trans1_lin_tab_edit_mode, 1}}));
        }
    }
    // Without a value from the host the point stays read-only.
    host.values.clear();
    auto variable = calculated<CDDVariable>(item_id::lin_table_7_sem_volume);
    EXPECT_EQ(variable->getHandling(DDHandlingWrite), false);
}

TEST_F(LevelTableItems, PointCallOrder)
{
    // With mode 1 the write handling is put as true, so its line survives the filter below.
    editMode(1);
    CallLog log(host);
    calculated<CDDVariable>(item_id::lin_table_9_sem_volume);
    Names calls;
    // Calls that end in a false argument are dropped, which leaves the flags that are switched on
    // and the calls without a flag.
    for (const std::string& line : log.lines)
        if (line.find(", false)") == std::string::npos) calls.push_back(line);
    // The label is first put empty and then filled, and the attributes are declared available only
    // after everything else is in place.
    const Names expected = {
        "CDDVariable::putLabel(\"\")",
        "CDDVariable::putLabel(\"09 Input y|de|09 Eingabe y\")",
        "CDDVariableClass::putClassInfo(12, true)",
        "host.getVariableValue(trans1_lin_tab_edit_mode)",
        "CDDVariable::putHandling(0, true)",  // write
        "CDDVariable::putHandling(1, true)",  // read
        "CDDType::CDDType(0)",
        "CDDVariable::setTypeInfo(0)",
        "CDDType::putScalingFactor(1)",
        "CDDType::putDisplayFormat(\"%G\")",
        "CDDType::putEditFormat(\"%G\")",
        "CDDType::putMaxRangeNo(-1)",
        "CDDType::putDefaultValue(0)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(calls, expected);
}

// ---------------------------------------------------------------- methods

TEST_F(LevelTableItems, ReadAndWriteMethodAttributes)
{
    struct Case {
        DDLong id;
        const char* label;
        const char* help;
    };
    // The two read methods share their label and help, so they differ here by id alone.
    const Case cases[] = {
        {item_id::read_linearization_table, "Read Linearisation Table|de|Linearisierungstabelle lesen",
         "Read all linearisation points from device|de|Lesen aller Stützstellen vom Gerät"},
        {item_id::read_linearization_table_offline, "Read Linearisation Table|de|Linearisierungstabelle lesen",
         "Read all linearisation points from device|de|Lesen aller Stützstellen vom Gerät"},
        {item_id::write_linearization_table, "Write Linearisation Table|de|Linearisierungstabelle schreiben",
         "Write all linearisation points to device|de|Schreiben aller Stützstellen zum Gerät"},
    };
    for (int mode : {0, 1, 2}) {
        editMode(mode);
        for (const Case& c : cases) {
            auto method = calculated<CDDMethod>(c.id);
            EXPECT_EQ(text(method->getLabel()), c.label) << nameOf(c.id);
            EXPECT_EQ(text(method->getHelp()), c.help) << nameOf(c.id);
            EXPECT_EQ(method->getClassInfo().getMask(), 1u << DDMethodClassBit14) << nameOf(c.id);
            // Online access is expected of the offline read method as well.
            EXPECT_EQ(method->getAccess(), DDAccessOnline) << nameOf(c.id);
            // Only the write depends on the edit mode.
            const bool valid = c.id != item_id::write_linearization_table || mode == 1;
            EXPECT_EQ(method->getValidity(), valid) << nameOf(c.id) << " mode " << mode;
        }
    }
}

// ---------------------------------------------------------------- menus

struct EntryView {
    std::string name;
    // Empty when the entry carries no read-only qualification, which is kept distinct from one set
    // to false.
    std::optional<bool> readOnly;
    bool operator==(const EntryView&) const = default;
};

std::vector<EntryView> entries(const CDDMenu& menu)
{
    std::vector<EntryView> views;
    const CDDMenuItemList* list = menu.getMenuItems();
    if (list == nullptr) return views;
    for (std::size_t i = 0; i < list->getCount(); ++i) {
        const CDDMenuItem& item = list->getAt(i);
        views.push_back({item.getDefinition() ? item.getDefinition()->name().bytes() : "<none>",
                         item.getQualification(DDQualificationReadOnly)});
    }
    return views;
}

TEST_F(LevelTableItems, MenusListEachPointsLevelBesideItsVolume)
{
    std::vector<EntryView> points;
    std::vector<EntryView> readOnlyPoints;
    for (int point = 1; point <= kLevelPointCount; ++point) {
        for (const char* kind : {"_sem_level", "_sem_volume"}) {
            const std::string name = "lin_table_" + std::to_string(point) + kind;
            points.push_back({name, std::nullopt});
            // The offline menu qualifies every point as read-only and has no method entries: 42
            // entries against 44 online.
            readOnlyPoints.push_back({name, true});
        }
    }
    std::vector<EntryView> online = points;
    online.push_back({"read_linearization_table", std::nullopt});
    online.push_back({"write_linearization_table", std::nullopt});

    const std::tuple<DDLong, enumDDAccessType, std::vector<EntryView>> menus[] = {
        {item_id::CWLinearisationMenu, DDAccessOnline, online},
        {item_id::CWLinearisationMenuOffline, DDAccessOffline, readOnlyPoints},
    };
    for (int mode : {0, 1}) {
        editMode(mode);
        for (const auto& [id, access, expected] : menus) {
            // Made outside the context loop, so that entries left over from the first calculation
            // would show up as duplicates in the second.
            auto menu = objectFor<CDDMenu>(id);
            // A second calculation of the same object starts a fresh list;
            // the context makes no difference.
            for (int context : {5, 9}) {
                host.valueReads.clear();
                EXPECT_EQ(calculate(id, menu.get(), context), menu.get());
                EXPECT_TRUE(menu->getAttributesAvailable());
                EXPECT_EQ(text(menu->getLabel()), "Linearisation table|de|Linearisierungstabelle") << nameOf(id);
                EXPECT_FALSE(menu->getHelp().has_value()) << nameOf(id);
                EXPECT_EQ(menu->getAccess(), access) << nameOf(id);
                EXPECT_EQ(entries(*menu), expected) << nameOf(id);
                // The menus ask the host for no value, which is why both edit modes expect the
                // same entries.
                EXPECT_TRUE(host.valueReads.empty()) << nameOf(id);
            }
        }
    }
}

TEST_F(LevelTableItems, MenuCallOrder)
{
    CallLog log(host);
    calculated<CDDMenu>(item_id::CWLinearisationMenuOffline);
    // Fatal, because the slice below would run past the end of a shorter log.
    ASSERT_GE(log.lines.size(), 8u);
    const Names head(log.lines.begin(), log.lines.begin() + 8);
    // The list is attached to the menu while still empty and filled afterwards, and each entry
    // gets its qualification before it is added. Eight lines reach to the first point.
    const Names expected = {
        "CDDMenu::putLabel(\"\")",
        "CDDMenu::putLabel(\"Linearisation table|de|Linearisierungstabelle\")",
        "CDDMenu::putAccess(1)",
        "CDDMenuItemList::CDDMenuItemList()",
        "CDDMenu::setMenuItems([])",
        "CDDMenuItem::CDDMenuItem(lin_table_1_sem_level)",
        "CDDMenuItem::putQualification(1, true)",
        "CDDMenuItemList::Add(lin_table_1_sem_level, -1, -1)",
    };
    EXPECT_EQ(head, expected);
    EXPECT_EQ(log.lines.back(), "CDDObject::putAttributesAvailable(true)");
}

}  // namespace
}  // namespace item_tests
