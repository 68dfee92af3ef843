// The per-call pool, the class and handling resets, and the string joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ddlib/call_trace.h"
#include "allocation_probe.h"
#include "engine/attribute_calculation.h"

namespace {

// A library object that notes its own deletion.
class Probe : public CDDPersistent {
public:
    // The list is kept by reference and written to by the destructor, so it has to outlive every
    // probe. The tests declare it before the pool for that reason.
    Probe(std::string name, std::vector<std::string>& deleted) : m_name(std::move(name)), m_deleted(deleted) {}
    ~Probe() override { m_deleted.push_back(m_name); }
    // A clone notes its deletion in the same list and under the same name.
    CDDPersistent* clone() const override { return new Probe(m_name, m_deleted); }

private:
    std::string m_name;
    std::vector<std::string>& m_deleted;
};

TEST(ObjectPool, ReleasesNewestFirstWithOneNodePerEarlierObject)
{
    std::vector<std::string> deleted;
    deleted.reserve(3);  // the probes' notes allocate nothing while counted
    auto* a = new Probe("A", deleted);
    auto* b = new Probe("B", deleted);
    auto* c = new Probe("C", deleted);
    {
        // Counting starts after the three objects are made, so only the pool's own allocations are
        // seen.
        allocation_probe::Scope probe;
        {
            // The inner scope destroys the pool while the probe still counts, so that its releases
            // are included.
            CTemporaryObjectPool pool;
            EXPECT_EQ(pool.push(a), a);
            EXPECT_EQ(pool.push(b), b);
            EXPECT_EQ(pool.push(c), c);
            // The first push needs no node and each later one needs one, so three objects cost two
            // allocations.
            EXPECT_EQ(probe.allocations(), 2u);
            EXPECT_TRUE(deleted.empty());
        }
        EXPECT_EQ(probe.releases(), 5u);  // two nodes and three objects
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(ObjectPool, EmptyPoolAndLeadingNullCostNothing)
{
    std::vector<std::string> deleted;
    deleted.reserve(1);
    auto* a = new Probe("A", deleted);
    allocation_probe::Scope probe;
    { CTemporaryObjectPool unused; }
    {
        CTemporaryObjectPool pool;
        // A null pointer has no type to deduce, so the type is given. The null must not take up
        // the free first place: pushing the real object afterwards still allocates nothing.
        EXPECT_EQ(pool.push<Probe>(nullptr), nullptr);
        pool.push(a);
    }
    EXPECT_EQ(probe.allocations(), 0u);
    EXPECT_EQ(deleted, (std::vector<std::string>{"A"}));
}

TEST(ObjectPool, ReleasesEverythingWhenAnExceptionPasses)
{
    std::vector<std::string> deleted;
    // The pool is local to the lambda, so the exception destroys it on its way out, before the
    // list is compared.
    const auto run = [&] {
        CTemporaryObjectPool pool;
        pool.push(new Probe("A", deleted));
        pool.push(new Probe("B", deleted));
        throw std::runtime_error("library call failed");
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(deleted, (std::vector<std::string>{"B", "A"}));
}

TEST(ObjectPool, PushWithoutMemoryDeletesTheObjectItWasGiven)
{
    std::vector<std::string> deleted;
    {
        CTemporaryObjectPool pool;
        pool.push(new Probe("A", deleted));
        // Created before the probe starts, so the allocation that fails is the pool's node and not
        // the object.
        auto* b = new Probe("B", deleted);
        {
            allocation_probe::Scope probe;
            // The pool already holds A, so pushing B needs a node, and that is allocation 1 of
            // this probe.
            probe.failNextAllocation();
            EXPECT_THROW(pool.push(b), std::bad_alloc);
        }
        // The failed push has already deleted B, so the caller must not delete it again.
        EXPECT_EQ(deleted, (std::vector<std::string>{"B"}));
        // The pool stays usable after the failure: C joins A, and both are released at the end,
        // newest first.
        pool.push(new Probe("C", deleted));
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"B", "C", "A"}));
}

TEST(ObjectPool, LongChainsReleaseWithoutDeepRecursion)
{
    std::vector<std::string> deleted;
    {
        CTemporaryObjectPool pool;
        // This makes a chain of 199999 nodes. Releasing it by recursion would take a stack frame
        // for each node and could exhaust the stack.
        for (int i = 0; i < 200000; ++i) pool.push(new Probe("x", deleted));
    }
    EXPECT_EQ(deleted.size(), 200000u);
}

TEST(Resets, VariableClassClearsTheTenBitsInOrderAndKeepsTheRest)
{
    CAttributeCalculation calculation;
    CDDVariable variable(CDDDefinition(1, "v", DDKindVariable));
    CDDVariableClass* variableClass = variable.getClass();
    // All bits are switched on first, so a bit that the reset leaves alone can be told from one it
    // clears.
    for (int bit = 0; bit < kDDClassBitCount; ++bit)
        variableClass->putClassInfo(static_cast<enumDDVariableClassType>(bit), true);

    std::vector<std::string> calls;
    // Installed after the bits were set, so the list holds the calls of the reset alone.
    ddlib::setTraceSink([&](const ddlib::TraceEvent& event) { calls.push_back(event.arguments); });
    calculation.resetVariableClassInfo(variableClass);
    ddlib::setTraceSink({});

    EXPECT_EQ(calls, (std::vector<std::string>{"2, false", "15, false", "14, false", "9, false", "10, false",
                                               "11, false", "16, false", "13, false", "18, false", "12, false"}));
    const std::vector<int> kept{0, 1, 3, 4, 5, 6, 7, 8, 17};
    for (int bit = 0; bit < kDDClassBitCount; ++bit) {
        const bool expectOn = std::find(kept.begin(), kept.end(), bit) != kept.end();
        EXPECT_EQ(variableClass->getClassInfo(static_cast<enumDDVariableClassType>(bit)), expectOn) << "bit " << bit;
    }
}

TEST(Resets, MethodClassAndHandling)
{
    CAttributeCalculation calculation;
    CDDMethod method(CDDDefinition(42, "m", DDKindMethod));
    for (int bit = 0; bit < kDDClassBitCount; ++bit)
        method.getClass()->putClassInfo(static_cast<enumDDMethodClass>(bit), true);
    calculation.resetMethodClassInfo(method.getClass());
    // The bits left on are 0, 1, 3 to 8 (0x1F8) and 17, the same ones that the variable reset
    // keeps.
    EXPECT_EQ(method.getClassInfo().getMask(), (1u << 0 | 1u << 1 | 0x1F8u | 1u << 17));

    CDDVariable variable(CDDDefinition(1, "v", DDKindVariable));
    variable.putHandling(DDHandlingRead, true);
    variable.putHandling(DDHandlingWrite, true);
    calculation.resetVariableHandling(&variable);
    // The handling is optional, so this asks for an explicit false; a value that was merely
    // removed would fail.
    EXPECT_EQ(variable.getHandling(DDHandlingWrite), std::optional<bool>(false));
    EXPECT_EQ(variable.getHandling(DDHandlingRead), std::optional<bool>(false));
}

TEST(StringJoin, AllThreeFormsJoinAndKeepTheirOperands)
{
    const CStrPP ab("ab");
    const CStrPP cd("cd");
    EXPECT_EQ((ab + cd).bytes(), "abcd");
    EXPECT_EQ((ab + "cd").bytes(), "abcd");
    EXPECT_EQ(("ab" + cd).bytes(), "abcd");
    // The operands must come through unchanged, so no join may append to its left side in place.
    EXPECT_EQ(ab.bytes(), "ab");
    EXPECT_EQ(cd.bytes(), "cd");
    EXPECT_EQ((CStrPP() + "").bytes(), "");
}

}  // namespace
