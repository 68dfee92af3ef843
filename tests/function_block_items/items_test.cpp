// Every Analog Input item of IDs 175 to 253: the fixed shape the host sees,
// the block header, modes, alarm summaries and batch, the filter time and
// the channel with their commands.
#include <map>
#include <set>

#include "fb_fixture.h"

namespace fb_tests {
namespace {

// IDs 175 to 253 but the check method, which is a procedure's.
Values ownItems()
{
    // Returns the IDs in ascending order. The two tests that run over all items share this list,
    // so an item added inside the range is picked up by both without further edits.
    Values ids;
    // Both ends are included and the range is walked by plain counting, so each number in between
    // has to be a registered item: callers dereference findItem(id) without a null check. Moving
    // an ID out of this range drops it from those tests silently.
    for (DDLong id = item_id::func1_AI_blk_dd_reference; id <= item_id::func1_AI_out_status_limit; ++id)
        if (id != item_id::method_check_func1_AI_alarm_hys) ids.push_back(id);
    return ids;
}

// The three header variables whose registered type is not the one their
// function sets.
const std::map<DDLong, std::pair<enumDDVariableType, int>> kRetypedAtRequest = {
    {item_id::func1_AI_blk_reserve, {DDTypeUnsigned, 1}},
    {item_id::func1_AI_blk_profile, {DDTypeEnumerated, 2}},
    {item_id::func1_AI_blk_profile_rev, {DDTypeEnumerated, 2}},
};

// The item functions work on an object of the matching concrete class, so the record's kind picks
// the class and the caller gets ownership through the base pointer. A kind without a case of its
// own becomes a block; a new item kind therefore needs a new case here.
std::unique_ptr<CDDObject> objectOfKind(const ItemRecord& record, CDDDefinition& definition)
{
    switch (record.kind) {
    case DDKindVariable: return std::make_unique<CDDVariable>(definition);
    case DDKindCommand: return std::make_unique<CDDCommand>(definition);
    case DDKindMenu: return std::make_unique<CDDMenu>(definition);
    case DDKindCollection: return std::make_unique<CDDCollection>(definition);
    default: return std::make_unique<CDDBlock>(definition);
    }
}

// ---------------------------------------------------------------- every item

TEST_F(FunctionBlockTest, EveryItemFillsTheObjectItWasGivenAndLeavesNothingBehind)
{
    // Values that take the conditional items down their manual-mode paths too.
    for (bool manual : {false, true}) {
        // These values are set once, before the ID loop, and nothing resets them, so the pass
        // without them has to come first. 16 is the entry the mode variables describe as MAN.
        if (manual) {
            setValue(item_id::func1_AI_target_mode, CDDCommonVariant(16));
            setValue(item_id::func1_AI_out_status_quality, CDDCommonVariant(32));
        }
        for (DDLong id : ownItems()) {
            SCOPED_TRACE(nameOf(id) + (manual ? " in MAN" : ""));
            const ItemRecord& record = *findItem(id);
            // Collection members resolve against collections the host holds.
            host.collections.clear();
            // The count is taken after the collections are cleared. Taken earlier, it would
            // include collections freed by that clear, and the comparison at the end of the pass
            // would no longer balance.
            const long before = CDDPersistent::liveObjects();
            {
                // The inner braces end the object's life before the live count is read again;
                // without them the object itself would show up as one left behind.
                std::unique_ptr<CDDObject> object = objectOfKind(record, *definition(id));
                // Whatever type the host's object held before is replaced.
                if (auto* var = dynamic_cast<CDDVariable*>(object.get())) var->setTypeInfo(new CDDType(DDTypeString));
                // The function must hand back the very object it was given, not a replacement.
                // ASSERT is used because the checks below read what the call put on that object.
                ASSERT_EQ(calculation.calculateAttributes07(3, object.get()), object.get());
                EXPECT_TRUE(object->getAttributesAvailable());
                if (auto* var = dynamic_cast<CDDVariable*>(object.get())) {
                    // The whole mask is compared, so a class bit that the function adds or drops
                    // against the registration fails here even if the type is right.
                    EXPECT_EQ(var->getClassInfo().getMask(), registeredVariable(id).classBits);
                    ASSERT_NE(var->getTypeInfo(), nullptr);
                    // The type normally has to match the registration. The items in the table are
                    // checked against the type and size given there instead.
                    const auto retyped = kRetypedAtRequest.find(id);
                    if (retyped == kRetypedAtRequest.end()) {
                        EXPECT_EQ(var->getTypeInfo()->getType(), registeredVariable(id).type);
                    } else {
                        // Keeps the table honest: an entry whose registered type equals the listed
                        // one fails, so a row must be removed once registration and function
                        // agree. For func1_AI_blk_reserve the registered type must differ from
                        // DDTypeUnsigned, while the request must yield DDTypeUnsigned with size 1.
                        EXPECT_NE(registeredVariable(id).type, retyped->second.first);
                        EXPECT_EQ(var->getTypeInfo()->getType(), retyped->second.first);
                        EXPECT_EQ(var->getTypeInfo()->getSize(), retyped->second.second);
                    }
                }
            }
            // Equal counts mean that everything created for this request, including the string
            // type put on a variable beforehand, was released along with the object.
            EXPECT_EQ(CDDPersistent::liveObjects(), before);
        }
    }
}

TEST_F(FunctionBlockTest, EveryMultilingualTextKeepsItsTagsInOrder)
{
    // German may be missing (block title, batch labels, tag), the others not.
    auto check = [](const std::string& label, const std::string& multilingual) {
        // A text without any bar has no translations and is accepted as it stands. One bar is
        // enough to require the full run of tags.
        if (multilingual.find('|') == std::string::npos) return;
        SCOPED_TRACE(label + ": " + multilingual.substr(0, 40));
        // Holds the position just after the last tag found. Each search starts there, so a tag
        // that comes too early in the text is not found and fails the ASSERT. That ASSERT leaves
        // just this lambda, and the remaining items are still checked.
        std::size_t at = 0;
        for (const char* tag : {"  |de|", "  |fr|", "  |it|", "  |es|"}) {
            const std::size_t next = multilingual.find(tag, at);
            // A missing German tag leaves the position unchanged, so French is searched from the
            // same place. A German tag placed after the French one is still found, moves the
            // position past French and makes the next step fail.
            if (next == std::string::npos && std::string(tag) == "  |de|") continue;
            ASSERT_NE(next, std::string::npos) << tag;
            // Equality would mean two tags in a row, or a text starting with a tag. For a label
            // starting "Batch ID  |fr|", German is skipped, French is found at 8, which is greater
            // than 0, and the position moves to 14.
            EXPECT_GT(next, at) << tag << " follows an empty text";
            // Each tag is six characters long: two spaces, a bar, two letters and a bar. A tag of
            // another length would need this step changed too.
            at = next + 6;
        }
        // The loop checks the text before each tag; this covers the one after the last tag, which
        // must not be empty either.
        EXPECT_LT(at, multilingual.size());
    };
    for (DDLong id : ownItems()) {
        const ItemRecord& record = *findItem(id);
        if (record.kind == DDKindVariable) {
            auto var = variable(id);
            check(nameOf(id) + " label", text(var->getLabel()));
            check(nameOf(id) + " help", text(var->getHelp()));
        } else if (record.kind == DDKindMenu) {
            auto menu = run<CDDMenu>(id);
            check(nameOf(id) + " label", text(menu->getLabel()));
            check(nameOf(id) + " help", text(menu->getHelp()));
        } else if (record.kind == DDKindCollection) {
            auto collection = run<CDDCollection>(id);
            // The set belongs to the collection, so this reference is valid as long as the
            // collection above is alive. For collections it is the member descriptions that are
            // checked.
            const CDDMemberSet& members = *collection->getMemberSet();
            for (std::size_t i = 0; i < members.getCount(); ++i)
                check(nameOf(id) + "." + members.getAt(i).getName().bytes(), members.getAt(i).getDescription().bytes());
        }
    }
}

// ---------------------------------------------------------------- block and header

TEST_F(FunctionBlockTest, BlockItemIsTheFunctionBlockNumberOne)
{
    auto block = objectFor<CDDBlock>(item_id::function_block_1);
    std::vector<std::string> calls;
    {
        // The log is opened after the object is built, so building it adds nothing to the list.
        // The lines are copied out because the log ends with this scope.
        CallLog log(host);
        ASSERT_EQ(calculate(item_id::function_block_1, block.get()), block.get());
        calls = log.lines;
    }
    // The complete list is compared, so an extra call or a changed order fails. The attributes are
    // marked available after the type, number and block kind are in place.
    EXPECT_EQ(calls, (std::vector<std::string>{"CDDBlock::putType(2)", "CDDBlock::putNumber(1)",
                                               "CDDBlock::putBlockKind(0)",
                                               "CDDObject::putAttributesAvailable(true)"}));
}

TEST_F(FunctionBlockTest, HeaderVariablesCarryThisBlocksEntriesDefaultsAndRights)
{
    // An empty optional means that the type must report no value at all, which differs from 0:
    // func1_AI_st_rev needs a default of 0, func1_AI_blk_dd_rev must have none. maxIndex is no
    // upper bound for the entries, as func1_AI_blk_profile_rev expects 0 with entries up to 768.
    const struct {
        DDLong id;
        enumDDVariableType type;
        int size;
        std::optional<DDLong> maxIndex;
        std::optional<int> defaultValue;
        bool writable;
        Values entries;
    } rows[] = {
        {item_id::func1_AI_blk_reserve, DDTypeUnsigned, 1, {}, {}, false, {}},
        {item_id::func1_AI_blk_object, DDTypeEnumerated, 1, 2, {}, false, {2}},
        {item_id::func1_AI_blk_parent_class, DDTypeEnumerated, 1, 1, {}, false, {1}},
        {item_id::func1_AI_blk_class, DDTypeEnumerated, 1, 1, {}, false, {1}},
        {item_id::func1_AI_blk_dd_reference, DDTypeUnsigned, 4, {}, {}, false, {}},
        {item_id::func1_AI_blk_dd_rev, DDTypeUnsigned, 2, {}, {}, false, {}},
        {item_id::func1_AI_blk_profile, DDTypeEnumerated, 2, 16514, {}, false, {16385, 16386, 16513, 16514}},
        {item_id::func1_AI_blk_profile_rev, DDTypeEnumerated, 2, 0, 768, false,
         {602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 768}},
        {item_id::func1_AI_blk_execution_time, DDTypeUnsigned, 1, {}, {}, false, {}},
        {item_id::func1_AI_blk_num_parameters, DDTypeUnsigned, 2, {}, {}, false, {}},
        {item_id::func1_AI_blk_index_view_1, DDTypeUnsigned, 2, {}, {}, false, {}},
        {item_id::func1_AI_blk_num_view_lists, DDTypeUnsigned, 1, {}, {}, false, {}},
        {item_id::func1_AI_st_rev, DDTypeUnsigned, 2, {}, 0, false, {}},
        {item_id::func1_AI_tag_desc, DDTypeString, 32, {}, {}, true, {}},
        {item_id::func1_AI_strategy, DDTypeUnsigned, 2, {}, 0, true, {}},
        {item_id::func1_AI_alert_key, DDTypeUnsigned, 1, {}, 0, true, {}},
    };
    int blockObjectBytes = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        auto var = variable(row.id);
        CDDType& type = *var->getTypeInfo();
        EXPECT_EQ(type.getType(), row.type);
        EXPECT_EQ(type.getSize(), row.size);
        EXPECT_EQ(type.getMaxEnumIndex(), row.maxIndex);
        EXPECT_EQ(type.getDefaultValue().has_value(), row.defaultValue.has_value());
        if (row.defaultValue) {
            EXPECT_EQ(type.getDefaultValue()->getKind(), CDDCommonVariant::Int);
            EXPECT_EQ(type.getDefaultValue()->getInt(), *row.defaultValue);
        }
        // This runs for the unsigned and string rows as well: their enumerator set must exist and
        // be empty. The order of the entries counts too.
        EXPECT_EQ(valuesOf(*type.getEnumeratorSet()), row.entries);
        if (row.type == DDTypeUnsigned) {
            EXPECT_EQ(text(type.getDisplayFormat()), "%u");
            // With a single range stored under key 0, as for the filter time, this number is 0; -1
            // goes with a type that has no range.
            EXPECT_EQ(type.getMaxRangeNo(), -1);
        }
        EXPECT_TRUE(readable(*var));
        EXPECT_EQ(writable(*var), row.writable);
        EXPECT_EQ(var->getClassInfo().getMask(), 1u << DDVariableClassParameter);
        // The block object's fields sit at both ends of the ID numbering, hence two open ranges
        // joined by "or". func1_AI_st_rev, func1_AI_tag_desc, func1_AI_strategy and
        // func1_AI_alert_key fall in the gap and are not counted.
        const bool blockObjectField =
            row.id >= item_id::func1_AI_blk_reserve || row.id <= item_id::func1_AI_blk_num_view_lists;
        if (blockObjectField) blockObjectBytes += row.size;
    }
    // The twelve fields in table order add up as 1+1+1+1+4+2+2+2+1+2+2+1 = 20. A wrong size in one
    // of them shows here even if its row was changed to match.
    EXPECT_EQ(blockObjectBytes, 20);

    auto object = variable(item_id::func1_AI_blk_object);
    EXPECT_EQ(english(descriptionOf(*object->getTypeInfo()->getEnumeratorSet(), 2)), "Function Block");
    auto parent = variable(item_id::func1_AI_blk_parent_class);
    EXPECT_EQ(english(descriptionOf(*parent->getTypeInfo()->getEnumeratorSet(), 1)), "Input");
    // The run of three spaces is part of the text and is compared as it stands. english() does not
    // cut there, because it looks for two spaces followed by a bar.
    EXPECT_EQ(english(text(parent->getHelp())),
              "Parent Class: Defines the function block parent class (Input, Output,   Control etc.).");
    auto blockClass = variable(item_id::func1_AI_blk_class);
    EXPECT_EQ(english(descriptionOf(*blockClass->getTypeInfo()->getEnumeratorSet(), 1)), "Analog Input");
    EXPECT_EQ(english(text(blockClass->getHelp())),
              "Class: Defines the function block class (Analog Input, Discrete Input etc.).");
}

// ---------------------------------------------------------------- modes, alarm summaries, batch

TEST_F(FunctionBlockTest, ModesOfferAutoManAndOutOfServiceOnly)
{
    // Each mode is a single bit, so the same numbers serve the enumerated modes and the
    // bit-enumerated permitted mode, where several can be combined, such as 8 + 16 = 24.
    const Values modes{8, 16, 128};
    for (DDLong id : {item_id::func1_AI_target_mode, item_id::func1_AI_actual_mode, item_id::func1_AI_normal_mode}) {
        SCOPED_TRACE(nameOf(id));
        auto mode = variable(id);
        CDDType& type = *mode->getTypeInfo();
        EXPECT_EQ(type.getMaxEnumIndex(), 0);
        // The getter returns an optional, and an empty one is unequal to any variant, so this also
        // proves that a default is present.
        EXPECT_EQ(type.getDefaultValue(), CDDCommonVariant(8));
        EXPECT_EQ(valuesOf(*type.getEnumeratorSet()), modes);
        EXPECT_EQ(descriptionOf(*type.getEnumeratorSet(), 16), "MAN");
        EXPECT_EQ(writable(*mode), id == item_id::func1_AI_target_mode);
    }
    auto permitted = variable(item_id::func1_AI_permitted_mode);
    CDDType& bits = *permitted->getTypeInfo();
    EXPECT_EQ(bits.getSize(), 1);
    EXPECT_EQ(bits.getMaxBitEnumIndex(), 0);
    EXPECT_EQ(bits.getDefaultValue(), CDDCommonVariant(8));
    EXPECT_EQ(valuesOf(*bits.getBitEnumeratorSet()), modes);
    EXPECT_FALSE(writable(*permitted));
}

TEST_F(FunctionBlockTest, AlarmSummariesSetTheParameterBitAheadOfTheirRecipe)
{
    // The order matters: bit 14 is cleared with the others and then set, and swapping those two
    // calls would leave it clear. The empty label is put both before and after the class bits.
    const std::vector<std::string> head = {
        "CDDVariable::putLabel(\"\")",
        "CDDVariableClass::putClassInfo(2, false)",
        "CDDVariableClass::putClassInfo(15, false)",
        "CDDVariableClass::putClassInfo(14, false)",
        "CDDVariableClass::putClassInfo(9, false)",
        "CDDVariableClass::putClassInfo(10, false)",
        "CDDVariableClass::putClassInfo(11, false)",
        "CDDVariableClass::putClassInfo(16, false)",
        "CDDVariableClass::putClassInfo(13, false)",
        "CDDVariableClass::putClassInfo(18, false)",
        "CDDVariableClass::putClassInfo(12, false)",
        "CDDVariableClass::putClassInfo(14, true)",
        "CDDVariable::putLabel(\"\")",
    };
    for (DDLong id : {item_id::func1_AI_current_state_alarm_sum, item_id::func1_AI_unacknowledged_state_alarm_sum,
                      item_id::func1_AI_unreported_state_alarm_sum, item_id::func1_AI_disabled_state_alarm_sum}) {
        SCOPED_TRACE(nameOf(id));
        std::vector<std::string> calls;
        std::unique_ptr<CDDVariable> sum;
        {
            CallLog log(host);
            sum = variable(id);
            calls = log.lines;
        }
        // Guards the iterator arithmetic below, which would run past the end of a shorter list. It
        // also demands at least one call after the fixed head, whose content is left open.
        ASSERT_GT(calls.size(), head.size());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(head.size())), head);
        CDDType& type = *sum->getTypeInfo();
        EXPECT_EQ(type.getSize(), 2);
        // This equals the highest entry, bit 15, which is why the summary needs its two bytes.
        EXPECT_EQ(type.getMaxBitEnumIndex(), 0x8000);
        EXPECT_FALSE(type.getDefaultValue().has_value());
        EXPECT_EQ(valuesOf(*type.getBitEnumeratorSet()), (Values{0x0200, 0x0400, 0x0800, 0x1000, 0x8000}));
        EXPECT_EQ(english(descriptionOf(*type.getBitEnumeratorSet(), 0x0800)), "Lower Limit Alarm");
        EXPECT_FALSE(writable(*sum));
    }
    EXPECT_EQ(english(text(variable(item_id::func1_AI_unreported_state_alarm_sum)->getHelp())),
              "The alarm sum of the unreported alarm state.");
}

TEST_F(FunctionBlockTest, BatchFieldsAreWritableCountersWithoutGermanLabels)
{
    const struct {
        DDLong id;
        int size;
        const char* label;
    } rows[] = {
        {item_id::func1_AI_batch_id, 4, "Batch ID"},
        {item_id::func1_AI_batch_unit, 2, "Batch Unit"},
        {item_id::func1_AI_batch_operation, 2, "Batch Operation"},
        {item_id::func1_AI_batch_phase, 2, "Batch Phase"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        auto batch = variable(row.id);
        EXPECT_EQ(batch->getTypeInfo()->getSize(), row.size);
        EXPECT_EQ(batch->getTypeInfo()->getDefaultValue(), CDDCommonVariant(0));
        EXPECT_EQ(batch->getTypeInfo()->getMaxRangeNo(), -1);
        EXPECT_TRUE(writable(*batch));
        // With German missing, english() cuts at the first tag that follows, whatever its
        // language. The help text does carry German, so the two must be checked separately.
        const std::string label = text(batch->getLabel());
        EXPECT_EQ(english(label), row.label);
        EXPECT_EQ(label.find("|de|"), std::string::npos);
        EXPECT_NE(text(batch->getHelp()).find("  |de|"), std::string::npos);
    }
    EXPECT_EQ(english(text(variable(item_id::func1_AI_batch_id)->getHelp())),
              "Identifies a certain batch to allow assignment of equipment-related   information (e.g. faults, "
              "alarms ...) to the batch.");
}

// ---------------------------------------------------------------- filter time and channel

TEST_F(FunctionBlockTest, FilterTimeRunsFromZeroToThreeHundredSeconds)
{
    auto ftime = variable(item_id::func1_AI_pv_ftime);
    CDDType& type = *ftime->getTypeInfo();
    EXPECT_EQ(type.getMaxRangeNo(), 0);
    ASSERT_TRUE(type.getDefaultValue().has_value());
    EXPECT_EQ(type.getDefaultValue()->getKind(), CDDCommonVariant::Int);
    EXPECT_EQ(type.getDefaultValue()->getInt(), 1);
    // at(0) throws when the key is missing; this ASSERT ends the test with a plain failure first.
    // The maximum gets the same guard.
    ASSERT_EQ(type.getMinValues().count(0), 1u);
    EXPECT_EQ(type.getMinValues().at(0).getKind(), CDDCommonVariant::Double);
    EXPECT_EQ(type.getMinValues().at(0).getDouble(), 0.0);
    ASSERT_EQ(type.getMaxValues().count(0), 1u);
    // The kinds are pinned along with the numbers: the minimum is a Double, while the maximum and
    // the default are Ints. Storing 300 as a Double would fail here.
    EXPECT_EQ(type.getMaxValues().at(0).getKind(), CDDCommonVariant::Int);
    EXPECT_EQ(type.getMaxValues().at(0).getInt(), 300);
    EXPECT_EQ(text(type.getDisplayFormat()), "%G");
    EXPECT_EQ(text(ftime->getConstantUnit()), "s");
    EXPECT_TRUE(writable(*ftime));
    // The 63.21% is the step response of a first-order filter after one time constant: 1 - 1/e =
    // 0.6321.
    EXPECT_EQ(english(text(ftime->getHelp())),
              "This parameter contains the time constant for the rise time of the   output up to a value of 63.21% "
              "resulting from a jump at the filter   input. The engineering unit of this parameter is always "
              "seconds.");

    auto channel = variable(item_id::func1_AI_channel);
    // The one channel entry, 273, is above 255 and does not fit in one byte.
    EXPECT_EQ(channel->getTypeInfo()->getSize(), 2);
    EXPECT_EQ(channel->getTypeInfo()->getMaxEnumIndex(), 273);
    EXPECT_FALSE(channel->getTypeInfo()->getDefaultValue().has_value());
    EXPECT_EQ(valuesOf(*channel->getTypeInfo()->getEnumeratorSet()), Values{273});
    EXPECT_EQ(descriptionOf(*channel->getTypeInfo()->getEnumeratorSet(), 273), "pv");
    EXPECT_TRUE(writable(*channel));
    // Describing the filter time and the channel must not make the host read any device value; the
    // count covers the whole test.
    EXPECT_EQ(host.totalValueReads, 0);
}

TEST_F(FunctionBlockTest, FilterTimeAndChannelCommandsAddressTheFunctionBlock)
{
    const struct {
        DDLong id;
        enumDDCommandOperationType operation;
        DDLong index;
        const char* variable;
    } rows[] = {
        {item_id::read_func1_AI_pv_ftime, DDOperationRead, 16, "func1_AI_pv_ftime"},
        {item_id::write_func1_AI_pv_ftime, DDOperationWrite, 16, "func1_AI_pv_ftime"},
        {item_id::read_func1_AI_channel, DDOperationRead, 14, "func1_AI_channel"},
        {item_id::write_func1_AI_channel, DDOperationWrite, 14, "func1_AI_channel"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        // The host's counter runs on across the rows, so each command is measured by the
        // difference, which must be exactly one block request.
        const int blocksBefore = host.blockRequests;
        auto command = run<CDDCommand>(row.id);
        EXPECT_EQ(host.blockRequests - blocksBefore, 1);
        ASSERT_NE(command->getBlock(), nullptr);
        EXPECT_EQ(command->getBlock()->getDefinition()->getName().bytes(), "function_block_1");
        EXPECT_EQ(command->getIndex()->getIndex(), row.index);
        EXPECT_EQ(command->getOperation(), row.operation);
        ASSERT_EQ(command->getTransactionSet()->getCount(), 1u);
        const CDDTransaction& transaction = command->getTransactionSet()->getAt(0);
        EXPECT_EQ(transaction.getNumber(), 0);
        ASSERT_NE(transaction.getRequest(), nullptr);
        ASSERT_NE(transaction.getReply(), nullptr);
        // A write carries the variable in its request and gets an empty reply; a read is the other
        // way round. For write_func1_AI_channel the request holds func1_AI_channel and the reply
        // has no items.
        const bool write = row.operation == DDOperationWrite;
        const std::vector<DataItemView> expected{{row.variable, 0}};
        EXPECT_EQ(itemsOf(write ? *transaction.getRequest() : *transaction.getReply()), expected);
        EXPECT_EQ((write ? transaction.getReply() : transaction.getRequest())->getCount(), 0u);
    }
    // The commands refer to their variable by name; building all four must not read its value.
    EXPECT_EQ(host.totalValueReads, 0);
}

}  // namespace
}  // namespace fb_tests
