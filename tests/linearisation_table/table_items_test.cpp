// The user characteristic's items as the host receives them: the count, the
// coordinate pairs with their actions, the point commands and the entry page.
#include <string>
#include <vector>

#include "items/item_fixture.h"
#include "linearisation/table_points.h"

namespace item_tests {
namespace {

using linearisation::kPointCount;
using linearisation::xValue;
using linearisation::yValue;
using Names = std::vector<std::string>;


Names names(const CDDDefinitionList* list)
{
    Names result;
    if (list == nullptr) return {"<none>"};
    for (std::size_t i = 0; i < list->getCount(); ++i) result.push_back(list->getAt(i).name().bytes());
    return result;
}

// Each test fills items through calculated() and inspects the result. Around the body the fixture
// compares the number of live library objects, so an item's function that leaves an object behind
// fails the test too. The body's locals are destroyed before TearDown runs; what still counts by
// then is held elsewhere.
class TableItems : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // Taken after the base set-up, so that objects created there belong to the baseline and
        // are not reported as leaks.
        m_liveAtStart = CDDPersistent::liveObjects();
    }
    void TearDown() override { EXPECT_EQ(CDDPersistent::liveObjects(), m_liveAtStart) << "library objects leaked"; }

    // The item's function on a fresh object, which must come back filled.
    template <class Object>
    std::unique_ptr<Object> calculated(DDLong id)
    {
        auto object = objectFor<Object>(id);
        // The function has to return the very object it was given. These are expectations because
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value; the caller
        // gets the object even after a failed check.
        EXPECT_EQ(calculate(id, object.get()), object.get()) << nameOf(id);
        EXPECT_TRUE(object->getAttributesAvailable()) << nameOf(id);
        return object;
    }

private:
    long m_liveAtStart = 0;
};

// ---------------------------------------------------------------- variables

TEST_F(TableItems, VariablesCarryTheirRegisteredClassAndType)
{
    // The ids are walked as one unbroken range, so each id between the bounds must belong to a
    // registered variable. An item of another kind placed in between would be calculated here as a
    // CDDVariable.
    for (DDLong id = item_id::trans1_tab_coordinate_number_loc; id <= item_id::trans1_tab_x_value_30; ++id) {
        const ItemRecord* record = findItem(id);
        host.valueReads.clear();
        auto variable = calculated<CDDVariable>(id);
        EXPECT_EQ(variable->getClassInfo().getMask(), registeredVariable(id).classBits) << record->name;
        ASSERT_NE(variable->getTypeInfo(), nullptr) << record->name;
        EXPECT_EQ(variable->getTypeInfo()->getType(), registeredVariable(id).type) << record->name;
        EXPECT_TRUE(host.valueReads.empty()) << record->name << " reads no value";
    }
}

TEST_F(TableItems, CountRunsFromZeroToThirtyOneWithoutRightsOrActions)
{
    CallLog log(host);
    auto count = calculated<CDDVariable>(item_id::trans1_tab_coordinate_number_loc);
    EXPECT_EQ(text(count->getLabel()), "Number of used Coordinates  |de|Anzahl benutzter Stützstellen");
    EXPECT_EQ(text(count->getHelp()), "The actual number of used coordinates.  |de|Aktuelle Anzahl benutzter Stützstellen.");
    const CDDType& type = *count->getTypeInfo();
    EXPECT_EQ(type.getSize(), 1);
    EXPECT_EQ(text(type.getDisplayFormat()), "%u");
    EXPECT_EQ(text(type.getEditFormat()), "%u");
    // The highest range number is 0, so there is one range, with its limits at index 0. The upper
    // limit is 31 because the points are numbered 0 to 30 and a table may use them all.
    EXPECT_EQ(type.getMaxRangeNo(), 0);
    EXPECT_EQ(type.getMinValues().at(0).getInt(), 0);
    EXPECT_EQ(type.getMaxValues().at(0).getInt(), 31);
    EXPECT_EQ(type.getDefaultValue()->getInt(), 0);
    // With no recorded call the loop below would pass without checking anything.
    ASSERT_FALSE(log.lines.empty());
    for (const std::string& line : log.lines) {
        // Part of a name is searched for, so "Actions" matches setPreReadActions as well as
        // setPreWriteActions. A call that merely clears a right would fail too.
        EXPECT_EQ(line.find("Handling"), std::string::npos) << line;
        EXPECT_EQ(line.find("Actions"), std::string::npos) << line;
    }
}

TEST_F(TableItems, CoordinatesHaveLabelsHelpsDefaultsAndRights)
{
    const std::string inputHead = "Input value of the coordinate. Defines the input value of the point   specified";
    const std::string outputHead = "Output value of the coordinate. Defines the output value of the point   specified";
    struct Case {
        int point;
        double expectedDefault;
    };
    // Decimal literals of six digits, not quotients.
    for (const Case c : {Case{0, 0.0}, Case{1, 0.0333333}, Case{10, 0.333333}, Case{15, 0.5}, Case{30, 1.0}}) {
        auto x = calculated<CDDVariable>(xValue(c.point));
        auto y = calculated<CDDVariable>(yValue(c.point));
        const std::string n = std::to_string(c.point);
        EXPECT_EQ(text(x->getLabel()), "          x[" + n + "]");
        EXPECT_EQ(text(y->getLabel()), "          y[" + n + "]");
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(text(x->getHelp()).rfind(inputHead, 0), 0u) << n;
        EXPECT_EQ(text(y->getHelp()).rfind(outputHead, 0), 0u) << n;
        for (CDDVariable* variable : {x.get(), y.get()}) {
            const CDDType& type = *variable->getTypeInfo();
            // Compared exactly: a default calculated as 1.0 / 30 would be 0.03333333... and not
            // equal 0.0333333, so the item has to keep the shortened literal.
            EXPECT_EQ(type.getDefaultValue()->getDouble(), c.expectedDefault) << n;
            EXPECT_EQ(text(type.getDisplayFormat()), "%G");
            EXPECT_EQ(text(type.getEditFormat()), "%G");
            // A highest range number of -1 goes with no range at all, so both limit lists must be
            // empty.
            EXPECT_EQ(type.getMaxRangeNo(), -1);
            EXPECT_TRUE(type.getMinValues().empty() && type.getMaxValues().empty());
            EXPECT_FALSE(type.getSize().has_value());
            EXPECT_EQ(variable->getHandling(DDHandlingRead), true);
            EXPECT_EQ(variable->getHandling(DDHandlingWrite), true);
        }
    }
    // The input help ends with one blank, the output help without.
    auto x = calculated<CDDVariable>(xValue(4));
    auto y = calculated<CDDVariable>(yValue(4));
    EXPECT_TRUE(text(x->getHelp()).ends_with("definida por el usuario). "));
    EXPECT_TRUE(text(y->getHelp()).ends_with("por el usuario)."));
    EXPECT_NE(text(y->getHelp()).find("|fr|Valeur de sortie du noeud d'interpolation. Définit"), std::string::npos);
}

// A pair is bracketed by its actions: the point is selected before x is written, and the end
// method runs after y is written. y selects nothing itself, so it relies on x having gone first.
TEST_F(TableItems, PairsSelectTheirPointAndTheFirstOpensTheDownload)
{
    const Names none = {"<none>"};
    for (int point = 0; point < kPointCount; ++point) {
        auto x = calculated<CDDVariable>(xValue(point));
        auto y = calculated<CDDVariable>(yValue(point));
        const std::string select = "method_set_tab_entry_" + std::to_string(point);
        EXPECT_EQ(names(x->getPreReadActions()), Names{select});
        // Opening must come before selecting. Point 0 gives method_start_table_transfer, then
        // method_set_tab_entry_0; point 1 gives just method_set_tab_entry_1.
        const Names preWrite = point == 0 ? Names{"method_start_table_transfer", select} : Names{select};
        EXPECT_EQ(names(x->getPreWriteActions()), preWrite);
        EXPECT_EQ(names(x->getPostWriteActions()), none);
        EXPECT_EQ(names(x->getPostReadActions()), none);
        EXPECT_EQ(names(y->getPostWriteActions()), Names{"method_end_table_transfer"});
        EXPECT_EQ(names(y->getPreReadActions()), none);
        EXPECT_EQ(names(y->getPreWriteActions()), none);
    }
}

TEST_F(TableItems, CoordinateCallOrder)
{
    CallLog log(host);
    // Point 0 is the one whose x has two pre-write actions, so its log also fixes the order in
    // which they are added.
    calculated<CDDVariable>(xValue(0));
    // The resets clear bits and rights; what follows them is the item's own.
    Names calls;
    // The second condition drops the long help text, which begins with "Input"; the empty
    // putHelp("") ahead of it stays in the list.
    for (const std::string& line : log.lines)
        if (line.find(", false)") == std::string::npos && line.find("putHelp(\"I") == std::string::npos)
            calls.push_back(line);
    // The type is attached to the variable right after it is built and filled afterwards. The
    // action lists go the other way round: filled first, then set. putAttributesAvailable comes
    // last, once the rest is in place.
    const Names expected = {
        "CDDVariable::putLabel(\"\")",
        "CDDVariable::putLabel(\"          x[0]\")",
        "CDDVariable::putHelp(\"\")",
        "CDDVariableClass::putClassInfo(14, true)",
        "CDDType::CDDType(0)",
        "CDDVariable::setTypeInfo(0)",
        "CDDType::putScalingFactor(1)",
        "CDDType::putDisplayFormat(\"%G\")",
        "CDDType::putEditFormat(\"%G\")",
        "CDDType::putMaxRangeNo(-1)",
        "CDDType::putDefaultValue(0)",
        "CDDVariable::putHandling(1, true)",
        "CDDVariable::putHandling(0, true)",
        "CDDDefinitionList::CDDDefinitionList()",
        "CDDDefinitionList::Add(method_set_tab_entry_0, -1, -1)",
        "CDDVariable::setPreReadActions([method_set_tab_entry_0])",
        "CDDDefinitionList::CDDDefinitionList()",
        "CDDDefinitionList::Add(method_start_table_transfer, -1, -1)",
        "CDDDefinitionList::Add(method_set_tab_entry_0, -1, -1)",
        "CDDVariable::setPreWriteActions([method_start_table_transfer, method_set_tab_entry_0])",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(calls, expected);
}

// ---------------------------------------------------------------- commands

TEST_F(TableItems, CommandsCarryXThenYThroughTheTableValue)
{
    for (int point = 0; point < kPointCount; ++point) {
        const std::vector<DataItemView> pair = {{nameOf(xValue(point)), 0}, {nameOf(yValue(point)), 0}};
        std::vector<std::pair<DDLong, bool>> commands = {{linearisation::readCommand(point), false}};
        // Each point has a read command, but a write command is expected just for the points below
        // kWrittenPointCount.
        if (point < linearisation::kWrittenPointCount) commands.push_back({linearisation::writeCommand(point), true});
        for (const auto& [id, write] : commands) {
            CallLog log(host);
            auto command = calculated<CDDCommand>(id);
            EXPECT_EQ(command->getOperation(), write ? DDOperationWrite : DDOperationRead) << nameOf(id);
            // The points share this index and the same block, so the command's address does not
            // say which point is meant. It has to be selected beforehand, as the pre-read and
            // pre-write actions of x do.
            EXPECT_EQ(command->getIndex()->getIndex(), 44) << nameOf(id);
            ASSERT_NE(command->getBlock(), nullptr);
            ASSERT_EQ(command->getTransactionSet()->getCount(), 1u);
            const CDDTransaction& transaction = command->getTransactionSet()->getAt(0);
            EXPECT_EQ(transaction.getNumber(), 0);
            ASSERT_NE(transaction.getRequest(), nullptr);
            ASSERT_NE(transaction.getReply(), nullptr);
            // A write carries the pair in its request and has an empty reply; a read has an empty
            // request and gets the pair in its reply.
            EXPECT_EQ(itemsOf(*transaction.getRequest()), write ? pair : std::vector<DataItemView>{}) << nameOf(id);
            EXPECT_EQ(itemsOf(*transaction.getReply()), write ? std::vector<DataItemView>{} : pair) << nameOf(id);
            EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "host.getBlock(transducer_block_1)"), 1);
        }
    }
    // The group ends with the read of point 30.
    EXPECT_EQ(findItem(item_id::read_trans1_tab_value_30 + 1)->kind, DDKindMethod);
}

// ---------------------------------------------------------------- menu

TEST_F(TableItems, EntryPageListsTheCountThenEachPointXBeforeY)
{
    // With a count of 0 the page must still list all the points: its entries are fixed and do not
    // follow the count.
    setValue(item_id::trans1_tab_coordinate_number_loc, CDDCommonVariant(0));
    setValue(item_id::trans1_lin_type, CDDCommonVariant(0));
    host.valueReads.clear();
    auto menu = calculated<CDDMenu>(item_id::Tab_s_input_table_coordinate);
    EXPECT_TRUE(host.valueReads.empty());
    EXPECT_EQ(menu->getAccess(), DDAccessOffline);
    EXPECT_EQ(text(menu->getLabel()), "Coordinates  |de|Stützstellen  |fr|Valeurs coordonnées  |it|Coordinate");
    EXPECT_FALSE(menu->getHelp().has_value());
    Names entries;
    const CDDMenuItemList& list = *menu->getMenuItems();
    for (std::size_t i = 0; i < list.getCount(); ++i) {
        entries.push_back(list.getAt(i).getDefinition()->name().bytes());
        // Passes for any answer other than true; what matters is that no entry is marked
        // read-only.
        EXPECT_NE(list.getAt(i).getQualification(DDQualificationReadOnly), true) << i;
    }
    Names expected = {"trans1_tab_coordinate_number_loc"};
    for (int point = 0; point < kPointCount; ++point) {
        expected.push_back(nameOf(xValue(point)));
        expected.push_back(nameOf(yValue(point)));
    }
    EXPECT_EQ(entries, expected);
    // The values set above are dropped from the host before TearDown counts the live objects.
    host.values.clear();
}

TEST_F(TableItems, EntryPageSetsAccessBeforeTheLabel)
{
    CallLog log(host);
    calculated<CDDMenu>(item_id::Tab_s_input_table_coordinate);
    // Guards the indexed accesses below, which compare just the start of each line and leave the
    // arguments open.
    ASSERT_GE(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].rfind("CDDMenu::putAccess", 0), 0u) << log.lines[0];
    EXPECT_EQ(log.lines[1].rfind("CDDMenu::putLabel", 0), 0u) << log.lines[1];
}

}  // namespace
}  // namespace item_tests
