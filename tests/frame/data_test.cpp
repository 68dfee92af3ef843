// The data set keeps each variable in its registered type and refuses what
// the type cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "frame/data.h"
#include "frame/frame.h"
#include "frame/text.h"
#include "frame_test_support.h"

using namespace dtmframe;
using frame_test::kFixtureModule;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

// Each row runs on its own data set: define gives the variable its start value and type, then
// assign offers one value. A row passes only if the return value, the kind held, the text held and
// the generation all agree on whether the value was taken.
TEST(DataSet, KeepsTheRegisteredTypeAndRefusesWhatItCannotHold)
{
    // start goes in through define and put through assign, so a row can pair a default of one kind
    // with a value of another under a third, registered type.
    struct Case {
        const char* what;
        enumDDVariableType type;
        CDDCommonVariant start;
        CDDCommonVariant put;
        // The same field decides three checks: assign's result, the kind stored, and whether the
        // generation moved.
        std::optional<CDDCommonVariant::Kind> kind;  // nothing: refused
        std::string shown;                            // the value held afterwards
    };
    // Range and exactness are judged apart. A float takes the double 0.1 although it must round
    // it, but refuses 1e39, since its largest finite value is about 3.4e38; a double takes that
    // same number. Integers refuse 2.5 but take 3.0. The unsigned row stores 4294967295 in a
    // signed 32-bit long, where all bits set reads as -1.
    const Case cases[] = {
        // A float that starts from an int default stays a float.
        {"float from int default", DDTypeFloat, CDDCommonVariant(100), CDDCommonVariant(-12.625f),
         CDDCommonVariant::Float, "-12.625"},
        {"float takes a double", DDTypeFloat, CDDCommonVariant(0.0), CDDCommonVariant(0.1), CDDCommonVariant::Float,
         "0.1"},
        {"float takes an int", DDTypeFloat, CDDCommonVariant(0.0f), CDDCommonVariant(7), CDDCommonVariant::Float, "7"},
        {"float keeps infinity", DDTypeFloat, CDDCommonVariant(0.0f), CDDCommonVariant(kInfinity),
         CDDCommonVariant::Float, "inf"},
        {"float refuses a number past its range", DDTypeFloat, CDDCommonVariant(1.0f), CDDCommonVariant(1e39), {},
         "1"},
        {"float refuses a text", DDTypeFloat, CDDCommonVariant(1.0f), CDDCommonVariant("2"), {}, "1"},
        {"double from float default", DDTypeDouble, CDDCommonVariant(1.5f), CDDCommonVariant(1e39),
         CDDCommonVariant::Double, "1e+39"},
        {"integer takes a whole float", DDTypeInteger, CDDCommonVariant::fromLong(0), CDDCommonVariant(3.0f),
         CDDCommonVariant::Long, "3"},
        {"integer refuses a fraction", DDTypeInteger, CDDCommonVariant::fromLong(5), CDDCommonVariant(2.5), {}, "5"},
        {"integer refuses infinity", DDTypeInteger, CDDCommonVariant::fromLong(5), CDDCommonVariant(kInfinity), {},
         "5"},
        {"integer keeps an int default's kind", DDTypeInteger, CDDCommonVariant(1), CDDCommonVariant::fromLong(-9),
         CDDCommonVariant::Int, "-9"},
        {"unsigned takes the top of 32 bits", DDTypeUnsigned, CDDCommonVariant::fromLong(0),
         CDDCommonVariant(4294967295.0), CDDCommonVariant::Long, "-1"},
        {"enumerated refuses a negative number", DDTypeEnumerated, CDDCommonVariant::fromLong(1),
         CDDCommonVariant(-1.0), {}, "1"},
        {"string refuses a number", DDTypeString, CDDCommonVariant("a"), CDDCommonVariant(5), {}, "\"a\""},
        {"string takes a text", DDTypeString, CDDCommonVariant(""), CDDCommonVariant("b"), CDDCommonVariant::String,
         "\"b\""},
        {"integer refuses the empty value", DDTypeInteger, CDDCommonVariant::fromLong(4), CDDCommonVariant(), {},
         "4"},
    };
    for (const Case& c : cases) {
        DataSet data;
        data.define("v", c.start, c.type);
        // Read after define, so that only the assignment can account for a difference below.
        const std::uint64_t generation = data.generation();
        EXPECT_EQ(data.assign("v", c.put), c.kind.has_value()) << c.what;
        // A refused row has no kind, and dereferencing the empty optional would be undefined
        // behaviour.
        if (c.kind) {
            EXPECT_EQ(data.value("v").getKind(), *c.kind) << c.what;
        }
        // Checked for refused rows too: there the text is that of the start value, such as "5"
        // after 2.5 was offered to an integer.
        EXPECT_EQ(formatValue(data.value("v")), c.shown) << c.what;
        // The generation has to move when a value is taken and stand still when one is refused.
        EXPECT_EQ(data.generation() != generation, c.kind.has_value()) << c.what;
    }
}

// The size counts bytes. A signed type of n bytes spans -2^(8n-1) to 2^(8n-1)-1, so one byte holds
// -128 to 127 and three bytes end at 8388607. The unsigned, enumerated and index types start at 0
// and end at 2^(8n)-1, so 255 for one byte and 65535 for two.
TEST(DataSet, RefusesWhatTheDeclaredSizeCannotHold)
{
    struct Case {
        enumDDVariableType type;
        int size;
        CDDCommonVariant put;
        bool held;
    };
    // Most rows sit on a limit or one step past it. A long of -1 counts as 4294967295 for an
    // unsigned type, which is too much for one byte but exactly the top of four, so the same value
    // appears once refused and once held.
    const Case cases[] = {
        {DDTypeInteger, 1, CDDCommonVariant::fromLong(127), true},
        {DDTypeInteger, 1, CDDCommonVariant::fromLong(128), false},
        {DDTypeInteger, 1, CDDCommonVariant::fromLong(-128), true},
        {DDTypeInteger, 1, CDDCommonVariant(-129), false},
        {DDTypeInteger, 3, CDDCommonVariant::fromLong(8388607), true},
        {DDTypeInteger, 3, CDDCommonVariant::fromLong(-8388609), false},
        {DDTypeInteger, 4, CDDCommonVariant::fromLong(std::numeric_limits<DDLong>::min()), true},
        {DDTypeUnsigned, 1, CDDCommonVariant::fromLong(255), true},
        {DDTypeUnsigned, 1, CDDCommonVariant::fromLong(256), false},
        {DDTypeUnsigned, 1, CDDCommonVariant::fromLong(-1), false},  // 4294967295
        {DDTypeEnumerated, 1, CDDCommonVariant(4294967295.0), false},
        {DDTypeBitEnumerated, 2, CDDCommonVariant::fromLong(65535), true},
        {DDTypeIndex, 2, CDDCommonVariant(65536.0f), false},
        {DDTypeUnsigned, 4, CDDCommonVariant::fromLong(-1), true},
        {DDTypeString, 4, CDDCommonVariant("abcd"), true},
        {DDTypeString, 4, CDDCommonVariant("abcde"), false},
        {DDTypeString, 4, CDDCommonVariant("Größe"), false},  // five characters, five bytes
        {DDTypeFloat, 4, CDDCommonVariant(3e38f), true},
    };
    for (const Case& c : cases) {
        // The rows have no name of their own, so the failure text is built from the type's number,
        // the size and the offered value.
        const std::string what = std::to_string(c.type) + " of size " + std::to_string(c.size) + " <- " +
                                 formatValue(c.put);
        DataSet data;
        // A string variable refuses numbers, so it starts from an empty text, while the other
        // types start from zero.
        const CDDCommonVariant start = c.type == DDTypeString ? CDDCommonVariant("") : CDDCommonVariant::fromLong(0);
        data.define("v", start, c.type, c.size);
        EXPECT_EQ(data.size("v"), c.size) << what;
        // The conversion asked for on its own must give the same verdict as the assignment that
        // follows.
        EXPECT_EQ(data.converted("v", c.put).has_value(), c.held) << what;
        EXPECT_EQ(data.assign("v", c.put), c.held) << what;
        if (!c.held) {
            EXPECT_EQ(formatValue(data.value("v")), formatValue(start)) << what;
        }
    }

    // Without a size the type alone bounds the value; a start value is kept whatever its size.
    DataSet data;
    // With no size given, -1 is taken here, although the one-byte unsigned row above refuses it.
    data.define("unsized", CDDCommonVariant::fromLong(0), DDTypeUnsigned);
    EXPECT_TRUE(data.assign("unsized", CDDCommonVariant::fromLong(-1)));
    // Eight characters stay in a variable of size 2 because define does not apply the limit to the
    // start value. Later assignments are bound by it: "ok" fills the two bytes exactly.
    data.define("long default", CDDCommonVariant("too long"), DDTypeString, 2);
    EXPECT_EQ(formatValue(data.value("long default")), "\"too long\"");
    EXPECT_TRUE(data.assign("long default", CDDCommonVariant("ok")));
}

TEST(DataSet, StartsInTheRegisteredTypeWhereItCanAndWithoutATypeFollowsTheValue)
{
    DataSet data;
    // The default is converted on definition: an int 100 is held as a float before anything is
    // assigned.
    data.define("scale", CDDCommonVariant(100), DDTypeFloat);
    EXPECT_EQ(data.value("scale").getKind(), CDDCommonVariant::Float);
    data.define("odd", CDDCommonVariant("text"), DDTypeFloat);  // a default the type cannot hold stays as given
    EXPECT_EQ(data.value("odd").getKind(), CDDCommonVariant::String);

    // Without a type, a value becomes the kind of the value held, whatever that kind.
    const struct {
        // The held kind wins over the given one, so 3 becomes true in a bool and "3" in a string.
        // The empty value has no kind to impose, and the variable takes over the float it is
        // given.
        CDDCommonVariant held, given;
        const char* kept;
    } untyped[] = {
        {CDDCommonVariant(1.5f), CDDCommonVariant(2), "float 2"},
        {CDDCommonVariant(7), CDDCommonVariant(2.0), "int 2"},
        {CDDCommonVariant::fromLong(7), CDDCommonVariant(2.0f), "long 2"},
        {CDDCommonVariant(1.5), CDDCommonVariant(3), "double 3"},
        {CDDCommonVariant(false), CDDCommonVariant(3), "bool true"},
        {CDDCommonVariant("text"), CDDCommonVariant(3), "string \"3\""},
        {CDDCommonVariant(), CDDCommonVariant(2.5f), "float 2.5"},
    };
    // Indexed by the number getKind returns, so the names must stand in the order of the Kind
    // enumeration; a shifted entry would label values wrongly.
    const char* const kinds[] = {"empty", "int", "long", "float", "double", "bool", "string", "longPointer"};
    for (const auto& c : untyped) {
        // Defining the same name again replaces the value left by the previous row, so each row
        // starts from its own held kind.
        data.define("untyped", c.held);
        EXPECT_FALSE(data.type("untyped"));
        ASSERT_TRUE(data.assign("untyped", c.given)) << c.kept;
        const CDDCommonVariant& kept = data.value("untyped");
        EXPECT_EQ(std::string(kinds[kept.getKind()]) + " " + formatValue(kept), c.kept);
    }
    // A name that was never defined is refused; assigning does not create the variable.
    EXPECT_FALSE(data.assign("missing", CDDCommonVariant(2)));
}

// The frame's own data set, as a method sees it: a float put into a float
// variable stays whole, a value its type cannot hold is refused.
TEST(DataSet, MethodPutsFollowTheRegisteredType)
{
    Frame frame(kFixtureModule);
    EXPECT_EQ(frame.dataSet().type("test_counter"), DDTypeInteger);
    MethodScript script;
    // Answers are used up in order. The second one supplies the 2.75 for the edit, and the others
    // are left at their defaults.
    script.answers = {ScriptedAnswer{}, {0, CDDCommonVariant(2.75), false}, ScriptedAnswer{}};
    const MethodRun run = frame.runMethod("test_method", script);
    const std::vector<std::string> texts = run.callTexts();
    // The text is searched for among all recorded calls, so other calls of the method do not
    // matter here.
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "editVariableValue(\"Enter the value\", test_value) -> 0, test_value=2.75"),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "putFloatValue(test_value, 5.5) -> true"), texts.end());
    EXPECT_EQ(frame.dataSet().value("test_value").getKind(), CDDCommonVariant::Float);

    // A text for a float variable is refused: the edit fails, the value stays.
    Frame fresh(kFixtureModule);
    // A new frame is used because the first run has already changed test_value; only in a fresh
    // one does 1.5 show that the refused edit left the start value alone.
    script.answers = {ScriptedAnswer{}, {0, CDDCommonVariant("much"), false}};
    const MethodRun refused = fresh.runMethod("test_method", script);
    const std::vector<std::string> main = refused.callTexts(1);
    // The edit's text ends after the 0, without the ", test_value=..." that followed in the
    // accepted run. The number alone would not tell the two apart.
    EXPECT_NE(std::find(main.begin(), main.end(), "editVariableValue(\"Enter the value\", test_value) -> 0"),
              main.end());
    EXPECT_TRUE(refused.aborted);
    EXPECT_EQ(formatValue(fresh.dataSet().value("test_value")), "1.5");

    // test_counter is one byte: choice 118 puts 128, which it cannot hold.
    Frame bounded(kFixtureModule);
    script.answers = {ScriptedAnswer{}, ScriptedAnswer{}, {118, {}, false}};
    const std::vector<std::string> puts = bounded.runMethod("test_method", script).callTexts();
    // The method does make the call and gets false back, so the refusal is visible to it and the
    // counter keeps its 0.
    EXPECT_NE(std::find(puts.begin(), puts.end(), "putIntValue(test_counter, 128) -> false"), puts.end());
    EXPECT_EQ(bounded.dataSet().value("test_counter").getLong(), 0);
}
