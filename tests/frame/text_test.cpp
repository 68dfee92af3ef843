#include <gtest/gtest.h>

#include <limits>

#include "frame/text.h"
#include "frame_test_support.h"

using dtmframe::cp1252ToUtf8;
using dtmframe::formatValue;
using frame_test::utf8;

TEST(Cp1252ToUtf8, MapsEachRangeOfTheCodePage)
{
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\x80", utf8(u8"\u20AC")},                    // euro sign, first of the table
        {"\x9F", utf8(u8"\u0178")},                    // Y with diaeresis, last of the table
        {"\x85\x96\x99", utf8(u8"\u2026\u2013\u2122")},  // ellipsis, en dash, trade mark
        {"\xA0\xE4\xFF", utf8(u8"\u00A0\u00E4\u00FF")},  // Latin-1 half
        {"\x81\x8D\x8F\x90\x9D", utf8(u8"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")},  // undefined bytes
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cp1252ToUtf8(c.bytes), c.expected) << c.expected;
}

TEST(Cp1252ToUtf8, ConvertsTheModulesOwnBytes)
{
    // This file's literals are Windows-1252, as the module's are.
    EXPECT_EQ(cp1252ToUtf8("Rücksetzen Größe"), utf8(u8"Rücksetzen Größe"));
}

TEST(FormatValue, ShowsEveryKindForPeople)
{
    const DDLong ids[] = {6, 7};
    EXPECT_EQ(formatValue(CDDCommonVariant()), "<empty>");
    EXPECT_EQ(formatValue(CDDCommonVariant(-3)), "-3");
    EXPECT_EQ(formatValue(CDDCommonVariant::fromLong(70000)), "70000");
    EXPECT_EQ(formatValue(CDDCommonVariant(0.1f)), "0.1");
    EXPECT_EQ(formatValue(CDDCommonVariant(2.5)), "2.5");
    EXPECT_EQ(formatValue(CDDCommonVariant(-std::numeric_limits<float>::infinity())), "-inf");
    EXPECT_EQ(formatValue(CDDCommonVariant(-std::numeric_limits<double>::quiet_NaN())), "nan");
    EXPECT_EQ(formatValue(CDDCommonVariant(true)), "true");
    EXPECT_EQ(formatValue(CDDCommonVariant("Größe")), utf8(u8"\"Größe\""));
    EXPECT_EQ(formatValue(CDDCommonVariant(ids)), "&6");

    // A variable's type decides whether its 32 bits are shown unsigned.
    const CDDCommonVariant topBits = CDDCommonVariant::fromLong(-2147483647);
    for (enumDDVariableType type : {DDTypeUnsigned, DDTypeEnumerated, DDTypeBitEnumerated, DDTypeIndex})
        EXPECT_EQ(formatValue(topBits, type), "2147483649") << type;
    EXPECT_EQ(formatValue(CDDCommonVariant(-1), DDTypeUnsigned), "4294967295");
    EXPECT_EQ(formatValue(topBits, DDTypeInteger), "-2147483647");
    EXPECT_EQ(formatValue(topBits, std::nullopt), "-2147483647");
    EXPECT_EQ(formatValue(CDDCommonVariant(-1.5), DDTypeUnsigned), "-1.5");
}

TEST(Utf8ToCp1252, RefusesWhatIsNoUtf8AndConvertsWholeTexts)
{
    struct Case {
        std::string text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {utf8(u8"Größe € – ok"), std::string("Größe € – ok")},  // this file's literals are Windows-1252
        {"", std::string()},
        {"\xC3", std::nullopt},                  // cut short
        {"\xC3\x28", std::nullopt},              // no continuation byte
        {"\xC0\xAF", std::nullopt},              // overlong
        {"\xED\xA0\x80", std::nullopt},          // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},      // past U+10FFFF
        {utf8(u8"a\uFFFDb"), std::nullopt},      // the replacement character
        {utf8(u8"\u0081"), std::nullopt},        // a C1 control
    };
    for (const Case& c : cases) EXPECT_EQ(dtmframe::utf8ToCp1252(c.text), c.expected) << frame_test::utf8(u8"") + c.text;
}

TEST(EscapedText, ShowsEveryByteThatIsNoUtf8AsHex)
{
    EXPECT_EQ(dtmframe::escapedText(utf8(u8"Größe")), utf8(u8"Größe"));
    EXPECT_EQ(dtmframe::escapedText("a\xFF" "b"), "a\\xffb");
    EXPECT_EQ(dtmframe::escapedText("\xC3"), "\\xc3");
    EXPECT_EQ(dtmframe::escapedText("\xC3\x28" "x"), "\\xc3(x");
    // Control characters would act on a terminal: their bytes too, C1 ones
    // in their two bytes.
    EXPECT_EQ(dtmframe::escapedText("a\x1B[2Jb\tc\n\x7F"), "a\\x1b[2Jb\\x09c\\x0a\\x7f");
    EXPECT_EQ(dtmframe::escapedText(utf8(u8"\u009B\u00A0")), "\\xc2\\x9b" + utf8(u8"\u00A0"));
}
