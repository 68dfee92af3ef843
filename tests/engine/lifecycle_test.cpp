// The calculation object's tables, life cycle and its behaviour without a host.
#include <gtest/gtest.h>

#include "engine/attribute_calculation.h"
#include "host/module.h"
#include "engine_fixture.h"
#include "support/recording_host.h"

namespace {

using engine_test::makeItem;
using testing_host::RecordingHost;

TEST(Lifecycle, TablesAreEmptyUntilInitializeFillsEveryItemEntry)
{
    // The factory hands ownership to the caller, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<IAttributeCalculation> created(GetAttributeCalculation());
    ASSERT_NE(created, nullptr);
    // The tables and the host pointer are read through the concrete class. The cast is unchecked,
    // so it holds only while the factory creates a CAttributeCalculation.
    auto& calculation = static_cast<CAttributeCalculation&>(*created);
    for (int id = 0; id < kItemTableSize; ++id) {
        ASSERT_EQ(calculation.callbackTable[id], nullptr) << id;
        ASSERT_EQ(calculation.definitionTable[id], nullptr) << id;
    }
    EXPECT_EQ(calculation.host, nullptr);

    RecordingHost host;
    calculation.initialize(&host);
    EXPECT_EQ(calculation.host, &host);
    // Item ids start at 1, so entry 0 has no function and stays null even after initialize; the
    // loop below therefore starts at 1.
    EXPECT_EQ(calculation.callbackTable[0], nullptr);
    for (int id = 1; id < kItemTableSize; ++id) ASSERT_NE(calculation.callbackTable[id], nullptr) << id;

    // A second initialize refills the table with the same functions.
    CAttributeCalculation::CalcFunction before[kItemTableSize];
    // The entries are copied out because the second initialize writes to the same array; comparing
    // that array with itself would prove nothing.
    std::copy(std::begin(calculation.callbackTable), std::end(calculation.callbackTable), before);
    RecordingHost other;
    calculation.initialize(&other);
    EXPECT_EQ(calculation.host, &other);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(calculation.callbackTable)));
}

TEST(Lifecycle, IsReadyAlways)
{
    CAttributeCalculation calculation;
    EXPECT_TRUE(calculation.isReady());
    RecordingHost host;
    calculation.initialize(&host);
    EXPECT_TRUE(calculation.isReady());
    // Readiness does not depend on the host: the answer is the same for a fresh object, an
    // initialized one and a detached one, whose host pointer is null again.
    calculation.detachHost();
    EXPECT_TRUE(calculation.isReady());
    EXPECT_EQ(calculation.host, nullptr);
}

TEST(Lifecycle, DeletingWithoutBuildOrAfterDetachTouchesNothing)
{
    const long live = CDDPersistent::liveObjects();
    engine_test::UntouchableHost host;
    {
        // The inner block ends the calculation's life before the live objects are counted again,
        // so the count covers its destructor too.
        CAttributeCalculation calculation;
        calculation.initialize(&host);
        calculation.detachHost();
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), live);
}

// Before initialize and after detachHost every request is answered quietly.
class WithoutHost : public ::testing::TestWithParam<bool> {};

// With false the calculation never meets the host; with true it has been initialized, built and
// detached, so its definitions were made before the host went away.
TEST_P(WithoutHost, RequestsAnswerQuietly)
{
    const bool afterDetach = GetParam();
    RecordingHost host;
    CAttributeCalculation calculation;
    if (afterDetach) {
        calculation.initialize(&host);
        calculation.buildDefinitions();
        calculation.detachHost();
    }
    // The baselines are taken after the build, which itself registers items with the host; only
    // what the requests below add would show as a difference.
    const std::size_t registrations = host.registered.size();
    const int fetches = host.servicesFetched;

    auto variable = makeItem(item_id::phys_tag_desc);
    auto command = makeItem(item_id::read_phys_tag_desc);
    auto method = makeItem(item_id::std_Update);
    EXPECT_EQ(calculation.calculateAttributes01(0, variable.get()), variable.get());
    EXPECT_EQ(calculation.calculateAttributes18(0, command.get()), command.get());
    // The dispatcher returns the object it was given even when it fills nothing, so the
    // availability flag is what tells the caller that there are no attributes.
    EXPECT_FALSE(variable->getAttributesAvailable());
    EXPECT_FALSE(calculation.calculateVariableValidity(0, variable.get()));
    EXPECT_FALSE(calculation.calculateVariableValidity(0, command.get()));
    EXPECT_FALSE(calculation.calculateMethodValidity(0, method.get()));
    EXPECT_FALSE(calculation.calculateMenuValidity(0, variable.get()));
    EXPECT_EQ(calculation.executeMethod(0, method.get(), 0, false), -1);
    // An item that is not a method gets the same -1 as a real method without a host.
    EXPECT_EQ(calculation.executeMethod(0, variable.get(), 0, false), -1);

    EXPECT_EQ(calculation.services(), nullptr);
    if (afterDetach) {
        CTemporaryObjectPool pool;
        // After a detach a value read still yields an object, while block and collection fetches
        // yield null, so callers of those two must check.
        CDDCommonVariant* value = calculation.readValue(pool, 0, item_id::phys_tag_desc);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(calculation.fetchBlock(pool, 0, item_id::physical_block), nullptr);
        EXPECT_EQ(calculation.fetchCollection(pool, 0, item_id::profil_par), nullptr);
    }

    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(host.methodLog.empty());
    EXPECT_EQ(host.registered.size(), registrations);
    EXPECT_EQ(host.servicesFetched, fetches);
}

INSTANTIATE_TEST_SUITE_P(BeforeInitializeAndAfterDetach, WithoutHost, ::testing::Values(false, true));

// A build before initialize must not keep the later, proper build from
// registering the items.
TEST(Lifecycle, BuildWithoutHostBuildsNothingAndLeavesTheBuildToTheHost)
{
    const long live = CDDPersistent::liveObjects();
    {
        CAttributeCalculation calculation;
        calculation.buildDefinitions();
        for (int id = 0; id < kItemTableSize; ++id) ASSERT_EQ(calculation.definitionTable[id], nullptr) << id;
        EXPECT_EQ(CDDPersistent::liveObjects(), live);

        RecordingHost host;
        calculation.initialize(&host);
        // This is the same call as the hostless one above. Had that one marked the definitions as
        // built, this one would return early and the host would see 0 registrations.
        calculation.buildDefinitions();
        // One registration for each item id from 1 to 1051; the 412 dependencies equal the number
        // of variables in the registry.
        EXPECT_EQ(host.registered.size(), 1051u);
        EXPECT_EQ(host.dependencies.size(), 412u);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), live);
}

}  // namespace
