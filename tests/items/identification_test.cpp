// The Physical Block's identification and diagnosis parameters, the maker's
// own parameters and their commands, and the shared enumerations they carry.
#include <optional>
#include <string>
#include <vector>

#include "item_fixture.h"
#include "items/common/matrix.h"
#include "items/common/pa_identification.h"

namespace {

using item_tests::text;
using Names = std::vector<std::string>;
using Values = std::vector<DDLong>;

// Adds to the shared item fixture one way to obtain a filled object and two ways to flatten its
// type's enumerators into plain values or text. The tests below build an item by id, let the
// dispatcher fill it, then compare what its getters return with literal tables.
class IdentificationItems : public item_tests::ItemTest {
protected:
    // The item's object as the host hands it in, filled through a dispatcher.
    template <class Object>
    std::unique_ptr<Object> calculated(DDLong id)
    {
        // The dispatcher must hand back the pointer it was given, so the object is filled in place
        // and ownership stays here until it passes to the caller. The check is an EXPECT because
        // gtest's ASSERT macros need a function returning void; after a mismatch the object is
        // still returned and the test runs on.
        auto object = objectFor<Object>(id);
        EXPECT_EQ(calculation.calculateAttributes01(7, object.get()), object.get());
        return object;
    }

    // Plain enumerators come first, then bit enumerators, each in stored order. Comparing the
    // result with one expected list therefore also shows that the other kind is absent, since
    // stray entries would lengthen the list.
    static Values enumeratorValues(const CDDType& type)
    {
        Values values;
        for (std::size_t i = 0; i < type.enumerators().getCount(); ++i)
            values.push_back(type.enumerators().getAt(i).getValue());
        for (std::size_t i = 0; i < type.bitEnumerators().getCount(); ++i)
            values.push_back(type.bitEnumerators().getAt(i).getValue());
        return values;
    }

    static std::string enumeratorText(const CDDType& type, DDLong value)
    {
        for (std::size_t i = 0; i < type.enumerators().getCount(); ++i)
            if (type.enumerators().getAt(i).getValue() == value) return text(type.enumerators().getAt(i).getDescription());
        return "<none>";
    }
};

// An id has to stand in the list that matches its object class, because the loops below build a
// CDDVariable for these and a CDDCommand for the others. The number ranges interleave: 167 is a
// command, 168 a variable.
constexpr DDLong kVariables[] = {89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102,
                                 103, 141, 142, 143, 144, 145, 146, 151, 152, 153, 168, 172, 174};
constexpr DDLong kCommands[] = {155, 156, 157, 158, 159, 161, 162, 163, 164, 165, 166, 167, 169, 170};

// Nothing here depends on the host's values.
TEST_F(IdentificationItems, NoItemReadsTheHostsValues)
{
    // The temporary object lives until the end of the full expression, so the raw pointer stays
    // valid throughout the call. The counter is checked once after both loops, so a single read by
    // any listed item fails the test.
    for (DDLong id : kVariables) calculation.calculateAttributes01(3, objectFor<CDDVariable>(id).get());
    for (DDLong id : kCommands) calculation.calculateAttributes01(3, objectFor<CDDCommand>(id).get());
    EXPECT_EQ(host.totalValueReads, 0);
}

// ---------------------------------------------------------------- variables

struct VariableCase {
    // One row of expectations for a variable. An empty optional means that the type must have no
    // such attribute, not that the attribute is left unchecked: phys_device_ser_num, for instance,
    // must report neither a default nor a maximum index.
    DDLong id;
    std::optional<int> size;
    std::optional<CDDCommonVariant> defaultValue;
    // Compared with getMaxEnumIndex, which need not be the largest enumerator:
    // phys_matrix_error_code expects 0 although its codes run up to 605, while trans1_sensor_type
    // expects 253, its highest code.
    std::optional<DDLong> maxIndex;
    // False also covers a variable that reports no write handling at all.
    bool writable;
    Values enumerators;  // in the order they are added
};

TEST_F(IdentificationItems, VariablesCarryTheirTypeDefaultsEnumeratorsAndRights)
{
    using V = CDDCommonVariant;
    // Shared by the current and the last error code, so the two variables must offer the same
    // codes in the same order. They differ in their rights: only the last one is writable.
    const Values matrixCodes = {0, 101, 102, 103, 104, 106, 110, 111, 114, 115, 116, 120, 602, 604, 605};
    // The kind of a default counts as well as its value, so an integer and a string default are
    // not interchangeable here. Enumerator order counts too: phys_hw_write_protection lists 1
    // before 0, unlike the other two-valued items.
    const VariableCase cases[] = {
        {item_id::phys_device_ser_num, 16, std::nullopt, std::nullopt, false, {}},
        {item_id::phys_diagnosis_extension, 6, std::nullopt, std::nullopt, false, {}},
        {item_id::phys_diagnosis_extension_mask, 6, std::nullopt, std::nullopt, false, {}},
        {item_id::phys_device_certification, 32, V("CE,NE21, Exmarking see plate"), std::nullopt, false, {}},
        {item_id::phys_write_locking, 2, V(2457), std::nullopt, true, {}},
        {item_id::phys_factory_reset, 2, V(0), std::nullopt, true, {}},
        {item_id::phys_descriptor, 32, V(""), std::nullopt, true, {}},
        {item_id::phys_message, 32, V(""), std::nullopt, true, {}},
        {item_id::phys_install_date, 16, V("01.10.1998"), std::nullopt, true, {}},
        {item_id::phys_local_operation_enable, 1, V(1), 0, true, {0, 1}},
        {item_id::phys_ident_number, 1, V(1), 1, true, {0, 1}},
        {item_id::phys_hw_write_protection, 1, V(0), 0, false, {1, 0}},
        {item_id::trans1_sensor_type, 2, std::nullopt, 253, false, {0, 1, 2, 3, 4, 5, 6, 237, 238, 239, 253}},
        {item_id::trans1_sensor_ser_num, 4, std::nullopt, std::nullopt, false, {}},
        {item_id::phys_matrix_error_code, 2, V(0), 0, false, matrixCodes},
        {item_id::phys_matrix_last_error_code, 2, V(0), 0, true, matrixCodes},
        {item_id::phys_bus_address, 1, V(0), std::nullopt, false, {}},
        {item_id::phys_matrix_device_software_nr, 2, V(8220), std::nullopt, false, {}},
        {item_id::phys_pa_select_v0h0, 1, V(0), 0, true, {0, 1}},
        {item_id::phys_pa_profile_rev, 16, V("3.0"), std::nullopt, false, {}},
        {item_id::phys_pa_select_second_cyc_val, 1, V(0), 0, true, {0, 1, 2, 3}},
        {item_id::phys_pa_set_unit_to_bus, 1, std::nullopt, 1, false, {0, 1}},
        {item_id::phys_pa_set_unit_to_bus_offline, 1, std::nullopt, 1, true, {1}},
        {item_id::phys_pa_set_unit_to_bus_online, 1, std::nullopt, 1, true, {1}},
    };
    for (const VariableCase& c : cases) {
        // Puts the item's name into each failure message of this pass, since the assertions
        // themselves don't show which row they belong to.
        SCOPED_TRACE(findItem(c.id)->name);
        auto variable = calculated<CDDVariable>(c.id);
        // The type belongs to the variable, so this reference is good only while the variable
        // lives, here to the end of the loop body.
        const CDDType& type = *variable->getTypeInfo();
        EXPECT_EQ(type.getSize(), c.size);
        // An ASSERT, because the block below dereferences both optionals once the expected one is
        // set. A mismatch ends the whole test, and the remaining rows are not run.
        ASSERT_EQ(type.getDefaultValue().has_value(), c.defaultValue.has_value());
        if (c.defaultValue) {
            // Checked apart from the value, so that a default of the wrong kind fails here however
            // operator== treats mixed kinds. The text streamed on the next line is evaluated only
            // when that check fails.
            EXPECT_EQ(type.getDefaultValue()->getKind(), c.defaultValue->getKind());
            EXPECT_TRUE(*type.getDefaultValue() == *c.defaultValue) << type.getDefaultValue()->getString().bytes();
        }
        EXPECT_EQ(type.getMaxEnumIndex(), c.maxIndex);
        EXPECT_EQ(enumeratorValues(type), c.enumerators);
        // Read handling must be present and true; a missing entry fails, whereas missing write
        // handling is accepted as not writable.
        EXPECT_EQ(variable->getHandling(DDHandlingRead), std::optional<bool>(true));
        EXPECT_EQ(variable->getHandling(DDHandlingWrite).value_or(false), c.writable);
    }
}

TEST_F(IdentificationItems, UnsignedItemsShowTheGeneratedFormatOrTheirOwn)
{
    struct FormatCase {
        DDLong id;
        const char* display;
    };
    // Display and edit formats are checked separately because they can differ:
    // trans1_sensor_ser_num has its own display format but shares the edit format "%u" with the
    // other rows.
    const FormatCase cases[] = {
        {item_id::phys_write_locking, "%u"},
        {item_id::phys_factory_reset, "%u"},
        {item_id::phys_bus_address, "%u"},
        {item_id::trans1_sensor_ser_num, "8u"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto variable = calculated<CDDVariable>(c.id);
        const CDDType& type = *variable->getTypeInfo();
        EXPECT_EQ(text(type.getDisplayFormat()), c.display);
        EXPECT_EQ(text(type.getEditFormat()), "%u");
        // A type without ranges reports -1 as its highest range number, together with an empty
        // list of minimums.
        EXPECT_EQ(type.getMaxRangeNo(), -1);
        EXPECT_TRUE(type.getMinValues().empty());
        EXPECT_FALSE(variable->getConstantUnit().has_value());
    }
    // Strings and enumerations have no formats.
    auto descriptor = calculated<CDDVariable>(item_id::phys_descriptor);
    // The attributes must be missing altogether; a format that is present but empty would fail.
    EXPECT_FALSE(descriptor->getTypeInfo()->getDisplayFormat().has_value());
    EXPECT_FALSE(descriptor->getTypeInfo()->getScalingFactor().has_value());
}

TEST_F(IdentificationItems, ManufacturerListsTheCompanyCodesAndTheSpecialCodes)
{
    auto variable = calculated<CDDVariable>(item_id::phys_device_man_id);
    const CDDType& type = *variable->getTypeInfo();
    EXPECT_EQ(type.getMaxEnumIndex(), 253);
    EXPECT_EQ(type.getDefaultValue()->getInt(), 17);
    EXPECT_EQ(type.getDefaultValue()->getKind(), CDDCommonVariant::Int);

    // Builds 113 company codes followed by 4 special codes, 117 values in all. The comparison is
    // by position, so a gap, a duplicate or a swapped pair in the item's list fails.
    Values expected;
    for (DDLong code = 1; code <= 113; ++code) expected.push_back(code);
    for (DDLong code = 250; code <= 253; ++code) expected.push_back(code);
    EXPECT_EQ(enumeratorValues(type), expected);

    EXPECT_EQ(enumeratorText(type, 17), "Orvelline");
    // Several codes may carry the same company name, so a description does not identify a
    // manufacturer; the code does.
    for (DDLong code : {5, 18, 22}) EXPECT_EQ(enumeratorText(type, code), "Elsag Bailey") << code;
    EXPECT_EQ(enumeratorText(type, 1), "Acromag");
    EXPECT_EQ(enumeratorText(type, 113), "Apparatebau Hundsbach");
    // Probes the edges of both ranges: 0 and 114 lie just outside 1 to 113, and 249 and 254 just
    // outside 250 to 253.
    for (DDLong code : {0, 114, 249, 254}) EXPECT_EQ(enumeratorText(type, code), "<none>") << code;

    // A company name is one plain text; every help is empty.
    for (std::size_t i = 0; i < type.enumerators().getCount(); ++i) {
        const CDDEnumerator& enumerator = type.enumerators().getAt(i);
        EXPECT_EQ(text(enumerator.getHelp()), "");
        // Separates the company names from the special codes 250 to 253, whose descriptions do
        // contain '|' as part of their language markers.
        if (enumerator.getValue() <= 113) {
            EXPECT_FALSE(enumerator.getDescription()->IsEmpty()) << enumerator.getValue();
            EXPECT_EQ(text(enumerator.getDescription()).find('|'), std::string::npos) << enumerator.getValue();
        }
    }
    // The text before the first marker is the English one; each marker such as |de| opens the next
    // language. The two blanks before a marker belong to the text and are compared too. The
    // adjacent literals join into one string.
    EXPECT_EQ(enumeratorText(type, 250), "Not used  |de|Nicht verwendet  |fr|Non utilisé  |it|Non utilizzato  "
                                         "|es|No utilizado");
    EXPECT_EQ(enumeratorText(type, 253), "Special  |de|Sonder  |fr|Spécial  |it|Speciale  |es|Especial");
}

TEST_F(IdentificationItems, SpecialCodesReadTheSameWhereverTheyStand)
{
    auto manufacturer = calculated<CDDVariable>(item_id::phys_device_man_id);
    auto sensorType = calculated<CDDVariable>(item_id::trans1_sensor_type);
    // Ties three places together: the manufacturer's enumerators, the shared table and the lookup
    // function must give the same text for a code. Changing a text in just one of them fails here.
    for (const items::Enumerator& special : items::pa::kCommonSpecialCodes) {
        SCOPED_TRACE(special.value);
        EXPECT_EQ(enumeratorText(*manufacturer->getTypeInfo(), special.value), special.description);
        EXPECT_EQ(items::pa::commonSpecialCodeText(special.value), special.description);
    }
    // The sensor type takes over only 253 from the special codes, so it is checked outside the
    // loop.
    EXPECT_EQ(enumeratorText(*sensorType->getTypeInfo(), 253), items::pa::kCodeSpecial.description);
    // The lookup answers a code outside the table with a null pointer, tested just below and just
    // above the range 250 to 253.
    EXPECT_EQ(items::pa::commonSpecialCodeText(249), nullptr);
    EXPECT_EQ(items::pa::commonSpecialCodeText(254), nullptr);
}

TEST_F(IdentificationItems, DiagnosisBitsArriveAsSigned32BitMasks)
{
    // Must be taken before the first variable is built, because the last check expects the count
    // to return to exactly this number.
    const long before = CDDPersistent::liveObjects();
    auto diagnosis = calculated<CDDVariable>(item_id::phys_diagnosis);
    auto mask = calculated<CDDVariable>(item_id::phys_diagnosis_mask);
    const CDDType& value = *diagnosis->getTypeInfo();
    const CDDType& supported = *mask->getTypeInfo();

    // DDLong holds 32 signed bits, so the top bit turns negative: 0x80000000 becomes -2147483648.
    // The next line pins this down, as a wider DDLong would give +2147483648 instead.
    const DDLong highest = static_cast<DDLong>(0x80000000u);
    EXPECT_EQ(highest, -2147483648LL);
    // The order is that of the item's list, not numeric: bits 24 to 31, then 16 to 23, then bit 7,
    // which makes 17 masks.
    const Values bits = {0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x10000000, 0x20000000,
                         0x40000000, highest,    0x00010000, 0x00020000, 0x00040000, 0x00080000,
                         0x00100000, 0x00200000, 0x00400000, 0x00800000, 0x00000080};

    // The mask: the bits alone, its highest bit as the maximum index, no default.
    EXPECT_EQ(supported.getMaxBitEnumIndex(), highest);
    EXPECT_EQ(enumeratorValues(supported), bits);
    EXPECT_FALSE(supported.getDefaultValue().has_value());

    // The value: "Status OK" for 0 first, then the same bits; default 0.
    Values withStatus = {0};
    // The value's list is the mask's list moved back by one place, giving 18 entries. Its maximum
    // bit index is 0, while the mask reports its highest bit.
    withStatus.insert(withStatus.end(), bits.begin(), bits.end());
    EXPECT_EQ(value.getMaxBitEnumIndex(), 0);
    EXPECT_EQ(enumeratorValues(value), withStatus);
    EXPECT_EQ(value.getDefaultValue()->getInt(), 0);
    EXPECT_EQ(text(value.bitEnumerators().getAt(0).getDescription()),
              "Status OK  |de|Zustand OK  |fr|Etat OK  |it|Stato OK.  |es|Estado OK");

    // The two lists share their texts, and no bit runs a method.
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // The index is one ahead because entry 0 of the value's list is the status text. With i =
        // 0, both sides are the entry for 0x01000000.
        const CDDBitEnumerator& a = value.bitEnumerators().getAt(i + 1);
        const CDDBitEnumerator& b = supported.bitEnumerators().getAt(i);
        EXPECT_EQ(text(a.getDescription()), text(b.getDescription()));
        EXPECT_EQ(text(a.getHelp()), text(b.getHelp()));
        EXPECT_TRUE(b.getMethod()->isEmpty());
    }
    // Helps are empty or given; the ones that lack an English part keep their blanks.
    EXPECT_EQ(text(supported.bitEnumerators().getAt(0).getHelp()), "");
    EXPECT_EQ(text(supported.bitEnumerators().getAt(5).getHelp()), "  |es|Error de medición. ");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "starts with". Entry 15 is the bit 0x00800000.
    EXPECT_EQ(text(supported.bitEnumerators().getAt(15).getHelp()).rfind("Ident Number Violation: ", 0), 0u);

    // Both variables have to be released before the count is compared. The references to their
    // types and enumerators above must not be used after this point.
    diagnosis.reset();
    mask.reset();
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST_F(IdentificationItems, DiagnosticCodesCarryTheMakersCodesWithTheirRemedies)
{
    auto current = calculated<CDDVariable>(item_id::phys_matrix_error_code);
    auto last = calculated<CDDVariable>(item_id::phys_matrix_last_error_code);

    // The current code is classed as dynamic and diagnostic and must not be classed as a parameter
    // as well.
    EXPECT_TRUE(current->getClassInfo().getClassInfo(DDVariableClassDynamic));
    EXPECT_TRUE(current->getClassInfo().getClassInfo(DDVariableClassDiagnostic));
    EXPECT_FALSE(current->getClassInfo().getClassInfo(DDVariableClassParameter));

    const std::string help = text(current->getHelp());
    EXPECT_EQ(help.rfind("E101: Electronic instrument fault (Alarm).\n  Contact Orvelline Service.", 0), 0u);
    EXPECT_NE(help.find("\n\n  |de|"), std::string::npos);  // the German part follows the list
    EXPECT_EQ(text(last->getHelp()), help);

    const CDDType& type = *current->getTypeInfo();
    // An ASSERT, because the loop below indexes a fixed 15 entries, the same number as the list
    // matrixCodes in the variables test.
    ASSERT_EQ(type.enumerators().getCount(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        const CDDEnumerator& code = type.enumerators().getAt(i);
        SCOPED_TRACE(code.getValue());
        EXPECT_FALSE(code.getHelp()->IsEmpty());
        // Each code's description and help name the same code.
        if (code.getValue() != 0) {
            // For code 101 the tag is "E101: ", and both texts must start with it. Code 0 has no
            // such tag, but its help must still not be empty.
            const std::string tag = "E" + std::to_string(code.getValue()) + ": ";
            EXPECT_EQ(text(code.getDescription()).rfind(tag, 0), 0u);
            EXPECT_EQ(text(code.getHelp()).rfind(tag, 0), 0u);
        }
        // Pairs the entries of the two variables by position, which works because both lists hold
        // the codes in the same order.
        EXPECT_EQ(text(last->getTypeInfo()->enumerators().getAt(i).getHelp()), text(code.getHelp()));
    }
    // Codes that only the help names have no enumerator.
    EXPECT_EQ(enumeratorText(type, 121), "<none>");
    EXPECT_EQ(enumeratorText(type, 610), "<none>");
    // Entry 1 is code 101, as code 0 comes first. The whole help is compared here, including the
    // line break and the two blanks before the German part.
    EXPECT_EQ(text(type.enumerators().getAt(1).getHelp()),
              "E101: Electronic instrument fault (Alarm).\n  Contact Orvelline Service.  "
              "|de|E101: Elektronischer Gerätefehler (Störung).\n  Beseitigung durch Orvelline Service");
}

TEST_F(IdentificationItems, MatrixLabelsPrefixEachLanguageWithThePosition)
{
    struct LabelCase {
        DDLong id;
        const char* label;
    };
    // The position is repeated after each language marker, so a label shows it whichever language
    // is picked. The \xE4 escape is a single byte; it ends before the 't', which is not a
    // hexadecimal digit.
    const LabelCase cases[] = {
        {item_id::phys_matrix_error_code, "V2H0   Diagnostic Code  |de|V2H0   Diagnose Code"},
        {item_id::phys_bus_address, "V9H4   Instrument Address  |de|V9H4   Ger\xE4teadresse"},
        {item_id::phys_pa_select_second_cyc_val, "V6H4   2nd Cyclic Value  |de|V6H4   2. zyklischer Wert"},
        {item_id::phys_pa_set_unit_to_bus_online, "V6H1   Set Unit to Bus  |de|V6H1   Setze Einheit"},
    };
    for (const LabelCase& c : cases) {
        auto variable = calculated<CDDVariable>(c.id);
        EXPECT_EQ(text(variable->getLabel()), c.label);
        // Compares two truth values: the help must be non-empty for phys_matrix_error_code and
        // empty for the other three.
        EXPECT_EQ(text(variable->getHelp()).empty(), c.id != item_id::phys_matrix_error_code);
    }
    // The label is put together from two literals given as template arguments, with three blanks
    // between them however long the position is. The extra parentheses are needed, because the
    // preprocessor would otherwise split the macro's arguments at the comma inside the angle
    // brackets.
    EXPECT_STREQ((items::matrix::matrixLabel<"V12H10", "Counter">), "V12H10   Counter");

    // The device-side trigger has the empty label and no help.
    auto trigger = calculated<CDDVariable>(item_id::phys_pa_set_unit_to_bus);
    EXPECT_EQ(text(trigger->getLabel()), "");
    EXPECT_FALSE(trigger->getHelp().has_value());
}

TEST_F(IdentificationItems, SetUnitToBusVariablesNameTheirPostEditMethod)
{
    struct ActionCase {
        DDLong id;
        const char* method;
    };
    const ActionCase cases[] = {
        {item_id::phys_pa_set_unit_to_bus_online, "set_unit_to_bus_online_post_edit"},
        {item_id::phys_pa_set_unit_to_bus_offline, "set_unit_to_bus_offline_post_edit"},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.method);
        auto variable = calculated<CDDVariable>(c.id);
        const CDDDefinitionList* actions = variable->getPostEditActions();
        // A variable without such actions returns a null pointer rather than an empty list, so the
        // pointer is checked before it is used. The pre-edit and post-write lists below are
        // expected to be null for that reason.
        ASSERT_NE(actions, nullptr);
        ASSERT_EQ(actions->getCount(), 1u);
        EXPECT_EQ(actions->getAt(0).name().bytes(), c.method);
        // The action refers to its method by definition name, and the kind shows that the name
        // stands for a method and not for some other item.
        EXPECT_EQ(actions->getAt(0).getKind(), DDKindMethod);
        EXPECT_EQ(variable->getPreEditActions(), nullptr);
        EXPECT_EQ(variable->getPostWriteActions(), nullptr);
        // Entry 0 is the single enumerator of these variables, value 1, which the user picks to
        // confirm.
        const CDDEnumerator& confirm = variable->getTypeInfo()->enumerators().getAt(0);
        EXPECT_EQ(text(confirm.getDescription()), "confirm|de|Bestätigen");
    }
    auto parameter = calculated<CDDVariable>(item_id::phys_pa_select_v0h0);
    // The counterpart: a writable parameter that is not one of the triggers has no post-edit list.
    EXPECT_EQ(parameter->getPostEditActions(), nullptr);
}

// ---------------------------------------------------------------- commands

struct CommandCase {
    DDLong id;
    // A read and a write of the same variable share this index: both commands for
    // phys_matrix_last_error_code expect 39.
    DDLong index;
    Names items;  // request of a write, reply of a read
};

TEST_F(IdentificationItems, CommandsCarryTheirVariableAtItsRelativeIndex)
{
    const CommandCase cases[] = {
        {item_id::read_phys_matrix_error_code, 38, {"phys_matrix_error_code"}},
        {item_id::read_phys_matrix_last_error_code, 39, {"phys_matrix_last_error_code"}},
        {item_id::write_phys_matrix_last_error_code, 39, {"phys_matrix_last_error_code"}},
        {item_id::read_phys_bus_address, 43, {"phys_bus_address"}},
        {item_id::read_phys_matrix_device_software_nr, 44, {"phys_matrix_device_software_nr"}},
        {item_id::read_phys_pa_select_v0h0, 47, {"phys_pa_select_v0h0"}},
        {item_id::write_phys_pa_select_v0h0, 47, {"phys_pa_select_v0h0"}},
        {item_id::read_phys_pa_profile_rev, 48, {"phys_pa_profile_rev"}},
        {item_id::read_phys_pa_select_second_cyc_val, 54, {"phys_pa_select_second_cyc_val"}},
        {item_id::write_phys_pa_select_second_cyc_val, 54, {"phys_pa_select_second_cyc_val"}},
        {item_id::read_sensor_abgleich_code, 18, {"sensor_abgleich_code"}},
        {item_id::write_sensor_abgleich_code, 18, {"sensor_abgleich_code"}},
        {item_id::read_phys_pa_set_unit_to_bus, 45, {"phys_pa_set_unit_to_bus"}},
    };
    for (const CommandCase& c : cases) {
        const std::string name = findItem(c.id)->name;
        SCOPED_TRACE(name);
        // The expected direction comes from the item's name, so a command named without the
        // "write_" prefix would be checked as a read.
        const bool write = name.rfind("write_", 0) == 0;
        auto command = calculated<CDDCommand>(c.id);
        EXPECT_EQ(command->getBlock()->getcDefinition()->name().bytes(), "physical_block");
        EXPECT_EQ(command->getIndex()->getIndex(), c.index);
        EXPECT_EQ(command->getOperation(), write ? DDOperationWrite : DDOperationRead);
        ASSERT_EQ(command->getTransactionSet()->getCount(), 1u);
        const CDDTransaction& transaction = command->getTransactionSet()->getAt(0);
        EXPECT_EQ(transaction.getNumber(), 0);
        // A write carries its variable in the request, a read in the reply. The opposite list must
        // exist as well, since it is dereferenced, but hold nothing.
        const CDDDataItemList& filled = write ? *transaction.getRequest() : *transaction.getReply();
        const CDDDataItemList& empty = write ? *transaction.getReply() : *transaction.getRequest();
        EXPECT_EQ(empty.getCount(), 0u);
        Names items;
        for (std::size_t i = 0; i < filled.getCount(); ++i) {
            EXPECT_EQ(filled.getAt(i).getKind(), DDDataItemReference);
            // A reference item has a mask, and it is 0; the constant item in the next test has no
            // mask at all.
            EXPECT_EQ(filled.getAt(i).getMask(), 0);
            items.push_back(filled.getAt(i).reference().getDefinition()->name().bytes());
        }
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(IdentificationItems, SetUnitToBusWriteSendsTheConstantOneWhateverTheVariableHolds)
{
    // Set before the command is built and different from the expected 1, so a command that took
    // its data from the variable would send 0 and be noticed.
    setValue(item_id::phys_pa_set_unit_to_bus, CDDCommonVariant(0));
    auto command = calculated<CDDCommand>(item_id::write_phys_pa_set_unit_to_bus);
    EXPECT_EQ(command->getIndex()->getIndex(), 45);
    EXPECT_EQ(command->getOperation(), DDOperationWrite);
    const CDDTransaction& transaction = command->getTransactionSet()->getAt(0);
    ASSERT_EQ(transaction.getRequest()->getCount(), 1u);
    const CDDDataItem& item = transaction.getRequest()->getAt(0);
    // The request holds a literal instead of a reference to the variable, unlike the commands in
    // the test above.
    EXPECT_EQ(item.getKind(), DDDataItemConstant);
    ASSERT_TRUE(item.getConstantValue().has_value());
    EXPECT_EQ(item.getConstantValue()->getKind(), CDDCommonVariant::Int);
    EXPECT_EQ(item.getConstantValue()->getInt(), 1);
    // reference() may be called on a constant item too; it then has no definition behind it.
    EXPECT_FALSE(item.reference().getDefinition().has_value());
    EXPECT_FALSE(item.getMask().has_value());
    EXPECT_EQ(transaction.getReply()->getCount(), 0u);
    // Confirms from the host's side that the 1 is fixed in the item, as the value set above was
    // never asked for.
    EXPECT_EQ(host.totalValueReads, 0);
}

}  // namespace
