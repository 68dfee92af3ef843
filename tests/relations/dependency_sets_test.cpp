// The dependency sets the module hands the host at the end of building.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/attribute_calculation.h"
#include "support/recording_host.h"

namespace {

using testing_host::RecordingHost;
using Names = std::vector<std::string>;

// Notes how often services had been fetched when each set arrived.
class CountingHost : public RecordingHost {
public:
    void setDependentItems(CDDDefinition* variable, CDDDefinitionSet* items) override
    {
        // Read before forwarding, so the entry shows the count as it stood when the set arrived.
        // The base class still records the set itself.
        fetchesAtCall.push_back(servicesFetched);
        RecordingHost::setDependentItems(variable, items);
    }
    std::vector<int> fetchesAtCall;
};

// The announcement order by variable ID; a-b stands for every ID from a to b.
const char* const kOrder =
    "238, 403, 143-146, 168, 147-148, 150, 153, 151-152, 861, 871-872, 875, 873-874, 876, 878, 883-884, "
    "886-888, 890, 102, 89, 1051, 90-96, 103, 97, 99, 98, 100, 406, 417-418, 64-70, 75, 80, 76, 50-57, "
    "87-88, 63, 71-74, 77-79, 81-86, 101, 141-142, 882, 885, 891, 149, 175-186, 240, 287, 251, 284, 243, "
    "280, 275, 270, 265, 283, 278, 273, 268, 257, 256, 224-226, 229-232, 264, 267, 269, 272, 274, 277, "
    "279, 282, 244-246, 252-253, 285-286, 239, 258, 288, 235, 247-250, 255, 254, 262-263, 228, 260, 223, "
    "241-242, 261, 266, 271, 276, 281, 307-308, 310, 541, 543, 551, 553, 350-379, 341, 380-386, 339, "
    "387-394, 340, 395-397, 342, 398-401, 404-405, 346, 348, 338, 407-409, 411, 413-416, 419-420, "
    "862-864, 877, 879-881, 570, 534-535, 546, 544-545, 547-549, 554-569, 622-684, 172, 174, 889, 860, "
    "899, 1048-1049, 965-1006, 1, 3-4, 6-7, 9-13, 15-37";

// Expands kOrder into names. The piece " 143-146" gives the names of IDs 143, 144, 145 and 146,
// and a piece without a dash gives a single name.
Names expectedOrder()
{
    Names names;
    std::istringstream ranges(kOrder);
    std::string range;
    while (std::getline(ranges, range, ',')) {
        const std::size_t dash = range.find('-');
        // Without a dash, find() returns npos and substr() takes the whole piece. std::stoi skips
        // the blank that follows each comma.
        const DDLong first = std::stoi(range.substr(0, dash));
        const DDLong last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        for (DDLong id = first; id <= last; ++id) names.push_back(g_itemRegistry[id].name);
    }
    return names;
}

TEST(DependencySets, EveryVariableIsAnnouncedOnceInItsOrderWithTheUnitRelationsThatReadIt)
{
    CountingHost host;
    CAttributeCalculation calculation;
    calculation.initialize(&host);
    calculation.buildDefinitions();

    // Fatal, because the entries at 0 and 1 are accessed directly below.
    ASSERT_EQ(host.dependencies.size(), 412u);
    EXPECT_EQ(host.dependencies[0].variable, "func1_AI_channel");
    EXPECT_EQ(host.dependencies[0].items, (Names{"AI_UNIT_BY_CHANNEL"}));
    EXPECT_EQ(host.dependencies[1].variable, "trans1_lin_type");
    EXPECT_EQ(host.dependencies[1].items, (Names{"AI_PV_SCALE_UNIT", "AI_UNIT_BY_CHANNEL"}));
    // The two variables with dependents come first; from index 2 on, each is still announced, but
    // with an empty set.
    for (std::size_t i = 2; i < host.dependencies.size(); ++i) {
        EXPECT_TRUE(host.dependencies[i].items.empty()) << host.dependencies[i].variable;
    }

    Names announced;
    for (const auto& record : host.dependencies) announced.push_back(record.variable);
    EXPECT_EQ(announced, expectedOrder());

    std::set<std::string> variables;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        if (g_itemRegistry[id].kind == DDKindVariable) variables.insert(g_itemRegistry[id].name);
    }
    // The order check above only compares with kOrder. This one compares with the registry, so a
    // variable missing from both the list and the announcements would show up here.
    EXPECT_EQ(std::set<std::string>(announced.begin(), announced.end()), variables);

    // One services fetch serves all 412 calls.
    ASSERT_EQ(host.fetchesAtCall.size(), 412u);
    // The counter only rises, so equal values at the first and the last call mean that no fetch
    // took place between them.
    EXPECT_EQ(host.fetchesAtCall.front(), host.fetchesAtCall.back());

    // The members were copies: the relations' own definitions are intact.
    EXPECT_EQ(calculation.definitionTable[item_id::AI_UNIT_BY_CHANNEL]->name().bytes(), "AI_UNIT_BY_CHANNEL");
    EXPECT_EQ(calculation.definitionTable[item_id::AI_PV_SCALE_UNIT]->name().bytes(), "AI_PV_SCALE_UNIT");
}

}  // namespace
