// Distinct copies of one object, changed and read on threads of their own,
// never touch each other's state. Built as well on its own with
// ThreadSanitizer (DTM_THREAD_CHECK), which reports any access the library
// leaves unordered.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ddlib/ddlib.h"
#include "ddlib_definitions.h"

using ddlib_test::kCollection;
using ddlib_test::kVariable;

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 20;
constexpr int kMembers = 8;


std::string memberName(int i)
{
    return "MEMBER_" + std::to_string(i);
}

std::unique_ptr<CDDCollection> buildCollection()
{
    auto collection = std::make_unique<CDDCollection>(kCollection);
    collection->putLabel("Profile");
    collection->setMemberSet(new CDDMemberSet());
    for (int i = 0; i < kMembers; ++i) {
        CDDMember member(memberName(i).c_str());
        member.putDefinition(kVariable);
        member.putDescription(("member " + std::to_string(i)).c_str());
        collection->getMemberSet()->Add(member, -1, -1);
    }
    return collection;
}

// Runs work(0) to work(kThreads - 1), each on a thread of its own.
void onThreads(const std::function<void(int)>& work)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
    for (auto& thread : threads) thread.join();
}

// Reads every member of a set, adds one and checks that a member lent
// before is still the one the set holds.
void readAndChange(CDDMemberSet& members, int thread)
{
    const CDDMember* lent = members.getItem(memberName(0).c_str());
    ASSERT_NE(lent, nullptr);
    const std::size_t count = members.getCount();
    for (std::size_t i = 0; i < count; ++i) EXPECT_FALSE(members.getAt(i).getName().IsEmpty());
    members.Add(CDDMember(("ON_THREAD_" + std::to_string(thread)).c_str()), -1, -1);
    EXPECT_EQ(members.getCount(), count + 1);
    EXPECT_EQ(lent, members.getItem(memberName(0).c_str()));
    EXPECT_EQ(lent->getDescription(), "member 0");
}

// The copies are made on one thread and handed out; the original is gone
// before they change, so the last to change holds the members alone.
TEST(DDLibThreads, HandedOutCopiesChangeAndDieOnTheirOwnThreads)
{
    const long before = CDDPersistent::liveObjects();
    for (int round = 0; round < kRounds; ++round) {
        std::unique_ptr<CDDCollection> original = buildCollection();
        std::vector<std::unique_ptr<CDDCollection>> collections;
        std::vector<std::unique_ptr<CDDMemberSet>> sets;
        for (int t = 0; t < kThreads; ++t) {
            collections.emplace_back(original->clone());
            sets.emplace_back(original->getMemberSet()->clone());
        }
        original.reset();
        onThreads([&](int t) {
            readAndChange(*collections[t]->getMemberSet(), t);
            readAndChange(*sets[t], t);
            std::unique_ptr<CDDCollection> copyOfCopy(collections[t]->clone());
            collections[t].reset();
            readAndChange(*copyOfCopy->getMemberSet(), t);
            sets[t].reset();
        });
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// A cached collection that every thread copies, as a host hands out copies
// of what it keeps, while another thread reads the live count.
TEST(DDLibThreads, CopiesOfOneCachedCollectionOnEveryThread)
{
    const long before = CDDPersistent::liveObjects();
    {
        const std::unique_ptr<const CDDCollection> cached = buildCollection();
        std::atomic<bool> done{false};
        std::thread counter([&done] {
            while (!done.load()) {
                EXPECT_GT(CDDPersistent::liveObjects(), 0);
                std::this_thread::yield();
            }
        });
        onThreads([&](int t) {
            for (int round = 0; round < kRounds; ++round) {
                std::unique_ptr<CDDCollection> copy(cached->clone());
                readAndChange(*copy->getMemberSet(), t);
                std::unique_ptr<CDDCollection> second(copy->clone());
                copy.reset();
                readAndChange(*second->getMemberSet(), t);
            }
        });
        done = true;
        counter.join();
        EXPECT_EQ(cached->getMemberSet()->getCount(), static_cast<std::size_t>(kMembers));
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// Definitions: with parameters of their own, and without (all lending the
// one empty list).
TEST(DDLibThreads, DefinitionCopiesKeepTheirParametersApart)
{
    const long before = CDDPersistent::liveObjects();
    {
        CDDDefinition withParameters(410, "method_calc_tab_max", DDKindMethod);
        withParameters.getNamedParameters()->Add(CDDNamedVariant("limit", CDDCommonVariant(2.5)), -1, -1);
        const CDDDefinition without(411, "meth_reset", DDKindMethod);
        onThreads([&](int t) {
            for (int round = 0; round < kRounds; ++round) {
                CDDDefinition copy(withParameters);
                const CDDNamedVariantList* lent = std::as_const(copy).getNamedParameters();
                copy.getNamedParameters()->Add(CDDNamedVariant("thread", CDDCommonVariant(t)), -1, -1);
                EXPECT_EQ(lent->getCount(), 2u);
                EXPECT_EQ(lent->getAt(1).getInt(), t);
                CDDDefinition plain(without);
                EXPECT_EQ(std::as_const(plain).getNamedParameters()->getCount(), 0u);
                plain.getNamedParameters()->Add(CDDNamedVariant("own", CDDCommonVariant(t)), -1, -1);
                EXPECT_EQ(std::as_const(without).getNamedParameters()->getCount(), 0u);
            }
        });
        EXPECT_EQ(withParameters.getNamedParameters()->getCount(), 1u);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// More threads than the live count has counters (64) make and delete
// objects at once, so that counters are shared: the count is exact while
// every thread holds its objects, and once all are gone.
TEST(DDLibThreads, ObjectsMadeAndDeletedAtOnceOnManyThreadsAreCountedExactly)
{
    constexpr int kManyThreads = 256;
    constexpr int kHeld = 50;
    constexpr int kMade = 2000;
    const long before = CDDPersistent::liveObjects();
    std::barrier<> together(kManyThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kManyThreads; ++t) {
        threads.emplace_back([&together] {
            std::vector<std::unique_ptr<CDDCommonVariant>> held;
            together.arrive_and_wait();
            for (int made = 0; made < kMade; ++made) {
                auto value = std::make_unique<CDDCommonVariant>(made);
                if (made % (kMade / kHeld) == 0) held.push_back(std::move(value));
            }
            together.arrive_and_wait();  // all hold theirs
            together.arrive_and_wait();  // counted
        });
    }
    together.arrive_and_wait();
    together.arrive_and_wait();
    EXPECT_EQ(CDDPersistent::liveObjects(), before + long{kManyThreads} * kHeld);
    together.arrive_and_wait();
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

}  // namespace
