// The shared variable, command, menu and collection sequences, driven by
// small local item data: the calls they make, in order, for each shape.
#include <algorithm>
#include <string>
#include <vector>

#include "item_fixture.h"
#include "items/common/item_data.h"

namespace {

using namespace items;
using item_tests::CallLog;
using Lines = std::vector<std::string>;

// The ten lines that clear the class bits, in the fixed, non-ascending order in which they are
// expected. Tests compare whole logs line by line, so the order of this list is part of the check;
// bits from the data are set to true only after all ten.
Lines classReset()
{
    Lines lines;
    for (int bit : {2, 15, 14, 9, 10, 11, 16, 13, 18, 12})
        lines.push_back("CDDVariableClass::putClassInfo(" + std::to_string(bit) + ", false)");
    return lines;
}

// Handling index 0 is write and 1 is read, as the conditional handling test shows. These lines are
// expected only when the data gives a handling; the bit enumeration test gives none and lists
// none.
Lines handlingReset() { return {"CDDVariable::putHandling(0, false)", "CDDVariable::putHandling(1, false)"}; }

// Concatenates the parts in the order given, so a test can mix shared blocks such as classReset()
// with braced lists of its own lines.
Lines join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class Sequences : public item_tests::ItemTest {
protected:
    // Runs one sequence on an object that already exists and returns the calls logged meanwhile.
    // The log is opened just before the call, so making the object is not part of the result.
    // Every use also checks that runSequence hands back the very object it was given, even when it
    // does nothing with it.
    template <class Data>
    Lines run(const Data& data, CDDObject& object)
    {
        CallLog log(host);
        EXPECT_EQ(items::runSequence(calculation, 5, &object, data), &object);
        return log.lines;
    }

    // Each call makes a fresh object that the test owns. Tests take a new one per run, so that
    // nothing set by an earlier run can show up in a later check.
    std::unique_ptr<CDDVariable> variable() { return objectFor<CDDVariable>(item_id::trans1_primary_value); }
    std::unique_ptr<CDDMenu> menu() { return objectFor<CDDMenu>(item_id::Page_reset); }
};

// ---------------------------------------------------------------- variables

constexpr Action kCheckAfterEdit[] = {{ActionKind::PostEdit, item_id::method_check_func1_AI_alarm_hys}};
// The minimum is a constant, while the maximum comes from a host variable at the time of the run.
// This puts a host read between putMinValues and putMaxValues in the log.
constexpr RangeLimit kUpToSensorLimit[] = {minimum(intValue(0)), maximumFrom(item_id::trans1_sensor_high_limit)};

// Covers a variable with nearly every attribute given. Label, help and unit are each put blank
// first and then with their text, and a new type gets its general formats before the data's own
// display format replaces one of them.
TEST_F(Sequences, PlainVariableRunsEveryStepInOrder)
{
    constexpr VariableData data{
        .label = "Pressure",
        .help = "Help",
        .classBits = kClassParameter | kClassDynamic,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(1.5),
        .displayFormat = ".2f",
        .limits = kUpToSensorLimit,
        .unit = "%",
        .handling = Handling::ReadWrite,
        .actions = kCheckAfterEdit,
    };
    // Must be set before the run, because the maximum is fetched while the limits step executes.
    // The 100.0 given here appears as 100 in putMaxValues(0, 100).
    setValue(item_id::trans1_sensor_high_limit, CDDCommonVariant(100.0));
    auto object = variable();

    // Class bits go in as 9, then 14, although the data names the parameter bit (14) first.
    // ReadWrite grants read (1) before write (0), the reverse of what conditional handling does
    // further down.
    const Lines expected = join({
        {"CDDVariable::putLabel(\"\")", "CDDVariable::putLabel(\"Pressure\")", "CDDVariable::putHelp(\"\")",
         "CDDVariable::putHelp(\"Help\")"},
        classReset(),
        {"CDDVariableClass::putClassInfo(9, true)", "CDDVariableClass::putClassInfo(14, true)",
         "CDDType::CDDType(0)", "CDDVariable::setTypeInfo(0)", "CDDType::putScalingFactor(1)",
         "CDDType::putDisplayFormat(\"%G\")", "CDDType::putEditFormat(\"%G\")", "CDDType::putMaxRangeNo(0)",
         "CDDType::putDefaultValue(1.5)", "CDDType::putDisplayFormat(\".2f\")", "CDDType::putMinValues(0, 0)",
         "host.getVariableValue(trans1_sensor_high_limit)", "CDDType::putMaxValues(0, 100)",
         "CDDVariable::putConstantUnit(\"\")", "CDDVariable::putConstantUnit(\"%\")"},
        handlingReset(),
        {"CDDVariable::putHandling(1, true)", "CDDVariable::putHandling(0, true)",
         "CDDDefinitionList::CDDDefinitionList()",
         "CDDDefinitionList::Add(method_check_func1_AI_alarm_hys, -1, -1)",
         "CDDVariable::setPostEditActions([method_check_func1_AI_alarm_hys])",
         "CDDObject::putAttributesAvailable(true)"},
    });
    EXPECT_EQ(run(data, *object), expected);
    // The data has no edit format, so the "%G" put when the type was set up stays, while the
    // display format has been overwritten.
    EXPECT_EQ(object->getTypeInfo()->getEditFormat()->bytes(), "%G");
    EXPECT_EQ(object->getTypeInfo()->getDisplayFormat()->bytes(), ".2f");
}

// The first entry has no help and the second has one, so both forms are covered: an entry without
// help still gets a putHelp call with empty text.
constexpr Enumerator kOnOff[] = {{0, "Off"}, {1, "On", "switched on"}};

// Runs two data sets that differ in one flag. Both expected logs are built from the same four
// blocks, so a failure can only come from the place of the default value or from a block itself.
TEST_F(Sequences, EnumerationPutsItsDefaultBeforeOrAfterTheEnumerators)
{
    // The maximum index is passed on as given and not worked out from the enumerators: the log
    // expects putMaxEnumIndex(0) although the list goes up to value 1.
    constexpr VariableData before{
        .label = "Switch",
        .classBits = kClassParameter,
        .type = DDTypeEnumerated,
        .size = 1,
        .defaultValue = intValue(1),
        .maxIndex = 0,
        .enumerators = kOnOff,
        .handling = Handling::Read,
    };
    // A copy that is not constexpr, so that the flag can be changed while all other fields stay
    // the same as in the first data set.
    VariableData after = before;
    after.defaultAfterEnumerators = true;

    const Lines head = join({{"CDDVariable::putLabel(\"\")", "CDDVariable::putLabel(\"Switch\")"}, classReset(),
                             {"CDDVariableClass::putClassInfo(14, true)", "CDDType::CDDType(4)",
                              "CDDVariable::setTypeInfo(4)", "CDDType::putSize(1)", "CDDType::putMaxEnumIndex(0)"}});
    // Each enumerator is completely filled before it is added to the set. The first number in Add
    // is the enumerator's value, not its position.
    const Lines enumerators = {
        "CDDEnumerator::CDDEnumerator()",         "CDDEnumerator::putValue(0)",
        "CDDEnumerator::putDescription(\"Off\")", "CDDEnumerator::putHelp(\"\")",
        "CDDEnumeratorSet::Add(0, -1, -1)",       "CDDEnumerator::CDDEnumerator()",
        "CDDEnumerator::putValue(1)",             "CDDEnumerator::putDescription(\"On\")",
        "CDDEnumerator::putHelp(\"switched on\")", "CDDEnumeratorSet::Add(1, -1, -1)"};
    const Lines defaultValue = {"CDDType::putDefaultValue(1)"};
    const Lines tail = join({handlingReset(), {"CDDVariable::putHandling(1, true)",
                                               "CDDObject::putAttributesAvailable(true)"}});

    auto first = variable();
    EXPECT_EQ(run(before, *first), join({head, defaultValue, enumerators, tail}));
    auto second = variable();
    EXPECT_EQ(run(after, *second), join({head, enumerators, defaultValue, tail}));
}

constexpr Enumerator kAlarmBits[] = {{0, "No Alarm"}, {0x8000, "Parameter modification"}};

// Bit enumerators follow the same pattern as plain ones, but take their value in the constructor
// and also get a method object. The data has no label, so only the blank one is put, and no
// handling, so no handling line appears at all.
TEST_F(Sequences, BitEnumerationGivesEachBitAnEmptyMethod)
{
    constexpr VariableData data{
        .help = "",
        .classBits = kClassDynamic | kClassParameter,
        .type = DDTypeBitEnumerated,
        .size = 2,
        .maxIndex = 0x8000,
        .enumerators = kAlarmBits,
    };
    // Counted before the variable exists, so that after object.reset() the count must be back to
    // this value, with the variable, its type and its enumerators all gone.
    const long before = CDDPersistent::liveObjects();
    auto object = variable();

    // 0x8000 is logged in decimal as 32768, both as maximum index and as the second bit. Help is
    // put twice because the data gives that field; in the enumeration test, which leaves it out,
    // there is no variable help line.
    const Lines expected = join({
        {"CDDVariable::putLabel(\"\")", "CDDVariable::putHelp(\"\")", "CDDVariable::putHelp(\"\")"},
        classReset(),
        {"CDDVariableClass::putClassInfo(9, true)", "CDDVariableClass::putClassInfo(14, true)",
         "CDDType::CDDType(5)", "CDDVariable::setTypeInfo(5)", "CDDType::putSize(2)",
         "CDDType::putMaxBitEnumIndex(32768)", "CDDBitEnumerator::CDDBitEnumerator(0)",
         "CDDBitEnumerator::putDescription(\"No Alarm\")", "CDDBitEnumerator::putHelp(\"\")",
         "CDDBitEnumerator::putMethod(#0)", "CDDBitEnumeratorSet::Add(0, -1, -1)",
         "CDDBitEnumerator::CDDBitEnumerator(32768)",
         "CDDBitEnumerator::putDescription(\"Parameter modification\")", "CDDBitEnumerator::putHelp(\"\")",
         "CDDBitEnumerator::putMethod(#0)", "CDDBitEnumeratorSet::Add(32768, -1, -1)",
         "CDDObject::putAttributesAvailable(true)"},
    });
    EXPECT_EQ(run(data, *object), expected);
    // An assertion that ends the test on failure, since the next line takes the first element and
    // needs it to exist.
    ASSERT_EQ(object->getTypeInfo()->bitEnumerators().getCount(), 2u);
    EXPECT_TRUE(object->getTypeInfo()->bitEnumerators().getAt(0).getMethod()->isEmpty());

    // The empty methods went with the call; only the variable's own copies stay.
    object.reset();
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// Conditional handling with an OR chain: each test reads anew, the first
// test that holds ends the chain, and write is granted before read.
struct ChainCase {
    int linType;
    // How often the host must be asked for the variable. With the chain 240, 20, 1, the value 20
    // fails the first test and passes the second, which makes 2 reads; 10 fails all three and
    // makes 3.
    int reads;
    bool writable;
};

TEST_F(Sequences, ConditionalHandlingGrantsWriteBeforeReadAndReadsOncePerTest)
{
    constexpr VariableData data{
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .handling = Handling::Conditional,
        .writable =
            [](ItemCall& call) {
                // The order of the operands decides the read counts in the cases below. Each
                // equals() asks the host again, and || stops at the first one that holds, so
                // swapping two operands changes the log.
                return call.equals(item_id::trans1_lin_type, 240) || call.equals(item_id::trans1_lin_type, 20) ||
                       call.equals(item_id::trans1_lin_type, 1);
            },
    };
    for (const ChainCase& c : {ChainCase{240, 1, true}, ChainCase{20, 2, true}, ChainCase{1, 3, true},
                               ChainCase{10, 3, false}}) {
        SCOPED_TRACE(c.linType);
        setValue(item_id::trans1_lin_type, CDDCommonVariant(c.linType));
        auto object = variable();
        Lines lines = run(data, *object);

        // Parentheses are needed here: they select the constructor that repeats one line c.reads
        // times.
        const Lines reads(static_cast<std::size_t>(c.reads), "host.getVariableValue(trans1_lin_type)");
        // Read is granted in either case; the condition only decides whether write comes in front
        // of it.
        const Lines rights = c.writable ? Lines{"CDDVariable::putHandling(0, true)", "CDDVariable::putHandling(1, true)"}
                                        : Lines{"CDDVariable::putHandling(1, true)"};
        const Lines expected = join({handlingReset(), reads, rights, {"CDDObject::putAttributesAvailable(true)"}});
        // Guards the iterator arithmetic on the next line: with a log shorter than the expected
        // tail, end() minus the size would point before the beginning.
        ASSERT_GE(lines.size(), expected.size());
        // Compares only the end of the log, from the handling reset onwards. Host reads are
        // therefore required to fall after the reset and before any right is granted.
        EXPECT_EQ(Lines(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
        EXPECT_EQ(*object->getHandling(DDHandlingWrite), c.writable);
        EXPECT_TRUE(*object->getHandling(DDHandlingRead));
    }
}

// The order exceptions, seen as the order of the steps.
std::string stepOf(const std::string& line)
{
    // Maps a log line to its step by the start of the text. Only the type's constructor counts as
    // "type", so the many other CDDType calls are ignored. The "::" in the prefixes keeps
    // CDDVariable and CDDVariableClass apart.
    static const std::pair<const char*, const char*> kSteps[] = {
        {"CDDVariable::putLabel", "label"},       {"CDDVariable::putHelp", "help"},
        {"CDDVariableClass::", "class"},          {"CDDType::CDDType", "type"},
        {"CDDVariable::putConstantUnit", "unit"}, {"CDDVariable::putHandling", "handling"},
        {"CDDDefinitionList::", "actions"},       {"CDDObject::putAttributesAvailable", "available"},
    };
    // rfind with position 0 can match only at the very start of the line, which makes it a prefix
    // test.
    for (const auto& [prefix, step] : kSteps)
        if (line.rfind(prefix, 0) == 0) return step;
    // An empty name marks a line that belongs to no listed step; stepsOf() drops such lines.
    return {};
}

// Reduces a log to its steps by merging neighbouring lines of the same step. Ten class bits become
// one "class", but a step that returns after a different one is listed again, which is how a
// repeated label or class becomes visible.
Lines stepsOf(const Lines& lines)
{
    Lines steps;
    for (const std::string& line : lines) {
        const std::string step = stepOf(line);
        if (!step.empty() && (steps.empty() || steps.back() != step)) steps.push_back(step);
    }
    return steps;
}

struct OrderCase {
    const char* name;
    // Plain function pointer, so the lambdas in the table must not capture anything. It changes a
    // copy of the base data, not the base itself.
    void (*adjust)(VariableData&);
    Lines steps;
};

TEST_F(Sequences, OrderExceptionsMoveOnlyTheirStep)
{
    // Gives every attribute that has a step of its own, so that each flag below has something to
    // move and the full order can be compared.
    const VariableData base{
        .label = "Value",
        .help = "Help",
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .unit = "s",
        .handling = Handling::Read,
        .actions = kCheckAfterEdit,
    };
    // Three of the flags move one step and leave the rest in place. The class prelude instead puts
    // a label and a class step in front of the normal order, so both of them appear twice.
    const OrderCase cases[] = {
        {"as given", [](VariableData&) {},
         {"label", "help", "class", "type", "unit", "handling", "actions", "available"}},
        {"class before label", [](VariableData& d) { d.classBeforeLabel = true; },
         {"class", "label", "help", "type", "unit", "handling", "actions", "available"}},
        {"handling after class", [](VariableData& d) { d.handlingAfterClass = true; },
         {"label", "help", "class", "handling", "type", "unit", "actions", "available"}},
        {"actions before handling", [](VariableData& d) { d.actionsBeforeHandling = true; },
         {"label", "help", "class", "type", "unit", "actions", "handling", "available"}},
        {"class prelude", [](VariableData& d) { d.preludeClassBits = kClassParameter; },
         {"label", "class", "label", "help", "class", "type", "unit", "handling", "actions", "available"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied anew for each case; otherwise the flags of earlier cases would add up.
        VariableData data = base;
        c.adjust(data);
        auto object = variable();
        EXPECT_EQ(stepsOf(run(data, *object)), c.steps);
    }
}

// Attributes that follow the host's values: format selection, computed
// default, limit from a variable, enumerator list and a conditional action.
constexpr Enumerator kAllModes[] = {{8, "AUTO"}, {16, "MAN"}, {128, "O/S"}};
constexpr Enumerator kManualModes[] = {{16, "MAN"}};
// The action carries its own condition, which is evaluated during the run: it is listed only while
// the target mode is 16.
constexpr Action kActionInManual[] = {
    {ActionKind::PostEdit, item_id::method_check_func1_AI_alarm_hys,
     [](ItemCall& call) { return call.equals(item_id::func1_AI_target_mode, 16); }},
};

// Runs two data sets, one numeric and one enumerated, against two sets of host values, and checks
// the resulting objects instead of the log. Read counts show how often each hook goes to the host.
TEST_F(Sequences, HooksFollowTheHostsValuesAtEveryCall)
{
    constexpr VariableData number{
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .computedDefault = [](ItemCall& call) -> std::optional<CDDCommonVariant> {
            const CDDCommonVariant divisor(100);
            const CDDCommonVariant& lower = call.value(item_id::func1_AI_out_lower_range_value);
            const CDDCommonVariant& upper = call.value(item_id::func1_AI_out_upper_range_value);
            // The default is one hundredth of the span: (100 - 0) / 100 gives 1.0 in the first
            // case and (1 - 0) / 100 gives 0.01 in the second.
            return (upper - lower) / divisor;
        },
        .chooseDisplayFormat = [](ItemCall& call) -> const char* {
            // Fetched once and kept in a local value, so both comparisons below use the same read.
            // The check for exactly one read of the decimal point relies on this.
            const CDDCommonVariant decimals = call.select(item_id::func1_AI_out_decimal_point);
            if (decimals == CDDCommonVariant(0)) return ".0f";
            if (decimals == CDDCommonVariant(1)) return ".1f";
            // No choice: the display format keeps the general "%G". The second case gets here with
            // 5 decimals.
            return nullptr;
        },
        .actions = kActionInManual,
    };
    constexpr VariableData modes{
        .classBits = kClassParameter,
        .type = DDTypeEnumerated,
        .size = 1,
        .chooseEnumerators = [](ItemCall& call) -> std::span<const Enumerator> {
            if (call.equals(item_id::func1_AI_target_mode, 16)) return kManualModes;
            return kAllModes;
        },
    };

    struct Case {
        double upper;
        int decimals;
        int mode;
        double expectedDefault;
        const char* expectedFormat;
        std::size_t actions;
        std::size_t enumerators;
    };
    // Mode 16 gives one action and the single manual entry; mode 8 gives no action and all three
    // modes.
    for (const Case& c : {Case{100.0, 1, 16, 1.0, ".1f", 1, 1}, Case{1.0, 5, 8, 0.01, "%G", 0, 3}}) {
        SCOPED_TRACE(c.upper);
        setValue(item_id::func1_AI_out_lower_range_value, CDDCommonVariant(0.0));
        setValue(item_id::func1_AI_out_upper_range_value, CDDCommonVariant(c.upper));
        setValue(item_id::func1_AI_out_decimal_point, CDDCommonVariant(c.decimals));
        setValue(item_id::func1_AI_target_mode, CDDCommonVariant(c.mode));
        // Counts would otherwise carry over from the previous round, and the exact numbers checked
        // below would hold only for the first case.
        host.valueReads.clear();

        auto first = variable();
        run(number, *first);
        const CDDType& type = *first->getTypeInfo();
        EXPECT_DOUBLE_EQ(type.getDefaultValue()->getDouble(), c.expectedDefault);
        EXPECT_EQ(type.getDisplayFormat()->bytes(), c.expectedFormat);
        EXPECT_EQ(type.getEditFormat()->bytes(), "%G");
        // The list is set whether the method is in it or not.
        ASSERT_NE(first->getPostEditActions(), nullptr);
        EXPECT_EQ(first->getPostEditActions()->getCount(), c.actions);
        EXPECT_EQ(host.valueReads[item_id::func1_AI_out_decimal_point], 1);

        auto second = variable();
        run(modes, *second);
        EXPECT_EQ(second->getTypeInfo()->enumerators().getCount(), c.enumerators);
        // Two reads in total, one from the action's condition in the first run and one from the
        // choice of enumerators in the second. The check therefore has to stay after both runs.
        EXPECT_EQ(host.valueReads[item_id::func1_AI_target_mode], 2);
    }
}

// ---------------------------------------------------------------- commands

constexpr DataItem kValueWithStatus[] = {
    ref(item_id::func1_AI_out_value),
    ref(item_id::func1_AI_out_status_quality, kQualityMask),
    ref(item_id::func1_AI_out_status_limit, kLimitMask),
};
constexpr DataItem kConstantOne[] = {constantInt(1)};

// For a read, the items belong to the reply. The request list is still created and set, but stays
// empty, and both lists exist before the first item is made.
TEST_F(Sequences, ReadCommandSetsAnEmptyRequestBeforeItsReply)
{
    constexpr CommandData read{
        .block = item_id::function_block_1, .index = 10, .operation = DDOperationRead, .items = kValueWithStatus};
    auto command = objectFor<CDDCommand>(item_id::read_func1_AI_out);

    // The transaction set is handed to the command while empty, and the transaction goes in only
    // once it is filled. An item without a mask gets putMask(0). The masks 252 and 3 share no bit
    // and together make 255, so quality and limit split one byte between them.
    const Lines expected = {
        "host.getBlock(function_block_1)",
        "CDDCommand::putBlock(function_block_1)",
        "CDDIndex::CDDIndex(10)",
        "CDDCommand::setIndex(10)",
        "CDDCommand::putOperation(2)",
        "CDDTransactionSet::CDDTransactionSet()",
        "CDDCommand::setTransactionSet([])",
        "CDDTransaction::CDDTransaction(0)",
        "CDDDataItemList::CDDDataItemList()",
        "CDDTransaction::setRequest([])",
        "CDDDataItemList::CDDDataItemList()",
        "CDDTransaction::setReply([])",
        "CDDDataItem::CDDDataItem()",
        "CDDDataItem::putKind(1)",
        "CDDReference::putDefinition(func1_AI_out_value)",
        "CDDDataItem::putMask(0)",
        "CDDDataItemList::Add(func1_AI_out_value, -1, -1)",
        "CDDDataItem::CDDDataItem()",
        "CDDDataItem::putKind(1)",
        "CDDReference::putDefinition(func1_AI_out_status_quality)",
        "CDDDataItem::putMask(252)",
        "CDDDataItemList::Add(func1_AI_out_status_quality, -1, -1)",
        "CDDDataItem::CDDDataItem()",
        "CDDDataItem::putKind(1)",
        "CDDReference::putDefinition(func1_AI_out_status_limit)",
        "CDDDataItem::putMask(3)",
        "CDDDataItemList::Add(func1_AI_out_status_limit, -1, -1)",
        "CDDTransactionSet::Insert(0)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(run(read, *command), expected);
}

// The mirror image of the read command: the items go into the request, and the empty reply list is
// not created until the request is complete.
TEST_F(Sequences, WriteCommandFillsItsRequestBeforeItMakesAnEmptyReply)
{
    constexpr CommandData write{
        .block = item_id::physical_block, .index = 33, .operation = DDOperationWrite, .items = kConstantOne};
    auto command = objectFor<CDDCommand>(item_id::write_phys_pa_set_unit_to_bus);

    const Lines expected = {
        "host.getBlock(physical_block)",
        "CDDCommand::putBlock(physical_block)",
        "CDDIndex::CDDIndex(33)",
        "CDDCommand::setIndex(33)",
        "CDDCommand::putOperation(3)",
        "CDDTransactionSet::CDDTransactionSet()",
        "CDDCommand::setTransactionSet([])",
        "CDDTransaction::CDDTransaction(0)",
        "CDDDataItemList::CDDDataItemList()",
        "CDDTransaction::setRequest([])",
        "CDDDataItem::CDDDataItem()",
        "CDDDataItem::putKind(0)",
        "CDDDataItem::putConstantValue(1)",
        "CDDDataItemList::Add(1, -1, -1)",
        "CDDDataItemList::CDDDataItemList()",
        "CDDTransaction::setReply([])",
        "CDDTransactionSet::Insert(0)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(run(write, *command), expected);
    // A constant item has neither mask nor definition. This differs from a reference without a
    // mask, whose mask is explicitly put as 0.
    const CDDDataItem& item = command->getTransactionSet()->getAt(0).getRequest()->getAt(0);
    EXPECT_FALSE(item.getMask().has_value());
    EXPECT_FALSE(item.reference().getDefinition().has_value());
}

// ---------------------------------------------------------------- menus

constexpr MenuEntry kTwoEntries[] = {entry(item_id::phys_diagnosis), readOnlyEntry(item_id::phys_tag_desc)};

struct AccessCase {
    AccessPlace place;
    Lines lines;
};

// The same blocks are joined in three orders, with only the access line changing place. "After the
// label" means after both label calls and before help.
TEST_F(Sequences, MenuSetsItsAccessFirstAfterTheLabelOrLast)
{
    const Lines access = {"CDDMenu::putAccess(1)"};
    const Lines label = {"CDDMenu::putLabel(\"\")", "CDDMenu::putLabel(\"Page\")"};
    const Lines help = {"CDDMenu::putHelp(\"\")", "CDDMenu::putHelp(\"Help\")"};
    const Lines list = {"CDDMenuItemList::CDDMenuItemList()", "CDDMenu::setMenuItems([])"};
    const Lines entries = {"CDDMenuItem::CDDMenuItem(phys_diagnosis)",
                           "CDDMenuItemList::Add(phys_diagnosis, -1, -1)",
                           "CDDMenuItem::CDDMenuItem(phys_tag_desc)",
                           "CDDMenuItem::putQualification(1, true)",
                           "CDDMenuItemList::Add(phys_tag_desc, -1, -1)"};
    const Lines done = {"CDDObject::putAttributesAvailable(true)"};

    for (const AccessCase& c : {AccessCase{AccessPlace::First, join({access, label, help, list, entries, done})},
                                AccessCase{AccessPlace::AfterLabel, join({label, access, help, list, entries, done})},
                                AccessCase{AccessPlace::Last, join({label, help, list, entries, access, done})}}) {
        const MenuData data{.access = DDAccessOffline,
                            .accessPlace = c.place,
                            .label = "Page",
                            .help = "Help",
                            .entries = kTwoEntries};
        auto object = menu();
        EXPECT_EQ(run(data, *object), c.lines);
    }
}

// Listed with PostRead first on purpose for the check below: the expected log sets the pre-read
// list before the post-read list, so the order follows the kind of action and not the position in
// this array.
constexpr Action kTransferActions[] = {
    {ActionKind::PostRead, item_id::read_linearization_table_offline},
    {ActionKind::PreRead, item_id::pre_read_download_variables},
};
constexpr MenuEntry kMemberEntry[] = {readOnlyMember(item_id::profil_par, "std_V0H0")};

// Covers a label taken from a host variable, both read actions and an entry that names a
// collection member. The blank label is put before the host is asked, and the actions come before
// the item list.
TEST_F(Sequences, MenuLabelFromAValueActionsAndAMemberEntry)
{
    const MenuData data{
        .access = DDAccessOnline,
        .labelVariable = item_id::phys_device_id,
        .actions = kTransferActions,
        .entries = kMemberEntry,
    };
    setValue(item_id::phys_device_id, CDDCommonVariant("KALMORA S"));
    auto object = menu();

    // The member name std_V0H0 resolves to trans1_primary_value, and it is this definition that
    // the entry is added under. The collection is fetched twice, once for the definition and once
    // more for the description.
    const Lines expected = {
        "CDDMenu::putAccess(0)",
        "CDDMenu::putLabel(\"\")",
        "host.getVariableValue(phys_device_id)",
        "CDDMenu::putLabel(\"KALMORA S\")",
        "CDDDefinitionList::CDDDefinitionList()",
        "CDDDefinitionList::Add(pre_read_download_variables, -1, -1)",
        "CDDMenu::setPreReadActions([pre_read_download_variables])",
        "CDDDefinitionList::CDDDefinitionList()",
        "CDDDefinitionList::Add(read_linearization_table_offline, -1, -1)",
        "CDDMenu::setPostReadActions([read_linearization_table_offline])",
        "CDDMenuItemList::CDDMenuItemList()",
        "CDDMenu::setMenuItems([])",
        "CDDMenuItem::CDDMenuItem()",
        "host.getCollection(profil_par)",
        "host.resolveMember(std_V0H0)",
        "CDDMenuItem::putDefinition(trans1_primary_value)",
        "host.getCollection(profil_par)",
        "CDDMenuItem::putDescription(\"V0H0   Measured Value  |de|V0H0   Meßwert\")",
        "CDDMenuItem::putHelp(\"\")",
        "CDDMenuItem::putQualification(1, true)",
        "CDDMenuItemList::Add(trans1_primary_value, -1, -1)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(run(data, *object), expected);
}

// Conditional runs: an if/else whose condition is an OR chain, with an if
// nested in the else run, and entries before and after.
constexpr MenuEntry kConditionalEntries[] = {
    entry(item_id::phys_diagnosis),
    ifThen([](ItemCall& call) {
        // A value of 240 is settled by the first test with one read. Any other value needs a
        // second read for greater(), so 301 takes this branch after two reads and 10 leaves it
        // after two.
        return call.equals(item_id::trans1_lin_type, 240) || call.greater(item_id::trans1_lin_type, 300);
    }),
        entry(item_id::trans1_density),
    orElse(),
        entry(item_id::trans1_low_flow_cut_off),
        ifThen([](ItemCall& call) { return call.differs(item_id::local_abort, 0); }),
            entry(item_id::phys_message),
        endIf(),
    endIf(),
    entry(item_id::phys_tag_desc),
};

// Checks both the entries that end up in the menu and the number of host reads, because a
// condition in a run that is not taken must not be evaluated.
TEST_F(Sequences, ConditionalRunsAddOnlyWhatAppliesAndReadOnlyWhereReached)
{
    struct Case {
        int linType;
        int abort;
        Lines names;
        int linTypeReads;
        int abortReads;
    };
    // In the first two cases the else run is skipped, so local_abort is read 0 times although it
    // is set to 1. With 10 the else run is taken, the nested condition is read once, and it
    // decides only about phys_message. The entry after the last endIf() appears in every case.
    const Case cases[] = {
        {240, 1, {"phys_diagnosis", "trans1_density", "phys_tag_desc"}, 1, 0},
        {301, 1, {"phys_diagnosis", "trans1_density", "phys_tag_desc"}, 2, 0},
        {10, 1, {"phys_diagnosis", "trans1_low_flow_cut_off", "phys_message", "phys_tag_desc"}, 2, 1},
        {10, 0, {"phys_diagnosis", "trans1_low_flow_cut_off", "phys_tag_desc"}, 2, 1},
    };
    const MenuData data{.label = "Page", .entries = kConditionalEntries};
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: 10 and 1 give 101, 10 and 0
        // give 100.
        SCOPED_TRACE(c.linType * 10 + c.abort);
        setValue(item_id::trans1_lin_type, CDDCommonVariant(c.linType));
        setValue(item_id::local_abort, CDDCommonVariant(c.abort));
        host.valueReads.clear();
        auto object = menu();
        run(data, *object);

        Lines names;
        const CDDMenuItemList& list = *object->getMenuItems();
        for (std::size_t i = 0; i < list.getCount(); ++i) names.push_back(list.getAt(i).getDefinition()->name().bytes());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(host.valueReads[item_id::trans1_lin_type], c.linTypeReads);
        EXPECT_EQ(host.valueReads[item_id::local_abort], c.abortReads);
    }
}

// ---------------------------------------------------------------- collections

constexpr CollectionMember kTwoMembers[] = {
    {"out", item_id::func1_AI_out_value, "Output Value"},
    {"mode", item_id::func1_AI_actual_mode, "Actual Mode"},
};

// The set is attached while still empty and then filled member by member, each being completed
// before it is added. Members are added under their own names, "out" and "mode", not under those
// of the items they refer to.
TEST_F(Sequences, CollectionHandsOverItsMemberSetBeforeTheMembers)
{
    const CollectionData data{.members = kTwoMembers};
    auto collection = objectFor<CDDCollection>(item_id::func1_blank);
    const Lines expected = {
        "CDDCollection::putLabel(\"\")",
        "CDDCollection::setMemberSet([])",
        "CDDMember::putDefinition(func1_AI_out_value)",
        "CDDMember::putDescription(\"Output Value\")",
        "CDDMember::putHelp(\"\")",
        "CDDMemberSet::Add(out, -1, -1)",
        "CDDMember::putDefinition(func1_AI_actual_mode)",
        "CDDMember::putDescription(\"Actual Mode\")",
        "CDDMember::putHelp(\"\")",
        "CDDMemberSet::Add(mode, -1, -1)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(run(data, *collection), expected);
}

// ---------------------------------------------------------------- what the host does not deliver

TEST_F(Sequences, MissingHostAnswersAreLeftOutWithoutLeaks)
{
    const MenuData observe{.label = "Observe", .entries = kMemberEntry};
    constexpr VariableData guarded{
        .type = DDTypeInteger,
        .size = 1,
        .limits = kUpToSensorLimit,
        .handling = Handling::Conditional,
        .writable = [](ItemCall& call) { return call.equals(item_id::local_abort, 0); },
    };
    constexpr CommandData read{
        .block = item_id::function_block_1, .index = 10, .operation = DDOperationRead, .items = kValueWithStatus};
    // Taken before the inner block, so the comparison after it covers all objects made there,
    // including those built for a member that did not resolve.
    const long before = CDDPersistent::liveObjects();
    {
        // The member does not resolve: no entry, and nothing kept.
        host.nullMembers = true;
        auto object = menu();
        run(observe, *object);
        EXPECT_EQ(object->getMenuItems()->getCount(), 0u);
        EXPECT_TRUE(object->getAttributesAvailable());
        // Switched back so that the part below tests only the missing host.
        host.nullMembers = false;

        // No host at all: no value, no collection, no block.
        calculation.detachHost();
        auto variableObject = variable();
        run(guarded, *variableObject);
        // The condition asks whether local_abort equals 0. Without a host there is no value, and a
        // missing value does not count as 0, so write is refused.
        EXPECT_FALSE(*variableObject->getHandling(DDHandlingWrite));
        // The maximum is still entered at index 0, but as an empty value, so at(0) is valid to
        // call.
        EXPECT_TRUE(variableObject->getTypeInfo()->getMaxValues().at(0).isEmpty());
        auto menuObject = menu();
        run(observe, *menuObject);
        EXPECT_EQ(menuObject->getMenuItems()->getCount(), 0u);
        auto command = objectFor<CDDCommand>(item_id::read_func1_AI_out);
        run(read, *command);
        // Only the block depends on the host. The index, the transaction and all three references
        // in the reply are built without it.
        EXPECT_EQ(command->getBlock(), nullptr);
        EXPECT_EQ(command->getTransactionSet()->getAt(0).getReply()->getCount(), 3u);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// A menu is given variable data. run() still checks that the same object is returned, while the
// empty log and the unset attributes flag show that not even the final step took place.
TEST_F(Sequences, AnObjectOfAnotherKindComesBackUntouched)
{
    auto object = menu();
    const VariableData data{.label = "Value"};
    EXPECT_TRUE(run(data, *object).empty());
    EXPECT_FALSE(object->getAttributesAvailable());
}

}  // namespace
