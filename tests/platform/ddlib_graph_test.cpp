// A graph of every item kind, built through the library's own operations,
// reads back whole through the getters and through a deep copy, and leaves
// no object behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ddlib/ddlib.h"
#include "ddlib_definitions.h"

using ddlib_test::kCollection;
using ddlib_test::kMethod;
using ddlib_test::kVariable;

namespace {

// Builds object graphs with small build functions, clones them, and checks the results with expect
// functions that spell out the same values again. A build function and its expect function are
// therefore a pair: a value changed in one has to change in the other. The later tests reuse the
// three-member collection to check that copies which share members inside still behave as separate
// objects. Each test takes the live object count first, does its work in an inner scope or loop
// body, and compares the count once those locals are gone, so a leaked or doubly counted object
// fails the test even when the values read back right.
const CDDDefinition kUnitVariable(102, "trans1_unit", DDKindVariable);
const CDDDefinition kBlock(3, "transducer_block_1", DDKindBlock);
const CDDDefinition kCommand(201, "read_trans1_lin_type", DDKindCommand);
const CDDDefinition kMenu(301, "Page_trans1", DDKindMenu);
const CDDDefinition kMethod2(402, "meth_check", DDKindMethod);
const CDDDefinition kUnit(601, "unit_rel_trans1", DDKindUnit);
const CDDDefinition kRefresh(701, "refresh_trans1", DDKindRefresh);

// The text goes in as one string with its language markers, and expectVariable compares it whole,
// so the two blanks before each marker and the accented letter have to survive storage and cloning
// unchanged.
const char* const kLabel = "Characterisation type  |de|Kennlinientyp  |fr|Type de caractéristique";

// Flattens a list to its names in stored order, so that one comparison covers count, order and
// repeats. A null list and an empty one both give an empty vector; callers that must tell them
// apart check the pointer first.
std::vector<std::string> names(const CDDDefinitionList* list)
{
    std::vector<std::string> out;
    if (list != nullptr)
        for (std::size_t i = 0; i < list->getCount(); ++i) out.push_back(list->getAt(i).name().bytes());
    return out;
}

// The same flattening for variable sets. Repeats are not folded, which lets the test see that a
// variable inserted twice is held twice.
std::vector<std::string> names(const CDDVariableDefinitionSet* set)
{
    std::vector<std::string> out;
    if (set != nullptr)
        for (std::size_t i = 0; i < set->getCount(); ++i) out.push_back(set->getAt(i).name().bytes());
    return out;
}

// Returns a list the caller owns; the set...Actions calls take it over, and nothing else here
// deletes it. Passing {} gives a list with no entries, which is not the same as having no list.
// With -1, -1 as the last two arguments of Add, entries read back in the order they were added.
CDDDefinitionList* actions(std::initializer_list<const CDDDefinition*> methods)
{
    auto list = std::make_unique<CDDDefinitionList>();
    for (const CDDDefinition* method : methods) list->Add(*method, -1, -1);
    return list.release();
}

// ------------------------------------------------------------------ variable

std::unique_ptr<CDDVariable> buildVariable()
{
    // Fills in a variable whose values expectVariable knows by heart. The attributes mix values
    // put as true, put as false, put twice and put empty, since those are the cases a copy could
    // confuse with never having been put.
    auto variable = std::make_unique<CDDVariable>(kVariable);
    variable->putLabel("");
    // The second put replaces the empty label from the line before; only this text is expected
    // back.
    variable->putLabel(kLabel);
    variable->putHelp("Help  |de|Hilfe");
    // Putting a class as false leaves its mask bit clear but is still remembered as put. The two
    // classes put as true below give the whole mask, 1 << 9 plus 1 << 14, or 0x4200.
    variable->getClass()->putClassInfo(DDVariableClassOutput, false);
    variable->getClass()->putClassInfo(DDVariableClassDynamic, true);
    variable->getClass()->putClassInfo(DDVariableClassParameter, true);
    variable->setTypeInfo(new CDDType(DDTypeEnumerated));
    // The variable owns the type from here on, and this pointer only borrows it, so the puts below
    // change the type in place inside the variable.
    CDDType* type = variable->getTypeInfo();
    type->putSize(2);
    type->putScalingFactor(1.0);
    type->putDisplayFormat(".2f");
    type->putEditFormat("%d");
    type->putMaxRangeNo(0);
    // Range 0 is the only one, so the list of minimum values must end up with one entry. The
    // minimum is an integer and the maximum a double on purpose: each variant has to keep its own
    // kind instead of both being brought to one.
    type->putMinValues(0, CDDCommonVariant(-10));
    type->putMaxValues(0, CDDCommonVariant(250.5));
    type->putDefaultValue(CDDCommonVariant(240));
    type->putMaxEnumIndex(2);
    type->putMaxBitEnumIndex(1);
    // The first pair names its type in full because the element type of the braced list is deduced
    // from it; the second pair, written in bare braces, is then converted to that type.
    for (const auto& [value, text] : {std::pair<DDLong, const char*>{0, "linear |de|linear"}, {240, "table"}}) {
        auto enumerator = std::make_unique<CDDEnumerator>();
        enumerator->putValue(value);
        enumerator->putDescription(text);
        enumerator->putHelp("");
        // The enumerator is freed at the end of this pass while the set is read much later, so the
        // set must hold an object of its own and not a pointer to this one.
        type->getEnumeratorSet()->Add(*enumerator, -1, -1);
    }
    // 0x80 is 1 << 7, hence the texts about bit 7: the enumerator carries the value of the bit,
    // not its position.
    auto bit = std::make_unique<CDDBitEnumerator>(0x80);
    bit->putDescription("Bit 7");
    bit->putHelp("Help bit 7");
    // Puts a definition that is itself empty. It must read back as present and empty, which
    // differs from a method that was never put.
    bit->putMethod(CDDDefinition());
    type->getBitEnumeratorSet()->Add(*bit, -1, -1);
    variable->putConstantUnit("mbar");
    variable->putHandling(DDHandlingRead, true);
    variable->putHandling(DDHandlingWrite, false);
    // The six lists differ in length and order, so a setter or a copy that mixed up two of them
    // would mostly show. The post-write list holds the same two methods as the post-edit list, the
    // other way round, to catch a lost order.
    variable->setPreEditActions(actions({&kMethod}));
    variable->setPostEditActions(actions({&kMethod, &kMethod2}));
    variable->setPreReadActions(actions({&kMethod2}));
    variable->setPostReadActions(actions({}));
    variable->setPreWriteActions(actions({&kMethod}));
    variable->setPostWriteActions(actions({&kMethod2, &kMethod}));
    variable->putAttributesAvailable(true);
    return variable;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, so
// the calling test goes on with its next check; the same holds for the other expect functions.
void expectVariable(const CDDVariable& variable)
{
    EXPECT_EQ(variable.getcDefinition()->getID(), 101);
    EXPECT_EQ(variable.getcDefinition()->getName(), "trans1_lin_type");
    EXPECT_EQ(variable.getcDefinition()->getKind(), DDKindVariable);
    EXPECT_TRUE(variable.getAttributesAvailable());
    EXPECT_EQ(variable.getLabel(), CStrPP(kLabel));
    EXPECT_EQ(variable.getHelp(), CStrPP("Help  |de|Hilfe"));

    const CDDVariableClass& classInfo = variable.getClassInfo();
    // Only classes put as true have a bit here. DDVariableClassOutput was put as false, so it
    // shows through wasPut and not in the mask, while DDVariableClassLocal, never put, shows in
    // neither.
    EXPECT_EQ(classInfo.getMask(), (1u << 9) | (1u << 14));
    EXPECT_TRUE(classInfo.wasPut(DDVariableClassOutput));
    EXPECT_FALSE(classInfo.getClassInfo(DDVariableClassOutput));
    EXPECT_FALSE(classInfo.wasPut(DDVariableClassLocal));

    const CDDType* type = variable.getTypeInfo();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getType(), DDTypeEnumerated);
    EXPECT_EQ(type->getSize(), 2);
    EXPECT_EQ(type->getScalingFactor(), 1.0);
    EXPECT_EQ(type->getDisplayFormat(), CStrPP(".2f"));
    EXPECT_EQ(type->getEditFormat(), CStrPP("%d"));
    EXPECT_EQ(type->getMaxRangeNo(), 0);
    ASSERT_EQ(type->getMinValues().size(), 1u);
    EXPECT_EQ(type->getMinValues().at(0).getKind(), CDDCommonVariant::Int);
    EXPECT_EQ(type->getMinValues().at(0).getInt(), -10);
    EXPECT_EQ(type->getMaxValues().at(0).getKind(), CDDCommonVariant::Double);
    EXPECT_EQ(type->getMaxValues().at(0).getDouble(), 250.5);
    ASSERT_TRUE(type->getDefaultValue());
    EXPECT_EQ(type->getDefaultValue()->getInt(), 240);
    EXPECT_EQ(type->getMaxEnumIndex(), 2);
    EXPECT_EQ(type->getMaxBitEnumIndex(), 1);

    ASSERT_EQ(type->enumerators().getCount(), 2u);
    EXPECT_EQ(type->enumerators().getAt(0).getValue(), 0);
    EXPECT_EQ(type->enumerators().getAt(0).getDescription(), CStrPP("linear |de|linear"));
    EXPECT_EQ(type->enumerators().getAt(0).getHelp(), CStrPP(""));
    EXPECT_EQ(type->enumerators().getAt(1).getValue(), 240);
    EXPECT_EQ(type->enumerators().getAt(1).getDescription(), CStrPP("table"));

    ASSERT_EQ(type->bitEnumerators().getCount(), 1u);
    const CDDBitEnumerator& bit = type->bitEnumerators().getAt(0);
    EXPECT_EQ(bit.getValue(), 0x80);
    EXPECT_EQ(bit.getDescription(), CStrPP("Bit 7"));
    EXPECT_EQ(bit.getHelp(), CStrPP("Help bit 7"));
    // Presence is asserted before the arrow is used; the definition behind it is then the empty
    // one that was put.
    ASSERT_TRUE(bit.getMethod());
    EXPECT_TRUE(bit.getMethod()->isEmpty());

    EXPECT_EQ(variable.getConstantUnit(), CStrPP("mbar"));
    EXPECT_EQ(variable.getHandling(DDHandlingRead), true);
    EXPECT_EQ(variable.getHandling(DDHandlingWrite), false);

    using Names = std::vector<std::string>;
    EXPECT_EQ(names(variable.getPreEditActions()), Names{"meth_reset"});
    EXPECT_EQ(names(variable.getPostEditActions()), (Names{"meth_reset", "meth_check"}));
    EXPECT_EQ(names(variable.getPreReadActions()), Names{"meth_check"});
    // names() would give an empty vector for a missing list too, so the pointer is checked first
    // to prove that the empty list itself was kept.
    ASSERT_NE(variable.getPostReadActions(), nullptr);
    EXPECT_EQ(variable.getPostReadActions()->getCount(), 0u);
    EXPECT_EQ(names(variable.getPreWriteActions()), Names{"meth_reset"});
    EXPECT_EQ(names(variable.getPostWriteActions()), (Names{"meth_check", "meth_reset"}));
}

// ------------------------------------------------------------------ command

CDDDataItem referenceItem(const CDDDefinition& variable, DDLong mask)
{
    // Makes a reply entry that refers to a variable through a mask. It comes back by value, so
    // callers can hand the temporary straight to Add.
    CDDDataItem item;
    item.putKind(DDDataItemReference);
    item.getReference()->putDefinition(variable);
    item.putMask(mask);
    return item;
}

// Builds a command with a block, an index and one transaction: a request holding a constant and a
// reply of three masked references. Parts are handed over in two ways, by reference for the set to
// keep its own, or as a new object through a set... call that takes ownership.
std::unique_ptr<CDDCommand> buildCommand()
{
    auto command = std::make_unique<CDDCommand>(kCommand);
    auto block = std::make_unique<CDDBlock>(kBlock);
    block->putType(DDBlockTransducer);
    block->putNumber(1);
    command->putBlock(*block);
    // The block is deleted before the command is read, so a command that had only stored its
    // address would be caught reading freed memory.
    block.reset();
    command->setIndex(new CDDIndex(24));
    command->putOperation(DDOperationRead);
    command->setTransactionSet(new CDDTransactionSet());
    auto transaction = std::make_unique<CDDTransaction>(0);
    transaction->setRequest(new CDDDataItemList());
    transaction->setReply(new CDDDataItemList());
    // Only the kind and the value are put. expectCommand relies on the reference and the mask
    // staying unset here.
    auto constant = std::make_unique<CDDDataItem>();
    constant->putKind(DDDataItemConstant);
    constant->putConstantValue(CDDCommonVariant(7));
    transaction->getRequest()->Add(*constant, -1, -1);
    // Mask 0 is put explicitly and must read back as 0, unlike the constant in the request, whose
    // mask was never put and reads back as empty.
    transaction->getReply()->Add(referenceItem(kVariable, 0), -1, -1);
    transaction->getReply()->Add(referenceItem(kUnitVariable, 0xFC), -1, -1);
    // Only the top bit is set. As a signed 32-bit value that is -2147483648, the third entry of
    // masks in expectCommand, so the check holds only while DDLong is 32 bits wide.
    transaction->getReply()->Add(referenceItem(kUnitVariable, static_cast<DDLong>(0x80000000u)), -1, -1);
    // The transaction gets both its lists before it is inserted, since the local object goes away
    // when this function returns and the set keeps what it held at this moment.
    command->getTransactionSet()->Insert(*transaction);
    command->putAttributesAvailable(true);
    return command;
}

void expectCommand(const CDDCommand& command)
{
    EXPECT_EQ(command.getcDefinition()->getName(), "read_trans1_lin_type");
    ASSERT_NE(command.getBlock(), nullptr);
    EXPECT_EQ(command.getBlock()->getcDefinition()->getName(), "transducer_block_1");
    EXPECT_EQ(command.getBlock()->getType(), DDBlockTransducer);
    EXPECT_EQ(command.getBlock()->getNumber(), 1);
    // No block kind is put in buildCommand; this is what a block made from a definition alone
    // reports.
    EXPECT_EQ(command.getBlock()->getBlockKind(), DDBlockKind0);
    ASSERT_NE(command.getIndex(), nullptr);
    EXPECT_EQ(command.getIndex()->getIndex(), 24);
    EXPECT_EQ(command.getOperation(), DDOperationRead);

    const CDDTransactionSet* set = command.getTransactionSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->getCount(), 1u);
    const CDDTransaction& transaction = set->getAt(0);
    EXPECT_EQ(transaction.getNumber(), 0);
    ASSERT_NE(transaction.getRequest(), nullptr);
    ASSERT_EQ(transaction.getRequest()->getCount(), 1u);
    const CDDDataItem& constant = transaction.getRequest()->getAt(0);
    EXPECT_EQ(constant.getKind(), DDDataItemConstant);
    ASSERT_TRUE(constant.getConstantValue());
    EXPECT_EQ(constant.getConstantValue()->getInt(), 7);
    // The reference of a constant item can be read without a check, but it holds no definition.
    // This guards against a kind carrying leftovers of the other kind.
    EXPECT_FALSE(constant.reference().getDefinition());
    EXPECT_FALSE(constant.getMask());

    const CDDDataItemList* reply = transaction.getReply();
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->getCount(), 3u);
    // The last mask is written as a subtraction because 2147483648 does not fit an int, so the
    // number with a minus sign in front would have a wider type. The three entries run in step
    // with variables and with the order of the Adds in buildCommand.
    const DDLong masks[] = {0, 0xFC, -2147483647 - 1};
    const char* variables[] = {"trans1_lin_type", "trans1_unit", "trans1_unit"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Names the entry in failure messages, as the checks in the loop look alike for all three.
        SCOPED_TRACE(i);
        EXPECT_EQ(reply->getAt(i).getKind(), DDDataItemReference);
        ASSERT_TRUE(reply->getAt(i).reference().getDefinition());
        EXPECT_EQ(reply->getAt(i).reference().getDefinition()->getName(), variables[i]);
        EXPECT_EQ(reply->getAt(i).getMask(), masks[i]);
        EXPECT_FALSE(reply->getAt(i).getConstantValue());
    }
}

// ------------------------------------------------------------------ menu

std::unique_ptr<CDDMenu> buildMenu()
{
    // Gives the menu two items made in different ways: one gets its definition in the constructor,
    // the other starts empty and gets it by putDefinition. Each leaves unset what the other puts,
    // so expectMenu can check both sides.
    auto menu = std::make_unique<CDDMenu>(kMenu);
    menu->putAccess(DDAccessOffline);
    menu->putLabel("Setup |de|Einstellungen");
    menu->putHelp("");
    menu->setPreReadActions(actions({&kMethod}));
    menu->setPostReadActions(actions({&kMethod2}));
    menu->setPreWriteActions(actions({&kMethod, &kMethod2}));
    menu->setPostWriteActions(actions({}));
    menu->setMenuItems(new CDDMenuItemList());
    auto plain = std::make_unique<CDDMenuItem>(kVariable);
    plain->putQualification(DDQualificationReadOnly, true);
    menu->getMenuItems()->Add(*plain, -1, -1);
    auto member = std::make_unique<CDDMenuItem>();
    member->putDefinition(kUnitVariable);
    member->putDescription("Unit |de|Einheit");
    member->putHelp("Unit help");
    menu->getMenuItems()->Add(*member, -1, -1);
    menu->putAttributesAvailable(true);
    return menu;
}

void expectMenu(const CDDMenu& menu)
{
    EXPECT_EQ(menu.getAccess(), DDAccessOffline);
    EXPECT_EQ(menu.getLabel(), CStrPP("Setup |de|Einstellungen"));
    EXPECT_EQ(menu.getHelp(), CStrPP(""));
    EXPECT_EQ(names(menu.getPreReadActions()), std::vector<std::string>{"meth_reset"});
    EXPECT_EQ(names(menu.getPostReadActions()), std::vector<std::string>{"meth_check"});
    EXPECT_EQ(names(menu.getPreWriteActions()), (std::vector<std::string>{"meth_reset", "meth_check"}));
    // As with the variable, the empty list must still be there, and names() alone could not tell
    // that.
    ASSERT_NE(menu.getPostWriteActions(), nullptr);
    EXPECT_EQ(menu.getPostWriteActions()->getCount(), 0u);

    const CDDMenuItemList* items = menu.getMenuItems();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->getCount(), 2u);
    const CDDMenuItem& plain = items->getAt(0);
    EXPECT_EQ(plain.getDefinition()->getName(), "trans1_lin_type");
    EXPECT_EQ(plain.getQualification(DDQualificationReadOnly), true);
    // Never put on this item, so it reads back as empty even though the item next to it has a
    // description.
    EXPECT_FALSE(plain.getDescription());
    const CDDMenuItem& member = items->getAt(1);
    EXPECT_EQ(member.getDefinition()->getName(), "trans1_unit");
    EXPECT_EQ(member.getDescription(), CStrPP("Unit |de|Einheit"));
    EXPECT_EQ(member.getHelp(), CStrPP("Unit help"));
    EXPECT_FALSE(member.getQualification(DDQualificationReadOnly));
}

// ------------------------------------------------------------------ collection, relations, method

std::unique_ptr<CDDCollection> profileCollection()
{
    // Makes three members, two of them under the name LIN_TYPE. Several tests below start from
    // this collection and count on it: the first member is the LIN_TYPE with the description "Lin
    // type", and the totals they expect are 3 plus what they add. A fourth member here would break
    // those numbers.
    auto collection = std::make_unique<CDDCollection>(kCollection);
    collection->putLabel("Profile");
    collection->putHelp("Profile help");
    collection->setMemberSet(new CDDMemberSet());
    auto first = std::make_unique<CDDMember>("LIN_TYPE");
    first->putDefinition(kVariable);
    first->putDescription("Lin type");
    first->putHelp("Lin help");
    collection->getMemberSet()->Add(*first, -1, -1);
    auto second = std::make_unique<CDDMember>("UNIT");
    second->putDefinition(kUnitVariable);
    collection->getMemberSet()->Add(*second, -1, -1);
    // Shares its name with the first member but has another description and no definition, so a
    // lookup that returned the last match, or a set that replaced the earlier entry, would be
    // noticed.
    auto repeat = std::make_unique<CDDMember>("LIN_TYPE");
    repeat->putDescription("second of that name");
    collection->getMemberSet()->Add(*repeat, -1, -1);
    return collection;
}

// Also serves as the check that a collection was not touched by changes made to its copies: an
// added member would raise the count above 3.
void expectCollection(const CDDCollection& collection)
{
    EXPECT_EQ(collection.getLabel(), CStrPP("Profile"));
    EXPECT_EQ(collection.getHelp(), CStrPP("Profile help"));
    const CDDMemberSet* members = collection.getMemberSet();
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->getCount(), 3u);
    const CDDMember* linType = members->getItem("LIN_TYPE");
    ASSERT_NE(linType, nullptr);
    EXPECT_EQ(linType->getDescription(), "Lin type");  // the first of that name
    EXPECT_EQ(linType->getHelp(), "Lin help");
    EXPECT_EQ(linType->definition()->getName(), "trans1_lin_type");
    const CDDMember* unit = members->getItem("UNIT");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getDescription(), "");  // never put: an empty text
    // getDescription gives an empty text for a description never put, so only description() tells
    // that case from one put as an empty text.
    EXPECT_FALSE(unit->description());
    EXPECT_EQ(members->getItem("MISSING"), nullptr);
}

std::unique_ptr<CDDUnit> buildUnit()
{
    auto unit = std::make_unique<CDDUnit>(kUnit);
    unit->putUnit(kUnitVariable);
    unit->setReread(new CDDVariableDefinitionSet());
    unit->getReread()->Insert(kVariable);
    unit->getReread()->Insert(kVariable);  // repeats are kept
    return unit;
}

// The unit variable goes into both sets and the other variable into one, so swapped or merged sets
// would read back differently.
std::unique_ptr<CDDRefresh> buildRefresh()
{
    auto refresh = std::make_unique<CDDRefresh>(kRefresh);
    refresh->setChanged(new CDDVariableDefinitionSet());
    refresh->getChanged()->Insert(kUnitVariable);
    refresh->setReread(new CDDVariableDefinitionSet());
    refresh->getReread()->Insert(kVariable);
    refresh->getReread()->Insert(kUnitVariable);
    return refresh;
}

// Mirrors the class handling of the variable: one bit put as true, one as false, so the mask is
// just 1 << 14 while both count as put. The validity is put as false for the same reason.
std::unique_ptr<CDDMethod> buildMethod()
{
    auto method = std::make_unique<CDDMethod>(kMethod);
    method->putLabel("Reset");
    method->putHelp("Reset help");
    method->putAccess(DDAccessOnline);
    method->getClass()->putClassInfo(DDMethodClassBit14, true);
    method->getClass()->putClassInfo(DDMethodClassBit2, false);
    method->putValidity(false);
    return method;
}

void expectMethod(const CDDMethod& method)
{
    EXPECT_EQ(method.getLabel(), CStrPP("Reset"));
    EXPECT_EQ(method.getHelp(), CStrPP("Reset help"));
    EXPECT_EQ(method.getAccess(), DDAccessOnline);
    EXPECT_EQ(method.getClassInfo().getMask(), 1u << 14);
    EXPECT_TRUE(method.getClassInfo().wasPut(DDMethodClassBit2));
    EXPECT_EQ(method.getValidity(), false);
}

// Clones through the base class, so the virtual clone decides what is made, then checks that the
// result really is a T. Gives null if it is not; callers assert on the pointer. The check is an
// EXPECT with an explicit return because ASSERT cannot be used in a function that returns a value.
template <class T>
std::unique_ptr<T> deepCopy(const T& object)
{
    std::unique_ptr<CDDPersistent> copy(static_cast<const CDDPersistent&>(object).clone());
    T* typed = dynamic_cast<T*>(copy.get());
    EXPECT_NE(typed, nullptr);
    if (typed == nullptr) return nullptr;
    // Ownership moves only after the cast has succeeded. Until then copy owns the clone, so a
    // clone of the wrong type is still freed on the early return.
    copy.release();
    return std::unique_ptr<T>(typed);
}

TEST(DDLibGraph, EveryItemKindReadsBackThroughGettersAndDeepCopy)
{
    // Only the difference matters, so objects that were alive before the test started do not
    // disturb it.
    const long before = CDDPersistent::liveObjects();
    {
        auto variable = buildVariable();
        auto command = buildCommand();
        auto menu = buildMenu();
        auto collection = profileCollection();
        auto unit = buildUnit();
        auto refresh = buildRefresh();
        auto method = buildMethod();

        auto variableCopy = deepCopy(*variable);
        auto commandCopy = deepCopy(*command);
        auto menuCopy = deepCopy(*menu);
        auto collectionCopy = deepCopy(*collection);
        auto unitCopy = deepCopy(*unit);
        auto refreshCopy = deepCopy(*refresh);
        auto methodCopy = deepCopy(*method);
        // The checks below dereference the copies, and deepCopy may return null, so the test stops
        // here if one is missing.
        ASSERT_TRUE(variableCopy && commandCopy && menuCopy && collectionCopy && unitCopy && refreshCopy && methodCopy);

        // The copies own parts of their own.
        EXPECT_NE(variableCopy->getTypeInfo(), variable->getTypeInfo());
        EXPECT_NE(commandCopy->getTransactionSet(), command->getTransactionSet());
        EXPECT_NE(menuCopy->getMenuItems(), menu->getMenuItems());
        EXPECT_NE(collectionCopy->getMemberSet(), collection->getMemberSet());

        // Changing the originals afterwards leaves the copies as they were.
        variable->putLabel("changed");
        // Each change would show if the copy shared the part: a third enumerator instead of 2, no
        // post-edit actions, a second transaction, a third menu item, a fourth member. The copies
        // are checked only after all of these.
        variable->getTypeInfo()->getEnumeratorSet()->Add(CDDEnumerator(), -1, -1);
        variable->setPostEditActions(nullptr);
        command->getTransactionSet()->Insert(CDDTransaction(1));
        menu->getMenuItems()->Add(CDDMenuItem(), -1, -1);
        collection->getMemberSet()->Add(CDDMember("EXTRA"), -1, -1);

        expectVariable(*variableCopy);
        expectCommand(*commandCopy);
        expectMenu(*menuCopy);
        expectCollection(*collectionCopy);
        expectMethod(*methodCopy);
        EXPECT_EQ(unitCopy->getUnit()->getName(), "trans1_unit");
        EXPECT_EQ(names(unitCopy->getReread()), (std::vector<std::string>{"trans1_lin_type", "trans1_lin_type"}));
        EXPECT_EQ(names(refreshCopy->getChanged()), std::vector<std::string>{"trans1_unit"});
        EXPECT_EQ(names(refreshCopy->getReread()), (std::vector<std::string>{"trans1_lin_type", "trans1_unit"}));

        // The originals, built afresh, read back the same through the getters.
        expectVariable(*buildVariable());
        // The temporary owner lives until the end of the full statement, so the object stays alive
        // for the whole check and is freed right after it.
        expectCommand(*buildCommand());
        expectMenu(*buildMenu());
        expectCollection(*profileCollection());
        expectMethod(*buildMethod());
    }
    // The inner scope has ended, so originals and copies are destroyed by now; a part that lost
    // its owner would leave the count above before.
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// Copies of a collection may share their members inside the library; as far
// as anyone can see, each copy still owns its own.
TEST(DDLibGraph, ChangingACollectionCopyNeverShowsElsewhere)
{
    const long before = CDDPersistent::liveObjects();
    {
        // Sets up four holders of the same three members: the original, a copy, a copy of that
        // copy, and a bare set. Each is then changed or compared while the others are still alive.
        auto original = profileCollection();
        auto copy = deepCopy(*original);
        auto copyOfCopy = deepCopy(*copy);
        CDDMemberSet setCopy(*original->getMemberSet());
        ASSERT_TRUE(copy && copyOfCopy);

        // The first change to a list that may still be shared. The copy has to go from 3 members
        // to 4 while the other holders stay at 3, which the expectCollection calls below confirm.
        copy->getMemberSet()->Add(CDDMember("ON_COPY"), -1, -1);
        EXPECT_EQ(copy->getMemberSet()->getCount(), 4u);
        EXPECT_NE(copy->getMemberSet()->getItem("ON_COPY"), nullptr);
        EXPECT_EQ(copy->getMemberSet()->getItem("LIN_TYPE")->getDescription(), "Lin type");  // still the first
        expectCollection(*original);
        expectCollection(*copyOfCopy);
        // expectCollection takes a collection, so the bare set is copied into a fresh one carrying
        // the expected label and help. The temporary collection owns that copy and lives until the
        // check returns.
        expectCollection(*[&] {
            auto view = std::make_unique<CDDCollection>(kCollection);
            view->putLabel("Profile");
            view->putHelp("Profile help");
            view->setMemberSet(new CDDMemberSet(setCopy));
            return view;
        }());

        // A member set assigned over another takes its entries, and a later
        // change to either stays with it.
        CDDMemberSet assigned;
        // Gives the target an entry of its own first, so the assignment must drop the old content
        // and not merely add to it.
        assigned.Add(CDDMember("GONE"), -1, -1);
        assigned = setCopy;
        // Now the source of the assignment changes: it grows to 4 members while assigned stays at
        // 3, and the original it was copied from must not see the new member either.
        setCopy.Add(CDDMember("ON_SET_COPY"), -1, -1);
        EXPECT_EQ(assigned.getCount(), 3u);
        EXPECT_EQ(assigned.getItem("GONE"), nullptr);
        EXPECT_EQ(assigned.getItem("ON_SET_COPY"), nullptr);
        EXPECT_EQ(original->getMemberSet()->getItem("ON_SET_COPY"), nullptr);

        // A member changed after it was added is not the one in the set.
        CDDMember member("LATE");
        original->getMemberSet()->Add(member, -1, -1);
        member.putDescription("changed afterwards");
        EXPECT_FALSE(original->getMemberSet()->getItem("LATE")->description());
        EXPECT_EQ(copyOfCopy->getMemberSet()->getItem("LATE"), nullptr);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// A member lent by a set stays valid, and stays the member the set holds,
// for as long as the set lives and holds it: whatever is added to the set
// or to its copies, and whichever copy is deleted.
TEST(DDLibGraph, LentMembersOutliveEveryOtherCopy)
{
    // Three choices that, with the two getters, give 4 * 2 * 3 * 2 = 48 runs: how the copy is
    // made, which side lends the member, and which side is changed before the other one is
    // deleted.
    enum class Way { SetClone, CollectionClone, Assignment, CopyOfCopy };
    enum class Lender { Original, Copy };
    enum class Change { Lender, Other, Both };
    struct Getter {
        const char* name;
        const CDDMember* (*lend)(const CDDMemberSet&);
    };
    // Both getters lead to the first member, index 0 being the first LIN_TYPE, so the same
    // expected values serve for both. The lambdas capture nothing, which is what lets them convert
    // to plain function pointers.
    const Getter getters[] = {
        {"getItem", [](const CDDMemberSet& set) { return set.getItem("LIN_TYPE"); }},
        {"getAt", [](const CDDMemberSet& set) { return &set.getAt(0); }},
    };

    // A set alone or inside a collection; the copy made the given way.
    struct Holder {
        std::unique_ptr<CDDCollection> collection;
        std::unique_ptr<CDDMemberSet> set;
        // Prefers the collection and falls back to the bare set, so one of the two must be filled.
        // A Holder made empty, as used below to clear a side, must not be asked for its members.
        CDDMemberSet& members() { return collection ? *collection->getMemberSet() : *set; }
    };
    // The clone of a set and the assignment give a bare set; the other two ways give a collection
    // and need the original to hold one, as the loop below arranges.
    const auto copyOf = [](Holder& original, Way way) {
        Holder copy;
        switch (way) {
        case Way::SetClone: copy.set.reset(original.members().clone()); break;
        case Way::CollectionClone: copy.collection = deepCopy(*original.collection); break;
        case Way::Assignment:
            copy.set = std::make_unique<CDDMemberSet>();
            // The target is not empty, so the assignment also has to let go of a member of its
            // own.
            copy.set->Add(CDDMember("REPLACED"), -1, -1);
            *copy.set = original.members();
            break;
        // The copy in the middle is a temporary that is gone after this statement, so the members
        // must already survive the loss of one holder before a member is lent.
        case Way::CopyOfCopy: copy.collection = deepCopy(*deepCopy(*original.collection)); break;
        }
        return copy;
    };

    const long before = CDDPersistent::liveObjects();
    for (const Way way : {Way::SetClone, Way::CollectionClone, Way::Assignment, Way::CopyOfCopy})
        for (const Lender lender : {Lender::Original, Lender::Copy})
            for (const Change change : {Change::Lender, Change::Other, Change::Both})
                for (const Getter& getter : getters) {
                    SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", lender "
                                                    << static_cast<int>(lender) << ", change "
                                                    << static_cast<int>(change) << ", " << getter.name);
                    Holder original{profileCollection(), nullptr};
                    Holder copy = copyOf(original, way);
                    // References, not copies: clearing other below destroys the content of
                    // original or copy itself, depending on which side lends.
                    Holder& lending = lender == Lender::Original ? original : copy;
                    Holder& other = lender == Lender::Original ? copy : original;

                    // Taken before the additions, so the pointer dates from the time when the two
                    // sides may still share their members.
                    const CDDMember* lent = getter.lend(lending.members());
                    ASSERT_NE(lent, nullptr);
                    if (change != Change::Other) lending.members().Add(CDDMember("ON_LENDER"), -1, -1);
                    if (change != Change::Lender) other.members().Add(CDDMember("ON_OTHER"), -1, -1);
                    // Assigning an empty Holder deletes what that side owned. If the lent member
                    // belonged to that side alone, the reads below would touch freed memory.
                    other = Holder();

                    EXPECT_EQ(lent->getName(), "LIN_TYPE");
                    EXPECT_EQ(lent->getDescription(), "Lin type");
                    EXPECT_EQ(lent->definition()->getName(), "trans1_lin_type");
                    // Compares addresses, not values: the lender must still hold this very object,
                    // even when it was itself changed after lending it.
                    EXPECT_EQ(lent, getter.lend(lending.members()));
                    // Adds once more now that the other side is gone, as the lender may then
                    // change its list in place, and that must not move the lent member either.
                    lending.members().Add(CDDMember("LATER"), -1, -1);
                    EXPECT_EQ(lent, getter.lend(lending.members()));
                    // Starts from 3 members: LATER makes 4, and ON_LENDER makes 5 in the runs
                    // where the lender was changed too.
                    EXPECT_EQ(lending.members().getCount(), change == Change::Other ? 4u : 5u);
                }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// A member of a kind a host derives: a set keeps it of that kind, and its
// copies lend that very member until it leaves the last of them.
class TaggedMember : public CDDMember {
public:
    TaggedMember(const CStrPP& name, int tag) : CDDMember(name), m_tag(tag) {}
    // Keeps the type and the tag when a member is copied through its base class. Without this
    // override the clone would be a plain CDDMember, and the casts in the test below would give
    // null.
    TaggedMember* clone() const override { return new TaggedMember(*this); }
    int tag() const { return m_tag; }

private:
    int m_tag;
};

TEST(DDLibGraph, MembersOfADerivedKindAreKeptOfTheirKindAndShared)
{
    const long before = CDDPersistent::liveObjects();
    {
        // Three sets come to hold the tagged member: this one, its clone and an assigned set. Two
        // are then deleted, and the pointer lent by the first must still lead to the member
        // through the third.
        auto set = std::make_unique<CDDMemberSet>();
        set->Add(CDDMember("PLAIN"), -1, -1);
        set->Add(TaggedMember("TAGGED", 7), -1, -1);
        // The cast proves the type was kept, not just the name. The pointer is only lent; the sets
        // own the member.
        const auto* lent = dynamic_cast<const TaggedMember*>(set->getItem("TAGGED"));
        ASSERT_NE(lent, nullptr);
        EXPECT_EQ(lent->tag(), 7);

        std::unique_ptr<CDDMemberSet> cloned(set->clone());
        CDDMemberSet assigned;
        assigned = *set;
        // Each copy is changed while the others are alive. Adding may give it a list of its own,
        // but the entries already there must stay the same objects.
        for (CDDMemberSet* copy : {cloned.get(), &assigned}) {
            copy->Add(TaggedMember("ON_COPY", 8), -1, -1);
            EXPECT_EQ(copy->getItem("TAGGED"), lent);  // shared, not copied
        }
        // The set that lent the pointer goes first, then the clone, leaving assigned as the last
        // holder. A holder count that was one too low would free the member here.
        set.reset();
        cloned.reset();
        EXPECT_EQ(lent->tag(), 7);
        EXPECT_EQ(assigned.getItem("TAGGED"), lent);
        const auto* added = dynamic_cast<const TaggedMember*>(assigned.getItem("ON_COPY"));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->tag(), 8);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// Every way a list of members changes hands counts its holders exactly: a
// list outlives each holder but the last (the sanitizer sees a list read
// after it was freed) and goes with the last (no object is left behind); a
// change made by one holder never shows in another.
TEST(DDLibGraph, SharedMemberListsCountTheirHolders)
{
    // Works on the shared list directly, below the sets and collections. Each way of handing a
    // list over is run twice, with giver or taker destroyed first, so a wrong count shows either
    // as an early free or as an object left over.
    const auto listOf = [](std::initializer_list<const char*> names) {
        CDDSharedMembers list;
        for (const char* name : names) list.push(CDDMember(name));
        return list;
    };
    // Joins the names in order, each followed by a semicolon, so members A and B read as "A;B;"
    // and a single comparison covers count and order.
    const auto namesOf = [](const CDDSharedMembers& list) {
        std::string text;
        for (std::size_t i = 0; i < list.size(); ++i) text += list.at(i).getName().bytes() + ";";
        return text;
    };
    struct Way {
        const char* name;
        // Makes taker hold what giver holds; false when giver is left without it (a move).
        bool (*take)(CDDSharedMembers& giver, CDDSharedMembers& taker);
    };
    const Way ways[] = {
        {"copy",
         [](CDDSharedMembers& giver, CDDSharedMembers& taker) {
             // Covers the copy constructor and the move assignment in one go. The emptied local is
             // destroyed on return and must not give up a hold it has passed on.
             CDDSharedMembers copy(giver);
             taker = std::move(copy);
             return true;
         }},
        {"copy over a list",
         [](CDDSharedMembers& giver, CDDSharedMembers& taker) {
             // The taker already holds a list, so it must release that one as well as join the
             // giver's.
             taker = giver;
             return true;
         }},
        {"move",
         [](CDDSharedMembers& giver, CDDSharedMembers& taker) {
             // The local becomes the holder in place of the giver, the taker joins it, and the
             // local then leaves, so the taker ends as the only holder.
             CDDSharedMembers moved(std::move(giver));
             taker = moved;
             return false;
         }},
        {"move over a list",
         [](CDDSharedMembers& giver, CDDSharedMembers& taker) {
             taker = std::move(giver);
             return false;
         }},
    };
    const long before = CDDPersistent::liveObjects();
    for (const Way& way : ways)
        for (const bool giverGoesFirst : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (giverGoesFirst ? ", giver goes first" : ", taker goes first"));
            // Both live on the heap so that either can be destroyed before the other. The taker
            // starts as the only holder of OLD, a list that has to be freed when it is replaced;
            // the count at the end of the test would show it otherwise.
            auto giver = std::make_unique<CDDSharedMembers>(listOf({"A", "B"}));
            auto taker = std::make_unique<CDDSharedMembers>(listOf({"OLD"}));
            const bool shared = way.take(*giver, *taker);
            EXPECT_EQ(namesOf(*taker), "A;B;");
            // After a move the content of the giver is not looked at; from then on it is only
            // destroyed.
            if (shared) {
                // The list has two holders at this point, so the giver must go on with a list of
                // its own: it reads "A;B;ON_GIVER;" while the taker still reads "A;B;".
                giver->push(CDDMember("ON_GIVER"));
                EXPECT_EQ(namesOf(*taker), "A;B;");
                EXPECT_EQ(namesOf(*giver), "A;B;ON_GIVER;");
            }
            (giverGoesFirst ? giver : taker).reset();
            // Just one of the two pointers was reset above, so at most one of these blocks runs.
            // When a moved-from giver is the survivor, neither does, as there is nothing left to
            // compare.
            if (giver && shared) {
                EXPECT_EQ(namesOf(*giver), "A;B;ON_GIVER;");
            }
            if (taker) {
                EXPECT_EQ(namesOf(*taker), "A;B;");
                // A change after the other side has gone. The list must still accept it and keep
                // its earlier entries.
                taker->push(CDDMember("ALONE"));
                EXPECT_EQ(namesOf(*taker), "A;B;ALONE;");
            }
        }
    {
        // A list given to itself stays whole.
        CDDSharedMembers list = listOf({"A"});
        // The reference makes the assignment to itself less plain to the compiler, which might
        // otherwise warn about it.
        CDDSharedMembers& same = list;
        // The list has a single holder here, so an assignment that released the old list before
        // taking the new one would free the very list it is about to keep.
        list = same;
        EXPECT_EQ(namesOf(list), "A;");
        // Moving a list onto itself must leave it whole too, which is more than a move in general
        // promises; taking the content and then clearing the source would lose it.
        list = std::move(same);
        EXPECT_EQ(namesOf(list), "A;");
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// Pins down how "never put" looks for the different kinds of attribute: single values test as
// false, parts owned by pointer are null, and value lists, enumerator sets and class masks are
// there but empty.
TEST(DDLibGraph, OptionalAttributesReadBackEmptyUntilPut)
{
    const long before = CDDPersistent::liveObjects();
    {
        CDDVariable variable(kVariable);
        EXPECT_FALSE(variable.getAttributesAvailable());
        EXPECT_FALSE(variable.getLabel());
        EXPECT_FALSE(variable.getHandling(DDHandlingRead));
        EXPECT_FALSE(variable.getHandling(DDHandlingWrite));
        EXPECT_EQ(variable.getTypeInfo(), nullptr);
        EXPECT_EQ(variable.getPreEditActions(), nullptr);
        EXPECT_EQ(variable.getClassInfo().getMask(), 0u);

        CDDType type(DDTypeFloat);
        EXPECT_FALSE(type.getSize());
        EXPECT_FALSE(type.getDefaultValue());
        EXPECT_TRUE(type.getMinValues().empty());
        // The set is returned as an object even when nothing was added, so it can be counted
        // without a null check.
        EXPECT_EQ(type.enumerators().getCount(), 0u);

        CDDCommand command(kCommand);
        EXPECT_EQ(command.getBlock(), nullptr);
        EXPECT_EQ(command.getIndex(), nullptr);
        EXPECT_EQ(command.getTransactionSet(), nullptr);
        EXPECT_FALSE(command.getOperation());

        CDDDefinition empty;
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_EQ(empty.getID(), 0);
        // The definition is not const, so this call makes the parameter list, which the definition
        // must later free. An empty list has no first entry, and getBegin says so with null.
        EXPECT_EQ(empty.getNamedParameters()->getBegin(), nullptr);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST(DDLibGraph, DefinitionCarriesNamedParametersIntoCopies)
{
    const long before = CDDPersistent::liveObjects();
    {
        CDDDefinition method(410, "method_calc_tab_max", DDKindMethod);
        // The first parameter has no name and the second has one, and their values are of
        // different kinds; both have to come through the copy in this order.
        method.getNamedParameters()->Add(CDDNamedVariant("", CDDCommonVariant(403)), -1, -1);
        method.getNamedParameters()->Add(CDDNamedVariant("limit", CDDCommonVariant(2.5)), -1, -1);
        CDDMethod item(method);

        std::unique_ptr<CDDMethod> copy = deepCopy(item);
        ASSERT_TRUE(copy);
        const CDDNamedVariantList* parameters = copy->getcDefinition()->getNamedParameters();
        ASSERT_EQ(parameters->getCount(), 2u);
        ASSERT_NE(parameters->getBegin(), nullptr);
        EXPECT_EQ(parameters->getBegin()->getName().Length(), 0);
        EXPECT_EQ(parameters->getBegin()->getInt(), 403);
        EXPECT_EQ(parameters->getAt(1).getName(), "limit");
        EXPECT_EQ(parameters->getAt(1).getValue().getDouble(), 2.5);
        // The values are equal, so only the addresses can tell that the copy has parameters of its
        // own and does not point into those of the item.
        EXPECT_NE(parameters->getBegin(), item.getcDefinition()->getNamedParameters()->getBegin());

        CDDTransactionRef reference(2, *copy->getcDefinition());
        std::unique_ptr<CDDTransactionRef> referenceCopy(reference.clone());
        EXPECT_EQ(referenceCopy->getNumber(), 2);
        EXPECT_EQ(referenceCopy->getCommand().getName(), "method_calc_tab_max");

        CVBCollection locals;
        // The variant keeps the address of this array and not its elements, as the last check of
        // this test shows by getting the same pointer back from the clone. The array must
        // therefore stay alive for as long as its elements are read through either collection.
        const DDLong ids[] = {1, 2};
        locals.Add("sz", CDDCommonVariant("text"));
        locals.Add("var_id", CDDCommonVariant(ids));
        std::unique_ptr<CVBCollection> localsCopy(locals.clone());
        ASSERT_EQ(localsCopy->getCount(), 2u);
        EXPECT_EQ(localsCopy->getAt(0).getValue().getString(), "text");
        EXPECT_EQ(localsCopy->getAt(1).getValue().getLongPointer(), ids);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// A definition makes its parameter list only when asked for one it may
// change; that does not show: each copy keeps its own parameters.
TEST(DDLibGraph, DefinitionCopiesKeepTheirOwnParameters)
{
    const long before = CDDPersistent::liveObjects();
    {
        CDDDefinition original(410, "method_calc_tab_max", DDKindMethod);
        const long withOriginal = CDDPersistent::liveObjects();
        // as_const picks the const getter, which shows an empty list without making one. Calling
        // it on the plain object would create a list and spoil the count two checks below.
        const CDDNamedVariantList* none = std::as_const(original).getNamedParameters();
        EXPECT_EQ(none->getCount(), 0u);
        EXPECT_EQ(none->getBegin(), nullptr);
        EXPECT_EQ(CDDPersistent::liveObjects(), withOriginal);  // reading makes no list

        CDDDefinition copy(original);
        // The first changing access comes after the copy was made, so the list belongs to the copy
        // alone and the original still shows 0 parameters.
        copy.getNamedParameters()->Add(CDDNamedVariant("limit", CDDCommonVariant(2.5)), -1, -1);
        EXPECT_EQ(copy.getNamedParameters(), copy.getNamedParameters());  // one list, made once
        EXPECT_EQ(std::as_const(original).getNamedParameters()->getCount(), 0u);

        CDDDefinition copyOfCopy(copy);
        // Now a list already exists when the copy is taken, and the source grows afterwards: copy
        // has 2 parameters, copyOfCopy stays at the 1 it was made with.
        copy.getNamedParameters()->Add(CDDNamedVariant("late", CDDCommonVariant(1)), -1, -1);
        EXPECT_EQ(std::as_const(copyOfCopy).getNamedParameters()->getCount(), 1u);
        EXPECT_EQ(std::as_const(copy).getNamedParameters()->getCount(), 2u);

        // Replaces the definition as a whole: name and kind change and both parameters disappear.
        // The two definitions related to it by copying must keep the old name.
        copy = CDDDefinition(411, "other", DDKindVariable);
        EXPECT_EQ(original.getName(), "method_calc_tab_max");
        EXPECT_EQ(copyOfCopy.getName(), "method_calc_tab_max");
        EXPECT_EQ(copy.getName(), "other");
        EXPECT_EQ(std::as_const(copy).getNamedParameters()->getCount(), 0u);

        // The moved-from definition is not read again; only the new one has to show the name, the
        // id and the parameter.
        CDDDefinition moved(std::move(copyOfCopy));
        EXPECT_EQ(moved.getName(), "method_calc_tab_max");
        EXPECT_EQ(moved.getID(), 410);
        EXPECT_EQ(std::as_const(moved).getNamedParameters()->getAt(0).getName(), "limit");

        // An empty name does not make a definition empty: with id 7 it counts as filled, while one
        // built without arguments does not.
        const CDDDefinition unnamed(7, "", DDKindVariable);
        EXPECT_EQ(unnamed.getName().Length(), 0);
        EXPECT_FALSE(unnamed.isEmpty());
        EXPECT_TRUE(CDDDefinition().isEmpty());
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST(DDLibGraph, PlainItemKindsCloneWithTheirDefinition)
{
    const long before = CDDPersistent::liveObjects();
    {
        // Holds the items by their common base, so cloning and deletion below go through virtual
        // calls, as they would for a host that does not know the concrete type.
        std::vector<std::unique_ptr<CDDObject>> items;
        items.emplace_back(new CDDEditDisplay(CDDDefinition(1, "edit", DDKindEditDisplay)));
        items.emplace_back(new CDDWriteAsOne(CDDDefinition(2, "wao", DDKindWriteAsOne)));
        items.emplace_back(new CDDArray(CDDDefinition(3, "array", DDKindArray)));
        items.emplace_back(new CDDItemArray(CDDDefinition(4, "items", DDKindItemArray)));
        items.emplace_back(new CDDConnection(CDDDefinition(5, "conn", DDKindConnection)));
        items.emplace_back(new CDDRecord(CDDDefinition(6, "record", DDKindRecord)));
        items.emplace_back(new CDDVariableList(CDDDefinition(7, "list", DDKindVariableList)));
        items.emplace_back(new CDDResponseCodes(CDDDefinition(8, "codes", DDKindResponseCodes)));
        items.emplace_back(new CDDBlock(kBlock, DDBlockKind0));
        for (const auto& item : items) {
            std::unique_ptr<CDDObject> copy(item->clone());
            const CDDObject& original = *item;
            const CDDObject& copied = *copy;
            // typeid on a reference to a polymorphic object gives its actual type, so a class that
            // inherited clone from its base instead of having its own would fail here even though
            // id and kind still matched.
            EXPECT_EQ(typeid(copied), typeid(original));
            EXPECT_EQ(copy->getcDefinition()->getID(), item->getcDefinition()->getID());
            EXPECT_EQ(copy->getcDefinition()->getKind(), item->getcDefinition()->getKind());
        }
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

}  // namespace
