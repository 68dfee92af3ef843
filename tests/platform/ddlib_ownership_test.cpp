// Ownership and the call trace: set... takes and frees what it replaces,
// put/Add/Insert copy, the live count proves it; a sink sees the calls in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ddlib/ddlib.h"
#include "ddlib_definitions.h"

using ddlib_test::kMethod;
using ddlib_test::kVariable;

namespace {

// Snapshots of the live count are compared at each step, so the checks rest on differences and not
// on how many counted objects one variable or type contributes. The inner scope ends before the
// last check, because the destructors must have run by then.
TEST(DDLibOwnership, SetReplacesAndFreesTheOldObject)
{
    const long before = CDDPersistent::liveObjects();
    {
        CDDVariable variable(kVariable);
        const long withVariable = CDDPersistent::liveObjects();

        variable.setTypeInfo(new CDDType(DDTypeFloat));
        const long withType = CDDPersistent::liveObjects();
        EXPECT_GT(withType, withVariable);

        // The count can match `withType` only if the float type is deleted as the integer type
        // comes in: a leak would leave it higher.
        variable.setTypeInfo(new CDDType(DDTypeInteger));  // the float type is freed
        EXPECT_EQ(CDDPersistent::liveObjects(), withType);
        EXPECT_EQ(variable.getTypeInfo()->getType(), DDTypeInteger);

        // The setter has to notice that old and new pointer are equal before it deletes. Otherwise
        // the variable would hold a freed type, and the putSize below would write into it.
        variable.setTypeInfo(variable.getTypeInfo());  // the same object again: kept, not freed
        EXPECT_EQ(CDDPersistent::liveObjects(), withType);
        variable.getTypeInfo()->putSize(4);
        EXPECT_EQ(variable.getTypeInfo()->getSize(), 4);

        // Null empties the slot and frees what it held, so the count falls back to the variable on
        // its own.
        variable.setTypeInfo(nullptr);
        EXPECT_EQ(CDDPersistent::liveObjects(), withVariable);

        CDDCommand command(CDDDefinition(201, "read_x", DDKindCommand));
        // This baseline includes the still living `variable`, so the check at the end of the scope
        // measures only what the command gained and lost.
        const long withCommand = CDDPersistent::liveObjects();
        command.setIndex(new CDDIndex(1));
        command.setIndex(new CDDIndex(2));
        command.setIndex(command.getIndex());
        EXPECT_EQ(command.getIndex()->getIndex(), 2);
        command.setTransactionSet(new CDDTransactionSet());
        // Held by pointer so that it can be destroyed before the command's set is. Insert has
        // copied it by then, and the set's copy lives on until the set itself is replaced.
        auto transaction = std::make_unique<CDDTransaction>(0);
        transaction->setRequest(new CDDDataItemList());
        // Replaces the empty list set just before, which must be freed here; a leak would show in
        // the final counts.
        transaction->setRequest(new CDDDataItemList());
        transaction->setReply(transaction->getReply());  // null for null: nothing happens
        command.getTransactionSet()->Insert(*transaction);
        transaction.reset();
        command.setTransactionSet(new CDDTransactionSet());  // frees the set with its transaction
        command.setIndex(nullptr);
        // Both slots are emptied while the command is still alive, so a count equal to
        // `withCommand` shows that the setters did the freeing and not the command's destructor.
        command.setTransactionSet(nullptr);
        EXPECT_EQ(CDDPersistent::liveObjects(), withCommand);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST(DDLibOwnership, PutAddAndInsertCopyTheirArgument)
{
    const long before = CDDPersistent::liveObjects();
    {
        CDDType type(DDTypeEnumerated);
        {
            CDDEnumerator enumerator;
            enumerator.putValue(3);
            enumerator.putDescription("three");
            type.getEnumeratorSet()->Add(enumerator, -1, -1);
            // Changes the source after the call: a set that kept a reference to it would now show
            // this text instead of "three".
            enumerator.putDescription("changed after Add");
        }  // the caller's enumerator is gone; the set keeps its own copy
        EXPECT_EQ(type.enumerators().getAt(0).getDescription(), CStrPP("three"));

        CDDCommonVariant value(5);
        type.putDefaultValue(value);
        // Overwrites the caller's variant with 6; the type must still answer 5, the value at the
        // time of the call.
        value = CDDCommonVariant(6);
        EXPECT_EQ(type.getDefaultValue()->getInt(), 5);

        CDDCommand command(CDDDefinition(201, "read_x", DDKindCommand));
        auto block = std::make_unique<CDDBlock>(CDDDefinition(3, "transducer_block_1", DDKindBlock));
        command.putBlock(*block);
        EXPECT_NE(command.getBlock(), block.get());
        // With the source destroyed, the name read next can only come from the command's own copy.
        block.reset();
        EXPECT_EQ(command.getBlock()->getcDefinition()->getName(), "transducer_block_1");
        // The argument is the very object being replaced, so the copy must be complete before the
        // old block is released; in the other order the name would be read from freed memory.
        command.putBlock(*command.getBlock());  // its own block again: still whole
        EXPECT_EQ(command.getBlock()->getcDefinition()->getName(), "transducer_block_1");
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST(DDLibOwnership, CopyAssignmentIsDeepAndCounted)
{
    const long before = CDDPersistent::liveObjects();
    {
        CDDVariable first(kVariable);
        first.setTypeInfo(new CDDType(DDTypeFloat));
        first.setPreEditActions(new CDDDefinitionList());
        first.getPreEditActions()->Add(kMethod, -1, -1);
        CDDVariable second(CDDDefinition(102, "other", DDKindVariable));
        // Gives the target a type of its own, so that the assignment has something to free. If it
        // were leaked, the last count would stay above `before`.
        second.setTypeInfo(new CDDType(DDTypeString));
        second = first;
        EXPECT_EQ(second.getcDefinition()->getName(), "trans1_lin_type");
        EXPECT_EQ(second.getTypeInfo()->getType(), DDTypeFloat);
        // Equal contents at different addresses: a shared pointer would leave two variables owning
        // one type.
        EXPECT_NE(second.getTypeInfo(), first.getTypeInfo());
        EXPECT_EQ(second.getPreEditActions()->getAt(0).getName(), "meth_reset");
        // An assignment that cleared its target first would lose the list, and one that appended
        // would hold two entries; a count of 1 rules out both.
        second = second;  // NOLINT: self-assignment keeps everything
        EXPECT_EQ(second.getPreEditActions()->getCount(), 1u);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST(DDLibOwnership, LiveCountIsExactAcrossThreads)
{
    const long before = CDDPersistent::liveObjects();
    std::vector<std::thread> threads;
    // Four threads make 2000 rounds each, so 8000 variables, their types and their clones come and
    // go at once. The count is read only after the joins, when none of them can still be alive.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                CDDVariable variable(kVariable);
                variable.setTypeInfo(new CDDType(DDTypeFloat));
                // clone() hands ownership to the caller, here deleted through the CDDObject base.
                std::unique_ptr<CDDObject> copy(variable.clone());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(CDDPersistent::liveObjects(), before);

    // Objects made on one thread and deleted on another, after the first
    // has ended, are counted while they live and no more afterwards.
    const long perVariable = [before] {
        const CDDVariable variable(kVariable);
        // The difference is computed before the local variable is destroyed, so it is the cost of
        // one bare variable, and the count is back at `before` once the lambda returns.
        return CDDPersistent::liveObjects() - before;
    }();
    std::vector<std::unique_ptr<CDDObject>> handedOver;
    std::thread maker([&handedOver] {
        for (int i = 0; i < 100; ++i) handedOver.emplace_back(new CDDVariable(kVariable));
    });
    // The vector has no lock. This join puts the maker's writes before the read of the count and
    // before the second thread starts to clear it.
    maker.join();
    EXPECT_EQ(CDDPersistent::liveObjects(), before + 100 * perVariable);
    std::thread deleter([&handedOver] { handedOver.clear(); });
    deleter.join();
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// ------------------------------------------------------------------ trace

struct Recorded {
    // Kept for identity only. An event can outlive its object, as with the enumerator deleted in
    // the first trace test, so this must not be dereferenced.
    const void* object;
    std::string operation;
    std::string arguments;
    // Compares all three fields, so comparing two vectors of events checks number, order, object
    // and text together.
    bool operator==(const Recorded&) const = default;
};

// Lets gtest print events readably when a comparison fails. The object is left out, so two events
// that differ only in their object print alike.
std::ostream& operator<<(std::ostream& out, const Recorded& event)
{
    return out << event.operation << "(" << event.arguments << ")";
}

class DDLibTrace : public ::testing::Test {
protected:
    // The sink is set for the library as a whole and appends to `events` without a lock, so tests
    // on this fixture make their traced calls on one thread.
    void SetUp() override
    {
        ddlib::setTraceSink([this](const ddlib::TraceEvent& event) {
            events.push_back({event.object, event.operation, event.arguments});
        });
    }
    // The sink captures the fixture's `this`, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { ddlib::setTraceSink(nullptr); }

    std::vector<Recorded> events;
};

TEST_F(DDLibTrace, SinkReceivesEveryMutatingCallInOrder)
{
    ASSERT_TRUE(ddlib::tracing());
    CDDVariable variable(kVariable);  // item constructors are not reported
    variable.putLabel("Label |de|Bezeichnung");
    CDDVariableClass* variableClass = variable.getClass();
    variableClass->putClassInfo(DDVariableClassParameter, true);
    auto* type = new CDDType(DDTypeEnumerated);
    // The variable owns the type from here on. The raw pointer stays usable because the type is
    // not replaced, and later calls through it are reported with the type as their object, not the
    // variable.
    variable.setTypeInfo(type);
    type->putSize(1);
    type->putScalingFactor(1.0);
    type->putDefaultValue(CDDCommonVariant(240));
    auto* enumerator = new CDDEnumerator();
    enumerator->putValue(0);
    type->getEnumeratorSet()->Add(*enumerator, -1, -1);
    // Add took a copy, so the source can go. Neither the copying nor this delete appears in the
    // expected events.
    delete enumerator;
    variable.putHandling(DDHandlingWrite, false);
    auto* list = new CDDDefinitionList();
    list->Add(kMethod, -1, -1);
    // The list is filled before it is handed over, so the event shows its contents,
    // "[meth_reset]".
    variable.setPostEditActions(list);
    // Reported under CDDObject, the class that declares the method, although the call is made on a
    // variable.
    variable.putAttributesAvailable(true);

    const std::vector<Recorded> expected = {
        {&variable, "CDDVariable::putLabel", "\"Label |de|Bezeichnung\""},
        {variableClass, "CDDVariableClass::putClassInfo", "14, true"},
        {type, "CDDType::CDDType", "4"},
        {&variable, "CDDVariable::setTypeInfo", "4"},
        {type, "CDDType::putSize", "1"},
        {type, "CDDType::putScalingFactor", "1"},
        {type, "CDDType::putDefaultValue", "240"},
        {enumerator, "CDDEnumerator::CDDEnumerator", ""},
        {enumerator, "CDDEnumerator::putValue", "0"},
        {type->getEnumeratorSet(), "CDDEnumeratorSet::Add", "0, -1, -1"},
        {&variable, "CDDVariable::putHandling", "0, false"},
        {list, "CDDDefinitionList::CDDDefinitionList", ""},
        {list, "CDDDefinitionList::Add", "meth_reset, -1, -1"},
        {&variable, "CDDVariable::setPostEditActions", "[meth_reset]"},
        {&variable, "CDDObject::putAttributesAvailable", "true"},
    };
    EXPECT_EQ(events, expected);
}

TEST_F(DDLibTrace, CommandMenuAndMethodCallsCarryTheirDeclaringClass)
{
    CDDCommand command(CDDDefinition(201, "read_x", DDKindCommand));
    command.putBlock(CDDBlock(CDDDefinition(3, "transducer_block_1", DDKindBlock)));
    command.setIndex(new CDDIndex(24));
    command.putOperation(DDOperationWrite);
    CDDTransaction transaction(0);
    CDDDataItem item;
    item.putKind(DDDataItemReference);
    item.getReference()->putDefinition(kVariable);
    // Masks are reported in decimal: 0xFC is 15 * 16 + 12 = 252.
    item.putMask(0xFC);
    CDDDataItem constant;
    constant.putConstantValue(CDDCommonVariant("x"));
    // The list is still empty when set, so the event reads "[]"; the two Add calls after it are
    // reported as events of the list.
    transaction.setRequest(new CDDDataItemList());
    transaction.getRequest()->Add(item, -1, -1);
    transaction.getRequest()->Add(constant, -1, -1);

    CDDMenu menu(CDDDefinition(301, "Page_x", DDKindMenu));
    menu.putAccess(DDAccessOffline);
    CDDMenuItem entry;
    entry.putQualification(DDQualificationReadOnly, true);
    CDDMethod method(kMethod);
    method.getClass()->putClassInfo(DDMethodClassBit9, true);
    method.putValidity(true);
    CVBCollection locals;
    locals.Add("iLen", CDDCommonVariant(512));
    // A variant without a value is reported as the bare word empty, while strings are quoted, so
    // the two cannot be confused.
    locals.Add("none", CDDCommonVariant());

    std::vector<std::string> operations;
    // Only operation and arguments are joined into text; which object was called is not checked in
    // this test.
    for (const auto& event : events) operations.push_back(event.operation + "(" + event.arguments + ")");
    const std::vector<std::string> expected = {
        "CDDCommand::putBlock(transducer_block_1)",
        "CDDIndex::CDDIndex(24)",
        "CDDCommand::setIndex(24)",
        "CDDCommand::putOperation(3)",
        "CDDTransaction::CDDTransaction(0)",
        "CDDDataItem::CDDDataItem()",
        "CDDDataItem::putKind(1)",
        "CDDReference::putDefinition(trans1_lin_type)",
        "CDDDataItem::putMask(252)",
        "CDDDataItem::CDDDataItem()",
        "CDDDataItem::putConstantValue(\"x\")",
        "CDDDataItemList::CDDDataItemList()",
        "CDDTransaction::setRequest([])",
        "CDDDataItemList::Add(trans1_lin_type, -1, -1)",
        "CDDDataItemList::Add(\"x\", -1, -1)",
        "CDDMenu::putAccess(1)",
        "CDDMenuItem::CDDMenuItem()",
        "CDDMenuItem::putQualification(1, true)",
        "CDDMethodClass::putClassInfo(9, true)",
        "CDDMethod::putValidity(true)",
        "CVBCollection::Add(\"iLen\", 512)",
        "CVBCollection::Add(\"none\", empty)",
    };
    EXPECT_EQ(operations, expected);
}

// An entry handed to Add or Insert by move is kept and reported as a copy
// would be; what it held now belongs to the list alone.
TEST_F(DDLibTrace, EntriesHandedOverByMoveAreKeptAndReportedLikeCopies)
{
    const long before = CDDPersistent::liveObjects();
    {
        const char* const text = "Characterisation type  |de|Kennlinientyp";
        // The lists are declared outside the inner scope so that they outlive the sources moved
        // into them.
        CDDEnumeratorSet enumerators;
        CDDBitEnumeratorSet bits;
        CDDDataItemList items;
        CDDMenuItemList entries;
        CDDTransactionSet transactions;
        {
            CDDEnumerator enumerator;
            enumerator.putValue(3);
            enumerator.putDescription(text);
            enumerator.putHelp("help");
            CDDBitEnumerator bit(4);
            bit.putDescription(text);
            bit.putMethod(kMethod);
            CDDDataItem item;
            item.putKind(DDDataItemReference);
            item.getReference()->putDefinition(kVariable);
            item.putMask(0xFC);
            CDDMenuItem entry(kVariable);
            entry.putDescription(text);
            entry.putQualification(DDQualificationReadOnly, true);
            CDDTransaction transaction(2);
            transaction.setReply(new CDDDataItemList());
            // Copies `item` into the reply, so this must come before `item` itself is moved away
            // below.
            transaction.getReply()->Add(item, -1, -1);
            // Drops the events of the set-up, leaving just the five hand-overs to compare.
            events.clear();

            enumerators.Add(std::move(enumerator), -1, -1);
            bits.Add(std::move(bit), -1, -1);
            items.Add(std::move(item), -1, -1);
            entries.Add(std::move(entry), -1, -1);
            transactions.Insert(std::move(transaction));
        }  // the moved-from sources are gone

        const std::vector<Recorded> expected = {
            {&enumerators, "CDDEnumeratorSet::Add", "3, -1, -1"},
            {&bits, "CDDBitEnumeratorSet::Add", "4, -1, -1"},
            {&items, "CDDDataItemList::Add", "trans1_lin_type, -1, -1"},
            {&entries, "CDDMenuItemList::Add", "trans1_lin_type, -1, -1"},
            {&transactions, "CDDTransactionSet::Insert", "2"},
        };
        // Compared after the sources were destroyed, so this also shows that neither the moves nor
        // the destructors add events.
        EXPECT_EQ(events, expected);

        EXPECT_EQ(enumerators.getAt(0).getValue(), 3);
        EXPECT_EQ(enumerators.getAt(0).getDescription(), CStrPP(text));
        EXPECT_EQ(enumerators.getAt(0).getHelp(), CStrPP("help"));
        EXPECT_EQ(bits.getAt(0).getDescription(), CStrPP(text));
        EXPECT_EQ(bits.getAt(0).getMethod()->getName(), "meth_reset");
        EXPECT_EQ(items.getAt(0).reference().getDefinition()->getName(), "trans1_lin_type");
        EXPECT_EQ(items.getAt(0).getMask(), 0xFC);
        EXPECT_EQ(entries.getAt(0).getDefinition()->getName(), "trans1_lin_type");
        EXPECT_EQ(entries.getAt(0).getDescription(), CStrPP(text));
        EXPECT_EQ(entries.getAt(0).getQualification(DDQualificationReadOnly), true);
        // Stops the test here on null, because the next line reads through the pointer.
        ASSERT_NE(transactions.getAt(0).getReply(), nullptr);
        EXPECT_EQ(transactions.getAt(0).getReply()->getAt(0).getMask(), 0xFC);
        // The request was never set, so it must still be null after the move.
        EXPECT_EQ(transactions.getAt(0).getRequest(), nullptr);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST_F(DDLibTrace, CopiesAndGettersAreNotReported)
{
    CDDVariable variable(kVariable);
    variable.setTypeInfo(new CDDType(DDTypeFloat));
    // Forgets the reported CDDType constructor and setTypeInfo, so that whatever is recorded from
    // here on comes from copying or reading.
    events.clear();

    std::unique_ptr<CDDObject> copy(variable.clone());
    CDDVariable assigned(kVariable);
    assigned = variable;
    (void)variable.getTypeInfo();
    (void)variable.getLabel();
    EXPECT_TRUE(events.empty());
}

TEST_F(DDLibTrace, CallsMadeInsideTheSinkAreNotReportedAgain)
{
    ddlib::setTraceSink([this](const ddlib::TraceEvent& event) {
        events.push_back({event.object, event.operation, event.arguments});
        // Both this constructor and putSize are normally reported. Inside the sink they must not
        // be: each report would build another type and call the sink again without end.
        CDDType inner(DDTypeFloat);  // would recurse without the guard
        inner.putSize(4);
    });
    CDDEnumerator enumerator;
    // One constructor call gives one event, whatever the sink did itself. The test stops here
    // otherwise, since events[0] is read next.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].operation, "CDDEnumerator::CDDEnumerator");
}

TEST_F(DDLibTrace, NoSinkNoEvents)
{
    // Removes the sink that SetUp installed; the same type and putSize calls that are recorded
    // elsewhere must now leave `events` empty.
    ddlib::setTraceSink(nullptr);
    EXPECT_FALSE(ddlib::tracing());
    CDDType type(DDTypeFloat);
    type.putSize(4);
    EXPECT_TRUE(events.empty());
}

}  // namespace
