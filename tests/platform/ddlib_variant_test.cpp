// CDDCommonVariant comparisons, arithmetic and conversions; CStrPP.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ddlib/ddlib.h"

namespace {

// Equal contents in separate storage: a comparison that looked at the pointed-to values instead of
// the addresses would call kLongs and kOtherLongs equal.
const DDLong kLongs[] = {1, 2};
const DDLong kOtherLongs[] = {1, 2};

// The four outcomes are stated separately because none follows from another. For unordered pairs,
// such as empty against a number or number against text, even != answers false, so it is not the
// negation of ==.
struct ComparisonCase {
    const char* what;
    CDDCommonVariant a;
    CDDCommonVariant b;
    bool equal, notEqual, less, greater;
};

TEST(DDLibVariant, ComparisonsAcrossKinds)
{
    const CDDCommonVariant empty;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Mixed numeric kinds compare by value after widening: 2 against 2.5 is less, where a
    // conversion to int would make them equal. Text compares by unsigned bytes: "ü" starts above
    // 0x7F and so sorts after "z" (0x7A), while signed chars would put it first.
    const ComparisonCase cases[] = {
        {"int == long", CDDCommonVariant(240), CDDCommonVariant::fromLong(240), true, false, false, false},
        {"int < long", CDDCommonVariant(1), CDDCommonVariant::fromLong(2), false, true, true, false},
        {"float > int", CDDCommonVariant(1.5f), CDDCommonVariant(1), false, true, false, true},
        {"int == double", CDDCommonVariant(3), CDDCommonVariant(3.0), true, false, false, false},
        {"int vs double as double", CDDCommonVariant(2), CDDCommonVariant(2.5), false, true, true, false},
        {"float == double", CDDCommonVariant(0.5f), CDDCommonVariant(0.5), true, false, false, false},
        {"bool == int", CDDCommonVariant(true), CDDCommonVariant(1), true, false, false, false},
        {"bool < int", CDDCommonVariant(false), CDDCommonVariant(1), false, true, true, false},
        {"negative long", CDDCommonVariant::fromLong(-2147483647 - 1), CDDCommonVariant(0), false, true, true, false},
        {"text == text", CDDCommonVariant("abc"), CDDCommonVariant(CStrPP("abc")), true, false, false, false},
        {"text by bytes", CDDCommonVariant("abc"), CDDCommonVariant("abd"), false, true, true, false},
        {"bytes above ASCII sort high", CDDCommonVariant("ü"), CDDCommonVariant("z"), false, true, false, true},
        {"empty vs int", empty, CDDCommonVariant(0), false, false, false, false},
        {"int vs empty", CDDCommonVariant(0), empty, false, false, false, false},
        {"empty vs empty", empty, empty, false, false, false, false},
        {"number vs text", CDDCommonVariant(1), CDDCommonVariant("1"), false, false, false, false},
        {"text vs number", CDDCommonVariant("1"), CDDCommonVariant(1.0), false, false, false, false},
        {"NaN is unordered", CDDCommonVariant(nan), CDDCommonVariant(nan), false, false, false, false},
        {"same pointer", CDDCommonVariant(kLongs), CDDCommonVariant(kLongs), true, false, false, false},
        {"pointer vs number", CDDCommonVariant(kLongs), CDDCommonVariant(1), false, false, false, false},
    };
    for (const ComparisonCase& c : cases) {
        // Names the row in a failure message, as the expectations below are the same lines for
        // each row.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, c.notEqual);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a > c.b, c.greater);
    }
    // Kept out of the table, which would also demand a less and a greater result: C++ leaves the
    // order of pointers into separate arrays unspecified.
    EXPECT_TRUE(CDDCommonVariant(kLongs) != CDDCommonVariant(kOtherLongs));
}

// The result is computed while the table is being built, so a trap in a division would end the
// program before the loop could name the row.
struct ArithmeticCase {
    const char* what;
    CDDCommonVariant result;
    CDDCommonVariant::Kind kind;
    double value;
};

TEST(DDLibVariant, SubtractionAndDivision)
{
    using V = CDDCommonVariant;
    // The expected kind follows the operands: two ints stay Int, a long or a bool operand gives
    // Long, a floating operand gives Double. Integers wrap at 32 bits: -2147483648 / -1 would be
    // 2147483648, which does not fit, and comes back as -2147483648. A zero divisor gives Empty
    // for integers but infinity once a double takes part.
    const ArithmeticCase cases[] = {
        {"int - int", V(7) - V(9), V::Int, -2},
        {"int - long", V(7) - V::fromLong(2), V::Long, 5},
        {"bool - int", V(true) - V(1), V::Long, 0},
        {"int / int truncates", V(7) / V(2), V::Int, 3},
        {"negative division truncates toward zero", V(-7) / V(2), V::Int, -3},
        {"long / int", V::fromLong(100) / V(3), V::Long, 33},
        {"int - double", V(1) - V(0.25), V::Double, 0.75},
        {"float / int", V(3.0f) / V(2), V::Double, 1.5},
        {"double / 0 is infinite", V(1.0) / V(0), V::Double, std::numeric_limits<double>::infinity()},
        {"int / 0 is empty", V(1) / V(0), V::Empty, 0},
        {"long / false is empty", V::fromLong(1) / V(false), V::Empty, 0},
        {"lowest / -1 wraps, no trap", V::fromLong(-2147483647 - 1) / V(-1), V::Long, -2147483648.0},
        {"lowest - 1 wraps", V(-2147483647 - 1) - V(1), V::Int, 2147483647},
        {"text - int is empty", V("5") - V(1), V::Empty, 0},
        {"empty - int is empty", V() - V(1), V::Empty, 0},
        {"int / text is empty", V(4) / V("2"), V::Empty, 0},
        {"pointer - int is empty", V(kLongs) - V(1), V::Empty, 0},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The kind has to be checked as well as the value: an Empty result reads as 0.0, just like
        // the genuine zero of true - 1.
        EXPECT_EQ(c.result.getKind(), c.kind);
        EXPECT_EQ(c.result.getDouble(), c.value);
    }
}

// asInt serves both getInt and getLong. asBool is a column of its own since it does not follow
// from asInt: NaN and a pointer read as 0 but are true.
struct ConversionCase {
    const char* what;
    CDDCommonVariant value;
    int asInt;
    double asDouble;
    bool asBool;
    const char* asString;
};

TEST(DDLibVariant, Conversions)
{
    using V = CDDCommonVariant;
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    // Out-of-range doubles stop at the int limits: 1.0e10 gives 2147483647. Text yields its
    // leading number, so "12.5 mbar" reads as 12 and 12.5, and text without one reads as 0 and
    // false. Null text behaves like empty text.
    const ConversionCase cases[] = {
        {"empty", V(), 0, 0.0, false, ""},
        {"int", V(-42), -42, -42.0, true, "-42"},
        {"long", V::fromLong(240), 240, 240.0, true, "240"},
        {"0x80000000 as a DDLong", V::fromLong(0x80000000), min, -2147483648.0, true, "-2147483648"},
        {"true", V(true), 1, 1.0, true, "1"},
        {"false", V(false), 0, 0.0, false, "0"},
        {"float", V(1.5f), 1, 1.5, true, "1.5"},
        {"double truncates toward zero", V(-2.75), -2, -2.75, true, "-2.75"},
        {"large double in %G", V(1.0e10), max, 1.0e10, true, "1E+10"},
        {"double saturates low", V(-1.0e12), min, -1.0e12, true, "-1E+12"},
        {"NaN converts to 0", V(std::nan("")), 0, std::nan(""), true, "NAN"},
        {"text with leading number", V("12.5 mbar"), 12, 12.5, true, "12.5 mbar"},
        {"text with leading blanks", V("  -3"), -3, -3.0, true, "  -3"},
        {"text without number", V("mbar"), 0, 0.0, false, "mbar"},
        {"empty text", V(""), 0, 0.0, false, ""},
        {"null text", V(static_cast<const char*>(nullptr)), 0, 0.0, false, ""},
        {"pointer", V(kLongs), 0, 0.0, true, ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.getInt(), c.asInt);
        EXPECT_EQ(c.value.getLong(), c.asInt);
        // NaN is unequal to itself, so the plain comparison would fail for the NaN row even when
        // the conversion is right.
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(c.value.getDouble()));
        else
            EXPECT_EQ(c.value.getDouble(), c.asDouble);
        EXPECT_EQ(c.value.getBool(), c.asBool);
        EXPECT_EQ(c.value.getString(), c.asString);
    }
}

TEST(DDLibVariant, FloatConversionStaysInRange)
{
    // The float must come back bit for bit, whatever wider type it passes through.
    EXPECT_EQ(CDDCommonVariant(0.1f).getFloat(), 0.1f);
    // Converting a double beyond float's range is undefined in C++, so the infinity has to be
    // chosen explicitly by the conversion.
    EXPECT_EQ(CDDCommonVariant(1.0e300).getFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(CDDCommonVariant(-1.0e300).getFloat(), -std::numeric_limits<float>::infinity());
    // Six significant digits hide the float's rounding error: 0.1f is about 0.10000000149 but
    // prints as 0.1.
    EXPECT_EQ(CDDCommonVariant(0.1f).getString(), "0.1");
}

TEST(DDLibVariant, AssignmentCopiesKindAndValue)
{
    // A baseline instead of zero, since objects living outside this test may be counted too. The
    // inner block ends before the count is taken again, so the variants and the clone are gone by
    // then.
    const long before = CDDPersistent::liveObjects();
    {
        // One variable passes through text, double, pointer and text again, so each assignment has
        // to replace a value of another kind.
        CDDCommonVariant value("text");
        value = CDDCommonVariant(3.5);
        EXPECT_EQ(value.getKind(), CDDCommonVariant::Double);
        EXPECT_EQ(value.getString(), "3.5");
        value = CDDCommonVariant(kLongs);
        EXPECT_EQ(value.getLongPointer(), kLongs);
        value = CDDCommonVariant("again");
        // The pointer from the previous assignment must not show through once the variant holds
        // text.
        EXPECT_EQ(value.getLongPointer(), nullptr);
        // The caller owns the clone; without the unique_ptr it would still be counted at the end.
        std::unique_ptr<CDDCommonVariant> copy(value.clone());
        EXPECT_TRUE(*copy == value);
        EXPECT_TRUE(value.isNumeric() == false && CDDCommonVariant(true).isNumeric());
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST(DDLibString, FindLastAndLeft)
{
    const CStrPP path("/opt/dtm/TVQOVPB15010201.so");
    // Positions count from 0: "/opt/dtm/" takes 9 characters and the name 15, so the dot is at 24,
    // and Left(24) keeps just what precedes it.
    EXPECT_EQ(path.FindLast("."), 24);
    EXPECT_EQ(path.Left(path.FindLast(".")), "/opt/dtm/TVQOVPB15010201");

    const CStrPP noDot("/opt/dtm/module");
    EXPECT_EQ(noDot.FindLast("."), -1);
    EXPECT_EQ(noDot.Left(noDot.FindLast(".")), "");  // no "." gives an empty base path
    EXPECT_EQ(noDot.Left(0), "");
    // A count beyond the length gives the whole string.
    EXPECT_EQ(noDot.Left(1000), noDot);
    EXPECT_EQ(CStrPP("a.b.c").FindLast("."), 3);
}

TEST(DDLibString, BytesPassUnchanged)
{
    CStrPP text("Rücksetzen");  // one byte per letter in the module's code page
    // Ten letters, ten bytes; in UTF-8 the "ü" would take two and make it 11.
    EXPECT_EQ(text.Length(), 10);
    // Where char is signed this byte would read as -4, hence the cast before comparing.
    EXPECT_EQ(static_cast<unsigned char>(text.ptr()[1]), 0xFC);
    text.AddStr(" |de|");
    // Appending null adds nothing, as the full text checked below shows.
    text.AddStr(static_cast<const char*>(nullptr));
    text.AddStr(CStrPP("\x01\xFF"));
    EXPECT_EQ(text.bytes(), "Rücksetzen |de|\x01\xFF");

    CStrPP assigned;
    assigned = static_cast<const char*>(nullptr);
    EXPECT_TRUE(assigned.IsEmpty());
    // An empty string still hands out a valid pointer to a terminating zero, not null.
    EXPECT_STREQ(assigned.ptr(), "");
    EXPECT_TRUE(CStrPP(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(DDLibString, StrCompareTreatsNullAsEmpty)
{
    EXPECT_EQ(CStrPP::strCompare("de", "de"), 0);
    EXPECT_NE(CStrPP::strCompare("de", "fr"), 0);
    EXPECT_EQ(CStrPP::strCompare(nullptr, ""), 0);
    EXPECT_EQ(CStrPP::strCompare("", nullptr), 0);
    EXPECT_EQ(CStrPP::strCompare(nullptr, nullptr), 0);
    // Null sorts before "a" as the empty string does; just the sign of the result is relied on.
    EXPECT_LT(CStrPP::strCompare(nullptr, "a"), 0);
    EXPECT_TRUE(CStrPP("a") != CStrPP("b"));
    EXPECT_TRUE(CStrPP("a") == "a");
}

}  // namespace
