// The Physical Block item, its standard parameters with their commands, and
// the input value with the PA status tables.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "items/common/block.h"
#include "items/common/pa_tables.h"
#include "items/item_fixture.h"

namespace item_tests {
namespace {

using Ids = std::vector<DDLong>;

// The items built here: the block, its variables at relative indices 0 to 9,
// the commands of relative indices 0 to 25, and the input value with its command.
Ids standardCommands();

// Steps through ID ranges with ++id, so the block up to the hardware revision, and the four parts
// of the input value, must keep consecutive IDs. The input value's read command lies outside the
// standard command range and is added by itself.
Ids ownItems()
{
    Ids ids;
    for (DDLong id = item_id::physical_block; id <= item_id::phys_hardware_rev; ++id) ids.push_back(id);
    for (DDLong id : standardCommands()) ids.push_back(id);
    for (DDLong id = item_id::phys_pa_input_value; id <= item_id::phys_pa_input_value_ui2; ++id) ids.push_back(id);
    ids.push_back(item_id::read_phys_pa_input_value);
    return ids;
}

Ids ownVariables()
{
    Ids ids;
    // Filtering by kind drops the block and the commands, so a variable added inside one of the
    // ranges is tested without a change here.
    for (DDLong id : ownItems())
        if (isItemOfKind(id, DDKindVariable)) ids.push_back(id);
    return ids;
}

// The commands of the standard parameters, relative indices 0 to 25.
Ids standardCommands()
{
    Ids ids;
    // The range holds read and write commands mixed; CommandsPairUpOnThePhysicalBlock tells them
    // apart by the start of their names.
    for (DDLong id = item_id::read_phys_blk; id <= item_id::read_phys_hw_write_protection; ++id) ids.push_back(id);
    return ids;
}

// Keeps the stored order, so a comparison with an expected list checks the order of the
// enumerators as well as their values.
std::vector<DDLong> valuesOf(const CDDEnumeratorSet& set)
{
    std::vector<DDLong> values;
    for (std::size_t i = 0; i < set.getCount(); ++i) values.push_back(set.getAt(i).getValue());
    return values;
}

// The same for bit enumerators, which have a set type of their own; the equal result type lets one
// expected list serve both.
std::vector<DDLong> valuesOf(const CDDBitEnumeratorSet& set)
{
    std::vector<DDLong> values;
    for (std::size_t i = 0; i < set.getCount(); ++i) values.push_back(set.getAt(i).getValue());
    return values;
}

// The description of an enumerator of that value, or nothing.
std::optional<std::string> describe(const CDDEnumeratorSet& set, DDLong value)
{
    // The first enumerator with the value wins. Nothing is answered for a missing value, which
    // keeps it apart from an enumerator whose text is empty.
    for (std::size_t i = 0; i < set.getCount(); ++i)
        if (set.getAt(i).getValue() == value) return text(set.getAt(i).getDescription());
    return std::nullopt;
}

class BlockParametersTest : public ItemTest {
protected:
    // The item's function through the first dispatcher, on a fresh object.
    template <class Object>
    std::unique_ptr<Object> run(DDLong id)
    {
        // Each call makes and calculates a new object that the caller owns. The dispatcher must
        // answer the very pointer it was given, not an equal object, and must mark the attributes
        // available.
        auto object = objectFor<Object>(id);
        EXPECT_EQ(calculation.calculateAttributes01(5, object.get()), object.get()) << nameOf(id);
        EXPECT_TRUE(object->getAttributesAvailable()) << nameOf(id);
        return object;
    }

    std::unique_ptr<CDDVariable> variable(DDLong id) { return run<CDDVariable>(id); }

    // The command's one transaction.
    const CDDTransaction& transactionOf(const CDDCommand& command)
    {
        // ASSERT would need a function without a result, so these are EXPECTs. Callers hold the
        // command in a variable for as long as they use the reference.
        const CDDTransactionSet* set = command.getTransactionSet();
        EXPECT_NE(set, nullptr);
        EXPECT_EQ(set->getCount(), 1u);
        return set->getAt(0);
    }
};

TEST_F(BlockParametersTest, EveryHelpCarriesFiveLanguagesInTagOrder)
{
    for (DDLong id : ownVariables()) {
        auto var = variable(id);
        const std::string help = text(var->getHelp());
        if (help.empty()) continue;  // the input value's own parts
        SCOPED_TRACE(nameOf(id));
        // Position just past the last tag found. Searching from here forces the tag order, and a
        // tag found exactly here means that the text before it is empty, the English one at the
        // start included.
        std::size_t at = 0;
        for (const char* tag : {"  |de|", "  |fr|", "  |it|", "  |es|"}) {
            const std::size_t next = help.find(tag, at);
            ASSERT_NE(next, std::string::npos) << tag;
            EXPECT_GT(next, at) << tag << " follows an empty text";
            // A tag is six characters long: two blanks, a bar, two letters and a bar. In "A
            // |de|B" the tag is found at 1, and 1 + 6 = 7 is the position of "B".
            at = next + 6;
        }
        // No tag follows the last language, so its text is shown to be there by characters left
        // after the last tag.
        EXPECT_LT(at, help.size());
    }
}

// ---------------------------------------------------------------- the block

TEST_F(BlockParametersTest, BlockItemsPutTypeNumberAndKindInOrder)
{
    // First the whole way through the dispatcher; the cases below call runBlock directly to see
    // the single calls.
    auto block = run<CDDBlock>(item_id::physical_block);
    EXPECT_EQ(block->getType(), DDBlockPhysical);
    EXPECT_EQ(block->getNumber(), 1);
    EXPECT_EQ(block->getBlockKind(), DDBlockKind0);

    // The shared sequence with each block's codes.
    const struct {
        items::PABlock block;
        DDLong id;
        std::string type;
    } cases[] = {
        {items::PABlock::Physical, item_id::physical_block, "0"},
        {items::PABlock::Transducer, item_id::transducer_block_1, "1"},
        {items::PABlock::Function, item_id::function_block_1, "2"},
    };
    for (const auto& c : cases) {
        auto object = objectFor<CDDBlock>(c.id);
        std::vector<std::string> calls;
        {
            // The log ends with this inner block, so its lines are copied out before then, and the
            // checks that follow add nothing to them.
            CallLog log(host);
            items::runBlock(calculation, 5, object.get(), items::blockData(c.block));
            calls = log.lines;
        }
        // The whole list is compared, so an extra, missing or reordered call fails. The attributes
        // are marked available last, after the values are in place. The type alone differs between
        // the three blocks.
        EXPECT_EQ(calls, (std::vector<std::string>{"CDDBlock::putType(" + c.type + ")", "CDDBlock::putNumber(1)",
                                                   "CDDBlock::putBlockKind(0)",
                                                   "CDDObject::putAttributesAvailable(true)"}))
            << nameOf(c.id);
    }

    // Another kind of object comes back untouched.
    auto notABlock = objectFor<CDDVariable>(item_id::phys_tag_desc);
    // The pointer comes back as it went in, and the attributes stay unavailable, so a wrong kind
    // of object is not mistaken for a calculated one.
    EXPECT_EQ(items::runBlock(calculation, 5, notABlock.get(), items::kPhysicalBlockData), notABlock.get());
    EXPECT_FALSE(notABlock->getAttributesAvailable());
}

// ---------------------------------------------------------------- standard parameters

TEST_F(BlockParametersTest, ModesShareOneListAsEnumeratorsAndAsBits)
{
    // One list serves the bit enumerators of the permitted mode and the plain enumerators of the
    // other three, in this order.
    const std::vector<DDLong> modes{2, 8, 16, 32, 128};

    auto permitted = variable(item_id::phys_permitted_mode);
    const CDDType& bits = *permitted->getTypeInfo();
    EXPECT_EQ(bits.getType(), DDTypeBitEnumerated);
    EXPECT_EQ(bits.getSize(), 1);
    EXPECT_EQ(bits.getMaxBitEnumIndex(), 0);
    EXPECT_EQ(bits.getDefaultValue(), CDDCommonVariant(8));
    EXPECT_EQ(valuesOf(*permitted->getTypeInfo()->getBitEnumeratorSet()), modes);

    for (DDLong id : {item_id::phys_target_mode, item_id::phys_actual_mode, item_id::phys_normal_mode}) {
        SCOPED_TRACE(nameOf(id));
        auto mode = variable(id);
        CDDType& type = *mode->getTypeInfo();
        EXPECT_EQ(type.getType(), DDTypeEnumerated);
        EXPECT_EQ(type.getSize(), 1);
        EXPECT_EQ(type.getMaxEnumIndex(), 0);
        EXPECT_EQ(type.getDefaultValue(), CDDCommonVariant(8));
        // Stops here on a difference, because the loop below reads both sets at each position of
        // the list.
        ASSERT_EQ(valuesOf(*type.getEnumeratorSet()), modes);
        for (std::size_t i = 0; i < modes.size(); ++i)
            EXPECT_EQ(text(type.getEnumeratorSet()->getAt(i).getDescription()),
                      text(permitted->getTypeInfo()->getBitEnumeratorSet()->getAt(i).getDescription()));
    }
    // The variable is a temporary that lives until the end of this statement; describe answers a
    // string of its own, so nothing refers to the variable afterwards.
    EXPECT_EQ(describe(*variable(item_id::phys_target_mode)->getTypeInfo()->getEnumeratorSet(), 8), "AUTO");
}

TEST_F(BlockParametersTest, AlarmSumsAreDynamicAndListNoAlarmFirst)
{
    for (DDLong id : {item_id::phys_current_state_alarm_sum, item_id::phys_unacknowledged_state_alarm_sum,
                      item_id::phys_unreported_state_alarm_sum, item_id::phys_disabled_state_alarm_sum}) {
        SCOPED_TRACE(nameOf(id));
        // Declared outside the logged block, like the variable itself, because both are used after
        // the log has ended.
        std::vector<std::string> classCalls;
        std::unique_ptr<CDDVariable> sum;
        {
            CallLog log(host);
            sum = variable(id);
            // Keeps the class calls that pass true and leaves out other calls, so the comparison
            // below pins which classes are set and in which order.
            for (const std::string& line : log.lines)
                if (line.find("putClassInfo") != std::string::npos && line.find("true") != std::string::npos)
                    classCalls.push_back(line);
        }
        EXPECT_EQ(classCalls, (std::vector<std::string>{"CDDVariableClass::putClassInfo(9, true)",
                                                        "CDDVariableClass::putClassInfo(14, true)"}));
        const CDDType& type = *sum->getTypeInfo();
        EXPECT_EQ(type.getSize(), 2);
        EXPECT_EQ(type.getMaxBitEnumIndex(), 0);
        EXPECT_EQ(type.getDefaultValue(), CDDCommonVariant(0));
        const CDDBitEnumeratorSet& bits = *sum->getTypeInfo()->getBitEnumeratorSet();
        // 0 comes first although it sets no bit: it stands for no alarm. 0x8000 is the highest bit
        // of the two-byte value.
        EXPECT_EQ(valuesOf(bits), (std::vector<DDLong>{0, 0x8000}));
        for (std::size_t i = 0; i < bits.getCount(); ++i) {
            // The method must be present although the help is empty; the two are checked
            // separately so that one is not dropped with the other.
            EXPECT_TRUE(bits.getAt(i).getMethod().has_value()) << "bit " << i << " names no method definition";
            EXPECT_EQ(text(bits.getAt(i).getHelp()), "");
        }
    }
}

TEST_F(BlockParametersTest, BlockObjectEnumerationsCarryTheirOwnDefaultsAndLimits)
{
    // An empty default means that none may be set. In these rows a variable without a default has
    // its largest value as the maximum index (16514 for the profile), and one with a default has
    // 0; the two parts of the status byte follow the same pattern.
    const struct {
        DDLong id;
        std::optional<int> defaultValue;
        DDLong maxIndex;
        std::vector<DDLong> values;
    } cases[] = {
        {item_id::phys_blk_object, std::nullopt, 1, {1}},
        {item_id::phys_blk_parent_class, std::nullopt, 1, {1}},
        {item_id::phys_blk_class, 250, 0, {250}},
        {item_id::phys_blk_profile, std::nullopt, 16514, {16385, 16386, 16513, 16514}},
        {item_id::phys_blk_profile_rev, 768, 0, {602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto var = variable(c.id);
        CDDType& type = *var->getTypeInfo();
        EXPECT_EQ(type.getMaxEnumIndex(), c.maxIndex);
        // Presence is tested apart from the value, since a default of 0 is not the same as no
        // default.
        if (c.defaultValue)
            EXPECT_EQ(type.getDefaultValue(), CDDCommonVariant(*c.defaultValue));
        else
            EXPECT_FALSE(type.getDefaultValue().has_value());
        EXPECT_EQ(valuesOf(*type.getEnumeratorSet()), c.values);
    }
    // 768 is 0x300, a high byte of 3 and a low byte of 0, and its text reads "3.0".
    EXPECT_EQ(describe(*variable(item_id::phys_blk_profile_rev)->getTypeInfo()->getEnumeratorSet(), 768), "3.0");
}

TEST_F(BlockParametersTest, OnlyTagStrategyAlertKeyAndTargetModeMayBeWritten)
{
    const std::set<DDLong> writable{item_id::phys_tag_desc, item_id::phys_strategy, item_id::phys_alert_key,
                                    item_id::phys_target_mode};
    for (DDLong id : ownVariables()) {
        SCOPED_TRACE(nameOf(id));
        auto var = variable(id);
        EXPECT_EQ(var->getHandling(DDHandlingRead), true);
        // A variable that says nothing about writing counts as not writable. Reading is stricter:
        // the line above wants an explicit true, and an empty answer fails it.
        EXPECT_EQ(var->getHandling(DDHandlingWrite).value_or(false), writable.count(id) == 1);
    }
}

TEST_F(BlockParametersTest, TextsKeepTheirExactBytes)
{
    // Accented letters arrive as single Windows-1252 bytes.
    EXPECT_NE(text(variable(item_id::phys_blk_reserve)->getLabel()).find("Param\xE8tre de profil r\xE9serv\xE9"),
              std::string::npos);
    // The blank at the end belongs to the label, so trimming texts anywhere on the way would fail
    // here.
    EXPECT_EQ(text(variable(item_id::phys_blk_dd_rev)->getLabel()).back(), ' ');
    EXPECT_EQ(text(variable(item_id::phys_tag_desc)->getLabel()), "TAG  |fr|Repère de l'appareil  |it|TAG  |es|TAG");

    auto tag = variable(item_id::phys_tag_desc);
    // Both must be unset, not set to an empty text or format.
    EXPECT_FALSE(tag->getTypeInfo()->getDefaultValue().has_value());
    EXPECT_FALSE(tag->getTypeInfo()->getDisplayFormat().has_value());
    for (DDLong id : {item_id::phys_software_rev, item_id::phys_hardware_rev}) {
        auto revision = variable(id);
        EXPECT_EQ(revision->getTypeInfo()->getSize(), 16);
        // The default is the text "1", not the number 1.
        EXPECT_EQ(revision->getTypeInfo()->getDefaultValue(), CDDCommonVariant("1")) << nameOf(id);
    }
}

// ---------------------------------------------------------------- commands

TEST_F(BlockParametersTest, ReadBlockObjectFillsTheRecordInFieldOrder)
{
    auto command = run<CDDCommand>(item_id::read_phys_blk);
    EXPECT_EQ(command->getIndex()->getIndex(), 0);
    const CDDTransaction& transaction = transactionOf(*command);
    EXPECT_EQ(transaction.getRequest()->getCount(), 0u);
    const std::vector<DataItemView> reply = itemsOf(*transaction.getReply());

    std::vector<DataItemView> expected;
    // Relies on the IDs of the fields being consecutive and in the order of the record. The 0 is
    // the mask of an item that shares its bytes with no other.
    for (DDLong id = item_id::phys_blk_reserve; id <= item_id::phys_blk_num_view_lists; ++id)
        expected.push_back({nameOf(id), 0});
    ASSERT_EQ(reply, expected);

    // Each field variable is as wide as its field of the record.
    int total = 0;
    // The position in the reply is used both as the offset from the first ID and as the index into
    // the table of field sizes, so the three must keep the same order and length.
    for (std::size_t field = 0; field < expected.size(); ++field) {
        auto var = variable(item_id::phys_blk_reserve + static_cast<DDLong>(field));
        EXPECT_EQ(var->getTypeInfo()->getSize(), items::kPABlockObjectFieldSizes[field]) << expected[field].variable;
        // A missing size adds nothing, so it also shows in the total, which ties the field sizes
        // to the size of the whole record.
        total += var->getTypeInfo()->getSize().value_or(0);
    }
    EXPECT_EQ(total, items::kPABlockObjectSize);
}

TEST_F(BlockParametersTest, CommandsPairUpOnThePhysicalBlock)
{
    // Keyed by the parameter's name without read_ or write_, so both commands of a pair meet under
    // one key; the value is the index with the items carried.
    std::map<std::string, std::pair<DDLong, std::vector<DataItemView>>> reads, writes;
    for (DDLong id : standardCommands()) {
        const std::string name = nameOf(id);
        SCOPED_TRACE(name);
        auto command = run<CDDCommand>(id);
        ASSERT_NE(command->getBlock(), nullptr);
        EXPECT_EQ(command->getBlock()->getDefinition()->getName().bytes(), "physical_block");
        const CDDTransaction& transaction = transactionOf(*command);
        EXPECT_EQ(transaction.getNumber(), 0);
        ASSERT_NE(transaction.getRequest(), nullptr);
        ASSERT_NE(transaction.getReply(), nullptr);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with "write_".
        const bool write = name.rfind("write_", 0) == 0;
        EXPECT_EQ(command->getOperation(), write ? DDOperationWrite : DDOperationRead);
        // A write carries its items in the request and gets an empty reply; a read is the other
        // way round.
        const CDDDataItemList& filled = write ? *transaction.getRequest() : *transaction.getReply();
        const CDDDataItemList& empty = write ? *transaction.getReply() : *transaction.getRequest();
        EXPECT_EQ(empty.getCount(), 0u);
        EXPECT_GT(filled.getCount(), 0u);
        auto& into = write ? writes : reads;
        // Cuts after the first underscore: in "read_phys_blk" it is at 4, so the key starts at 5
        // and is "phys_blk".
        into[name.substr(name.find('_') + 1)] = {command->getIndex()->getIndex(), itemsOf(filled)};
    }

    // One read per relative index 0 to 25, one write for each settable parameter,
    // each pair on the same index with the same items.
    std::set<DDLong> readIndices, writeIndices;
    // A set drops repeated indices, so 26 different ones with 0 as the lowest and 25 as the
    // highest leave no gap.
    for (const auto& [name, read] : reads) readIndices.insert(read.first);
    EXPECT_EQ(readIndices.size(), 26u);
    EXPECT_EQ(*readIndices.begin(), 0);
    EXPECT_EQ(*readIndices.rbegin(), 25);
    for (const auto& [name, write] : writes) {
        // Must come before the lookup below: operator[] would insert an empty entry for a write
        // without a read. The comparison then covers the index, the items, their masks and their
        // order. A read without a write is allowed.
        ASSERT_EQ(reads.count(name), 1u) << "write_" << name;
        EXPECT_EQ(reads[name], write) << name;
        writeIndices.insert(write.first);
    }
    EXPECT_EQ(writeIndices, (std::set<DDLong>{2, 3, 4, 5, 18, 19, 20, 21, 22, 23, 24}));

    // Where the variables' IDs do not follow the indices.
    const struct {
        const char* parameter;
        DDLong index;
        const char* variable;
    } rows[] = {
        {"phys_device_id", 11, "phys_device_id"},
        {"phys_diagnosis_extension", 14, "phys_diagnosis_extension"},
        {"phys_diagnosis_mask", 15, "phys_diagnosis_mask"},
        {"phys_diagnosis_extension_mask", 16, "phys_diagnosis_extension_mask"},
        {"phys_mode", 6, "phys_actual_mode"},
        {"phys_alarm", 7, "phys_current_state_alarm_sum"},
    };
    for (const auto& row : rows) {
        // Stops before front() is called on the empty list that operator[] would make for a
        // missing parameter.
        ASSERT_EQ(reads.count(row.parameter), 1u) << row.parameter;
        EXPECT_EQ(reads[row.parameter].first, row.index) << row.parameter;
        EXPECT_EQ(reads[row.parameter].second.front().variable, row.variable) << row.parameter;
    }
    // The rows above look at the first item alone, so the number of items is pinned for the two
    // parameters that read several variables.
    EXPECT_EQ(reads["phys_mode"].second.size(), 3u);
    EXPECT_EQ(reads["phys_alarm"].second.size(), 4u);
}

// ---------------------------------------------------------------- input value and status

TEST_F(BlockParametersTest, ReadInputValueSplitsTheStatusByte)
{
    auto command = run<CDDCommand>(item_id::read_phys_pa_input_value);
    EXPECT_EQ(command->getBlock()->getDefinition()->getName().bytes(), "physical_block");
    // Index 46 lies beyond the standard range of 0 to 25, so this command is tested here and not
    // in the pairing test.
    EXPECT_EQ(command->getIndex()->getIndex(), 46);
    EXPECT_EQ(command->getOperation(), DDOperationRead);
    const CDDTransaction& transaction = transactionOf(*command);
    EXPECT_EQ(transaction.getRequest()->getCount(), 0u);
    // Two items share the status byte through their masks: 0xFC takes the upper six bits and 0x03
    // the lower two. Together they give 0xFF without overlap, so no bit is lost or read twice.
    EXPECT_EQ(itemsOf(*transaction.getReply()), (std::vector<DataItemView>{
                                                     {"phys_pa_input_value", 0},
                                                     {"phys_pa_input_value_ui1", 0xFC},
                                                     {"phys_pa_input_value_ui1_limit", 0x03},
                                                     {"phys_pa_input_value_ui2", 0},
                                                 }));
}

TEST_F(BlockParametersTest, StatusBytesFindTheirQualityAndLimitTexts)
{
    // Both variables are kept for the whole test, because the sets taken from them below are
    // references.
    auto quality = variable(item_id::phys_pa_input_value_ui1);
    auto limit = variable(item_id::phys_pa_input_value_ui1_limit);
    const CDDEnumeratorSet& qualities = *quality->getTypeInfo()->getEnumeratorSet();
    const CDDEnumeratorSet& limits = *limit->getTypeInfo()->getEnumeratorSet();

    // Good, Uncertain, Bad, ascending within each group.
    EXPECT_EQ(valuesOf(qualities), (std::vector<DDLong>{32, 33, 34, 35, 36, 37, 38, 40, 41, 16, 17, 18, 19,
                                                        20, 21, 22, 23, 0,  1,  2,  3,  4,  5,  6,  7}));
    EXPECT_EQ(valuesOf(limits), (std::vector<DDLong>{0, 1, 2, 3}));

    // Traced through the shift and the mask: 0x80 gives quality 32 and limit 0, 0x1F gives 7 and
    // 3, 0x9C gives 39 and 0, and 0x55 gives 21 and 1.
    const struct {
        int statusByte;
        std::optional<std::string> quality;  // its English part
        std::string limit;
    } cases[] = {
        {0x80, "Good", "OK"},
        {0x1F, "Bad: out of service", "Value constant"},
        {0x9C, std::nullopt, "OK"},  // quality 39 has no text
        {0x55, "Uncertain: Range violation", "Limit underflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statusByte);
        // The enumerators hold the values already moved down to bit 0, so the quality is shifted
        // by two before the lookup, while the limit needs the mask alone.
        const std::optional<std::string> q = describe(qualities, c.statusByte >> 2);
        const std::optional<std::string> l = describe(limits, c.statusByte & 0x03);
        if (c.quality) {
            ASSERT_TRUE(q.has_value());
            // The English part ends where the first language tag begins; a text without a tag
            // would be compared whole.
            EXPECT_EQ(q->substr(0, q->find("  |")), *c.quality);
        } else {
            EXPECT_FALSE(q.has_value());
        }
        // The limit has a text for each of its four values, so it must be found even when the
        // quality has none.
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->substr(0, l->find("  |")), c.limit);
    }
    // "Good" keeps the blank at its end, "OK" has no German part.
    EXPECT_EQ(describe(qualities, 32), "Good  |de|Gut  |fr|Bon  |it|Buono  |es|Bueno ");
    // Here the first tag is |fr|, so a reader of these texts must not count on |de| coming first.
    EXPECT_EQ(describe(limits, 0), "OK  |fr|OK  |it|OK  |es|OK");

    // The quality defaults to the first Bad code; the limit has no default.
    EXPECT_EQ(quality->getTypeInfo()->getDefaultValue(), CDDCommonVariant(0));
    EXPECT_EQ(quality->getTypeInfo()->getMaxEnumIndex(), 0);
    EXPECT_FALSE(limit->getTypeInfo()->getDefaultValue().has_value());
    EXPECT_EQ(limit->getTypeInfo()->getMaxEnumIndex(), 3);
    EXPECT_EQ(text(quality->getHelp()), text(limit->getHelp()));
}

}  // namespace
}  // namespace item_tests
