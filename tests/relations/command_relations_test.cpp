// The command relations the module hands the host at build time: for every
// command, in ascending ID, the variables it sends and the variables it reads
// back, drawn from the command's own data items.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <stdexcept>
#include <vector>

#include "engine/attribute_calculation.h"
#include "frame/frame.h"
#include "support/recording_host.h"

namespace {

using testing_host::RecordingHost;
using Ids = std::vector<DDLong>;

// Keeps the set's own order and any repeats, so a comparison of two results also checks order and
// repetition, not just membership.
Ids idsOf(const CDDDefinitionSet& set)
{
    Ids ids;
    for (std::size_t i = 0; i < set.getCount(); ++i) ids.push_back(set.getAt(i).getID());
    return ids;
}

// One relation call as the host sees it.
struct RelationCall {
    bool request;
    // Kept only to compare the addresses within a request and reply pair. The tests never look
    // through it once the callback has returned.
    const CDDTransactionRef* reference;
    DDLong command;
    int transaction;
    // Copied out during the call, so the tests can compare it after building without touching the
    // host's arguments again.
    Ids variables;
    int fetchesBefore;  // services fetched up to this call
};

// Both overrides go through note(), so request and reply calls land in one list in the order of
// arrival. The arguments are neither forwarded to RecordingHost nor freed here.
class RelationHost : public RecordingHost {
public:
    void setRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override
    {
        note(true, transaction, variables);
    }
    void setReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override
    {
        // Noted before the throw, so the failing call is still the last entry of calls; the
        // failing-host test relies on that.
        note(false, transaction, variables);
        if (transaction->getCommand().getID() == throwAtReplyOf) throw std::runtime_error("host failure");
    }

    std::vector<RelationCall> calls;
    // Zero means never throw, because command IDs start at 1.
    DDLong throwAtReplyOf = 0;

private:
    void note(bool request, CDDTransactionRef* transaction, CDDDefinitionSet* variables)
    {
        calls.push_back({request, transaction, transaction->getCommand().getID(), transaction->getNumber(),
                         idsOf(*variables), servicesFetched});
    }
};

// The request and reply set of each command.
struct Sets {
    Ids request;
    Ids reply;
    // Memberwise comparison of vectors: two sets are equal only with the same IDs in the same
    // order and with the same repeats.
    bool operator==(const Sets&) const = default;
};

// Builds the expected order from the registry alone, without looking at the calls the host
// received, so the two can be checked against each other. The registry is indexed by ID, and the
// scan starts at 1.
Ids commandsInIdOrder()
{
    Ids ids;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        if (g_itemRegistry[id].kind == DDKindCommand) ids.push_back(id);
    }
    return ids;
}

// Builds the definitions once per test against a fresh host and folds the recorded calls into one
// Sets entry per command. The tests then look at the raw calls for order and counts, or at the map
// for content.
class CommandRelations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host must be set before building, since buildDefinitions() makes the relation calls.
        calculation.initialize(&host);
        calculation.buildDefinitions();
        // Steps through the calls in pairs. Testing i + 1 keeps the second access in range: with
        // 590 calls the last pair is 588 and 589, with none the loop does not run, and an unpaired
        // last call would be left out.
        for (std::size_t i = 0; i + 1 < host.calls.size(); i += 2) {
            // Takes the first call of a pair as the request and the second as the reply, under the
            // command of the first. The test of the call order checks that this pairing holds.
            sets[host.calls[i].command] = {host.calls[i].variables, host.calls[i + 1].variables};
        }
    }

    // Declared before calculation, which is given its address: members are destroyed in reverse
    // order, so the host outlives the calculation.
    RelationHost host;
    CAttributeCalculation calculation;
    std::map<DDLong, Sets> sets;
};

TEST_F(CommandRelations, EveryCommandGetsARequestThenAReplyCallInAscendingId)
{
    // Two calls for each of 295 commands. The assertion is fatal because the loop below reads the
    // entry at i + 1.
    ASSERT_EQ(host.calls.size(), 590u);
    Ids reported;
    for (std::size_t i = 0; i < host.calls.size(); i += 2) {
        const RelationCall& request = host.calls[i];
        const RelationCall& reply = host.calls[i + 1];
        SCOPED_TRACE(g_itemRegistry[request.command].name);
        EXPECT_TRUE(request.request);
        EXPECT_FALSE(reply.request);
        // One and the same transaction reference object serves both calls of a pair.
        EXPECT_EQ(reply.reference, request.reference);
        EXPECT_EQ(reply.command, request.command);
        EXPECT_EQ(request.transaction, 0);
        EXPECT_EQ(reply.transaction, 0);
        reported.push_back(request.command);
    }
    // Comparing the whole list rules out a missing, repeated or misplaced command in one step.
    EXPECT_EQ(reported, commandsInIdOrder());
    EXPECT_EQ(reported.front(), item_id::read__TVQ__phys_device_man_id);
    EXPECT_EQ(reported.back(), item_id::read_phys_write_locking_DIAGNOSTIC);

    // No command function runs: the host is asked for nothing but its
    // services, fetched afresh for each call.
    EXPECT_EQ(host.blockRequests, 0);
    EXPECT_EQ(host.totalValueReads, 0);
    for (std::size_t i = 1; i < host.calls.size(); ++i) {
        // Each call is preceded by exactly one more fetch than the call before it. The loop starts
        // at the second call, so fetches made before the first one do not matter.
        EXPECT_EQ(host.calls[i].fetchesBefore, host.calls[i - 1].fetchesBefore + 1);
    }
}

TEST_F(CommandRelations, TotalsAndTheVariablesTheyCover)
{
    int reads = 0, writes = 0, requestMembers = 0, replyMembers = 0;
    Ids bothEmpty;
    std::map<DDLong, int> inRequests, inReplies;
    for (const auto& [command, commandSets] : sets) {
        SCOPED_TRACE(g_itemRegistry[command].name);
        // A command fills at most one of its two sides: it either sends variables or reads them
        // back.
        EXPECT_TRUE(commandSets.request.empty() || commandSets.reply.empty());
        if (commandSets.request.empty() && commandSets.reply.empty()) bothEmpty.push_back(command);
        if (!commandSets.reply.empty()) ++reads;
        if (!commandSets.request.empty()) ++writes;
        requestMembers += static_cast<int>(commandSets.request.size());
        replyMembers += static_cast<int>(commandSets.reply.size());
        // A variable counts once per command, however often the command names it.
        for (DDLong id : std::set<DDLong>(commandSets.request.begin(), commandSets.request.end())) ++inRequests[id];
        for (DDLong id : std::set<DDLong>(commandSets.reply.begin(), commandSets.reply.end())) ++inReplies[id];
    }
    // 176 reading commands, 118 writing ones and the single command with two empty sets add up to
    // 295.
    EXPECT_EQ(sets.size(), 295u);
    EXPECT_EQ(reads, 176);
    EXPECT_EQ(writes, 118);
    EXPECT_EQ(bothEmpty, Ids{item_id::write_phys_pa_set_unit_to_bus});
    EXPECT_EQ(requestMembers, 162);
    // Repeats count here, which explains the gap to the 311 distinct variables below:
    // read__TVQ__profile_rev lists 12 members but only 4 different IDs (8 extra), and
    // read_func1_AI_out_scale_2 lists dummy_float_value twice (1 extra).
    EXPECT_EQ(replyMembers, 320);
    EXPECT_EQ(inReplies.size(), 311u);
    // As many distinct variables as request members, so no variable is sent twice, neither within
    // one command nor by two.
    EXPECT_EQ(inRequests.size(), 162u);

    // Every variable that is not local only is read back by exactly one
    // command and sent by at most one; a local-only variable by none.
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        const ItemRecord& item = g_itemRegistry[id];
        if (item.kind != DDKindVariable) continue;
        SCOPED_TRACE(item.name);
        // Compares the whole mask, so a variable that carries the local bit together with another
        // class bit does not count as local only.
        const bool localOnly = registeredVariable(id).classBits == (1u << DDVariableClassLocal);
        // Tests count() first, because operator[] alone would insert a zero entry for a variable
        // that no command names.
        EXPECT_EQ(inReplies.count(id) ? inReplies[id] : 0, localOnly ? 0 : 1);
        // An upper bound instead of an exact count, since many variables are read back but never
        // sent.
        EXPECT_LE(inRequests.count(id) ? inRequests[id] : 0, localOnly ? 0 : 1);
    }
}

// The commands where a rule shows: data-item order, constants, masks,
// repeats, and writes that differ from their reads.
TEST_F(CommandRelations, ExceptionalCommandsKeepTheirDataItems)
{
    using namespace item_id;
    // In each row the first list is the request and the second the reply, so a reading command has
    // an empty first list and a writing command an empty second one.
    const struct {
        DDLong command;
        Sets expected;
    } cases[] = {
        {read__TVQ__profile_rev, {{}, {10, 10, 10, 10, 12, 11, 11, 13, 10, 11, 11, 10}}},
        {read_phys_device_id, {{}, {phys_device_id}}},
        {read_phys_pa_input_value,
         {{}, {phys_pa_input_value, phys_pa_input_value_ui1, phys_pa_input_value_ui1_limit, phys_pa_input_value_ui2}}},
        {read_phys_pa_set_unit_to_bus, {{}, {phys_pa_set_unit_to_bus}}},
        {write_phys_pa_set_unit_to_bus, {{}, {}}},
        {read_func1_AI_blk, {{}, {223, 224, 225, 226, 175, 176, 177, 178, 179, 180, 181, 182}}},
        {read_func1_AI_out, {{}, {251, 252, 253}}},
        {write_func1_AI_out, {{251, 252, 253}, {}}},
        {read_func1_AI_out_scale, {{}, {256, 257, dummy_2bytes_value, dummy_1byte_value}}},
        {read_func1_AI_out_scale_2, {{}, {dummy_float_value, dummy_float_value, 258, 260}}},
        {write_func1_AI_out_scale, {{256, 257, 258, 260}, {}}},
        {read_func1_AI_simulate, {{}, {285, 286, 284, 287}}},
        {write_func1_AI_simulate, {{285, 286, 284, 287}, {}}},
        {read_trans1_trimmed_value, {{}, {380, 381, 382}}},
        {read_trans1_primary, {{}, {383, 384, 385}}},
        {read_trans1_temperature, {{}, {392, 393, 394}}},
        {read_trans1_secondary_value_1, {{}, {395, 396, 397}}},
        {read_trans1_secondary_value_2, {{}, {398, 399, 400}}},
        {write_trans1_scale_out, {{346, 348}, {}}},
        {read_trans1_lin_table_x, {{}, {trans1_lin_table_x}}},
        {write_trans1_lin_table_x, {{trans1_lin_table_x}, {}}},
        {read_trans1_lin_table_y, {{}, {trans1_lin_table_y}}},
        {write_trans1_lin_table_y, {{trans1_lin_table_y}, {}}},
        {read_trans1_totalizer_value, {{}, {558, 559, 560}}},
        {write_trans1_totalizer_value, {{558}, {}}},
        {read_phys_write_locking_DIAGNOSTIC, {{}, {phys_write_locking_DIAGNOSTIC}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(g_itemRegistry[row.command].name);
        EXPECT_EQ(sets[row.command], row.expected);
    }

    // The table values: the x value of point k (624 + 2k) before its y value
    // (623 + 2k); point 30 is read only.
    for (DDLong k = 0; k <= 30; ++k) {
        SCOPED_TRACE(k);
        // The x and y IDs alternate, so each series advances by 2 per point.
        const Ids point = {trans1_tab_x_value_0 + 2 * k, trans1_tab_y_value_0 + 2 * k};
        // Ties the named constants to the literal IDs: point 5 gives x 634 and y 633, point 30
        // gives x 684 and y 683.
        EXPECT_EQ(point, (Ids{624 + 2 * k, 623 + 2 * k}));
        // The command IDs advance by 2 per point as well, so point 30 is read by
        // read_trans1_tab_value_0 + 60.
        EXPECT_EQ(sets[read_trans1_tab_value_0 + 2 * k], (Sets{{}, point}));
        if (k < 30) {
            EXPECT_EQ(sets[write_trans1_tab_value_0 + 2 * k], (Sets{point, {}}));
        }
    }
}

// The sets name exactly the variables the command items carry, in their order.
TEST_F(CommandRelations, SetsEqualTheReferenceItemsOfTheCommands)
{
    // Lists the variables of one side of a transaction. A null list gives no IDs, and items that
    // are not references, such as constants, or that carry no definition are skipped, which leaves
    // the variables in item order.
    auto referencesOf = [](const CDDDataItemList* list) {
        Ids ids;
        for (std::size_t i = 0; list != nullptr && i < list->getCount(); ++i) {
            const auto& definition = list->getAt(i).reference().getDefinition();
            if (list->getAt(i).getKind() == DDDataItemReference && definition) ids.push_back(definition->getID());
        }
        return ids;
    };
    for (DDLong id : commandsInIdOrder()) {
        SCOPED_TRACE(g_itemRegistry[id].name);
        auto command = std::make_unique<CDDCommand>(*calculation.definitionTable[id]);
        // The callback table holds member function pointers indexed by item ID, so each command's
        // own function is run directly and its items are compared with what the host was told.
        const CAttributeCalculation::CalcFunction function = calculation.callbackTable[id];
        ASSERT_EQ((calculation.*function)(3, command.get()), command.get());
        // Exactly one transaction, so the entry at index 0 carries all the data items of the
        // command.
        ASSERT_TRUE(command->getTransactionSet() != nullptr && command->getTransactionSet()->getCount() == 1);
        const CDDTransaction& transaction = command->getTransactionSet()->getAt(0);
        EXPECT_EQ(sets[id], (Sets{referencesOf(transaction.getRequest()), referencesOf(transaction.getReply())}));
    }
}

TEST_F(CommandRelations, ASecondBuildReportsNothingAgain)
{
    // SetUp has already built once, so these counts are the state after the first build, and the
    // second one must leave them unchanged.
    const std::size_t calls = host.calls.size();
    const std::size_t registered = host.registered.size();
    calculation.buildDefinitions();
    EXPECT_EQ(host.calls.size(), calls);
    EXPECT_EQ(host.registered.size(), registered);
}

TEST(CommandRelationsWithoutServices, BuildingCallsNothingAndKeepsTheDefinitions)
{
    class NoServicesHost : public RelationHost {
    public:
        // The comma expression still counts the fetch and then returns null.
        IHostServices* getServices() override { return ++servicesFetched, nullptr; }
    };
    NoServicesHost host;
    CAttributeCalculation calculation;
    calculation.initialize(&host);
    calculation.buildDefinitions();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.registered.empty());
    // This is the highest command ID, so the definitions are built up to the last command although
    // the host received no calls.
    EXPECT_NE(calculation.definitionTable[item_id::read_phys_write_locking_DIAGNOSTIC], nullptr);
}

// A host that throws ends the run: the later commands are not reported and
// the objects of the command in progress are released.
TEST(CommandRelationsWithAFailingHost, TheExceptionPassesAndNothingIsLeft)
{
    // Counted before the host and the calculation exist. The inner block destroys both before the
    // second count, so only objects left behind could make a difference.
    const long before = CDDPersistent::liveObjects();
    {
        RelationHost host;
        host.throwAtReplyOf = item_id::write_func1_AI_out_scale;
        CAttributeCalculation calculation;
        calculation.initialize(&host);
        EXPECT_THROW(calculation.buildDefinitions(), std::runtime_error);
        ASSERT_FALSE(host.calls.empty());
        // The last recorded call is the reply that threw, so no later command reached the host.
        EXPECT_EQ(host.calls.back().command, item_id::write_func1_AI_out_scale);
        EXPECT_FALSE(host.calls.back().request);
        // The dependency sets are handed over after the command relations, so the exception keeps
        // them from being announced.
        EXPECT_TRUE(host.dependencies.empty());
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// The reference frame, loading the built module, keeps all 295 in their order.
TEST(CommandRelationsInTheFrame, TheLoadedModuleReportsEveryCommand)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    std::vector<std::string> expected;
    // The expected names come from the registry linked into the test, the reported ones from the
    // module the frame loads.
    for (DDLong id : commandsInIdOrder()) expected.emplace_back(g_itemRegistry[id].name);
    std::vector<std::string> reported;
    for (const dtmframe::CommandRelation& relation : frame.commandRelations()) reported.push_back(relation.command);
    EXPECT_EQ(reported, expected);

    const dtmframe::CommandRelation* profile = frame.findCommandRelation("read__TVQ__profile_rev");
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->requestVariables.empty());
    // The frame keeps the repeated variables too. Index 7 below is the eighth member, ID 13 in the
    // list 10, 10, 10, 10, 12, 11, 11, 13 and so on.
    EXPECT_EQ(profile->replyVariables.size(), 12u);
    EXPECT_EQ(profile->replyVariables[7], "__TVQ__phys_profile_rev");
}

}  // namespace
