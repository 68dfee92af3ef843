// The unit-code table as the other unit lists of the module use it: a code's
// texts by lookup, the maker's own codes beside the table, and the texts the
// transducer block's lists rely on.
#include <gtest/gtest.h>

#include <string>

#include "items/units/unit_codes.h"
#include "support/unit_code_lookup.h"
#include "unit_texts.h"

namespace {

using units::findUnitCode;
using units::unitCode;

// A list as a block's unit variable writes it: codes only, texts from the table.
constexpr items::Enumerator kPressureHead[] = {unitCode(1138), unitCode(1137), unitCode(1521), unitCode(1523)};
// Both asserts make the compiler run the lookup, so a code without usable texts breaks the build
// rather than a test run. The two values checked come from different sources: 1138 from the table,
// 1521 from the maker's codes, which the table must not hold.
static_assert(kPressureHead[0].value == 1138 && kPressureHead[2].value == 1521);
// Compares pointers, not characters: the entry has to carry the table row's own text, not an equal
// copy. Index 137 belongs to code 1137, so inserting or removing a row ahead of it breaks this
// line.
static_assert(kPressureHead[1].description == units::g_unitCodeTable[137].description);

TEST(UnitCodes, LookupGivesTheRowsOwnTexts)
{
    // Walks the whole table and compares addresses, so the lookup must return a pointer into the
    // table itself. Two rows with the same code fail here too, because one code can yield only one
    // address.
    for (const items::Enumerator& row : units::g_unitCodeTable) {
        ASSERT_EQ(findUnitCode(row.value), &row) << row.value;
    }
    EXPECT_STREQ(kPressureHead[0].description, "mbar");
    EXPECT_STREQ(kPressureHead[0].help, "Millibar; 1 mbar = 1 hPa");
    // 1523 is one of the maker's codes, so this text comes from beside the table, unlike the two
    // checks above.
    EXPECT_STREQ(kPressureHead[3].description, "kgf/cm²");
}

TEST(UnitCodes, MakerCodesStandBesideTheTable)
{
    // The position in this array is the code minus 1521: 1521 gives index 0, "mH2O", and 1526
    // gives index 5, "m³ * 10". The loop bounds and the nine entries must change together, or the
    // index runs past the end.
    const char* const symbols[] = {"mH2O",    "lb/ft²",   "kgf/cm²",  "Nm³/h",    "dm",
                                   "m³ * 10", "m³ * 100", "ft³ * 10", "ft³ * 100"};
    for (DDLong code = 1521; code <= 1529; ++code) {
        SCOPED_TRACE(code);
        const items::Enumerator* row = findUnitCode(code);
        // Has to be an ASSERT, since the next lines dereference the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->description, symbols[code - 1521]);
        // The help must be an empty string, not null; EXPECT_STREQ treats the two as different.
        EXPECT_STREQ(row->help, "");
        for (const items::Enumerator& tableRow : units::g_unitCodeTable) EXPECT_NE(tableRow.value, code);
    }
    // Codes that must yield null: 999 and 2000 sit just outside 1000 and 1999, which both have
    // rows, and 1530 just follows the last maker's code. 1994 lies between codes that have rows,
    // so a range check alone is not enough for the lookup. -1342 is the negative of the percent
    // code and must not match it.
    for (DDLong code : {0, 999, 1530, 1550, 1567, 1994, 2000, -1342}) EXPECT_EQ(findUnitCode(code), nullptr) << code;
}

// Every code the transducer block's unit lists take from the table, with the
// symbol and the name those lists show and the languages of the name.
TEST(UnitCodes, TextsOfTheTransducerListsMatchTheirNames)
{
    struct Case {
        DDLong code;
        const char* symbol;  // English part
        const char* name;    // English part of the help
        // Written exactly as parts() builds it: "en", then the tags in text order, separated by
        // one blank. An empty help gives "", not "en", as for 1139 and 1999.
        const char* languages;
    };
    const Case cases[] = {
        {1138, "mbar", "Millibar; 1 mbar = 1 hPa", "en"},
        {1137, "bar", "bar; 1 bar = 100 kPa", "en"},
        {1130, "Pa", "Pascal; 1 Pa = 1 N/m²", "en"},
        {1136, "hPa", "Hectopascal", "en de fr it es"},
        {1133, "kPa", "Kilopascal", "en"},
        {1132, "MPa", "Megapascal", "en"},
        {1149, "mmH2O", "Millimeters of water", "en de fr it es"},
        {1146, "inH2O", "Inches of water", "en de fr it es"},
        {1152, "ftH2O", "Feet of water", "en de fr it es"},
        {1141, "psi", "Pounds per square inch; unreferenced or differential pressure", "en de fr it es"},
        {1144, "g/cm²", "Gram per square centimeter", "en de fr it es"},
        {1145, "kg/cm²", "Kilogram per square centimeter", "en de fr it es"},
        {1140, "atm", "Atmospheres", "en de fr it es"},
        {1139, "torr", "", ""},
        {1157, "mmHg", "Millimeters of mercury", "en de fr it es"},
        {1155, "inHg", "Inches of mercury", "en de fr it es"},
        {1342, "%", "Percent", "en de fr it es"},
        {1357, "CFM", "Cubic feet per minute", "en de fr it es"},
        {1349, "m³/h", "Cubic meter per hour", "en de fr it es"},
        {1351, "l/s", "Liter per second", "en de fr it es"},
        {1356, "CFS", "Cubic feet per second", "en de fr it es"},
        {1347, "m³/s", "Cubic meter per second", "en de fr it es"},
        {1360, "SCFM", "Standard cubic feet per minute", "en de fr it es"},
        {1348, "m³/min", "Cubic meter per minute", "en de fr it es"},
        {1364, "gal/h", "US gallon per hour", "en de fr it es"},
        {1365, "gal/d", "US gallon per day", "en de fr it es"},
        {1319, "g/min", "Gram per minute", "en de fr it es"},
        {1322, "kg/s", "Kilogram per second", "en de fr it es"},
        {1323, "kg/min", "Kilogram per minute", "en de fr it es"},
        {1324, "kg/h", "Kilogram per hour", "en de fr it es"},
        {1327, "t/min", "Metric ton per minute; 1 t = 1000 kg", "en de fr it es"},
        {1328, "t/h", "Metric ton per hour; 1 t = 1000 kg", "en de fr it es"},
        {1329, "t/d", "Metric ton per day", "en de fr it es"},
        {1330, "lb/s", "Pound per second", "en de fr it es"},
        {1331, "lb/min", "Pound per minute", "en de fr it es"},
        {1332, "lb/h", "Pound per hour", "en de fr it es"},
        {1999, "Special", "", ""},
        {1012, "cm", "Centimeter", "en de fr it es"},
        {1010, "m", "Meter; SI", "en fr it es"},
        {1019, "inch", "inch", "en de fr it es"},
        {1018, "ft", "feet", "en de fr it es"},
        {1038, "l", "Liters; 1 L = 10-³ m³", "en de fr it es"},
        {1041, "hl", "Hectoliter", "en de fr it es"},
        {1036, "cm³", "Cubic centimeter", "en de fr it es"},
        {1035, "dm³", "Cubic decimeter", "en de fr it es"},
        {1034, "m³", "Cubic meter", "en de fr it es"},
        {1043, "ft³", "Cubic feet", "en de fr it es"},
        {1048, "gallon", "US gallon", "en de fr it es"},
        {1049, "ImpGal", "Imperial gallon", "en fr it es"},
        {1095, "STon", "Short ton; 1 short ton = 2000 pounds", "en de fr it es"},
        {1088, "kg", "Kilogram; SI", "en de fr it es"},
        {1092, "t", "Metric ton; 1 t = 10³kg", "en de fr it es"},
        {1094, "lb", "Pound (mass)", "en de fr it es"},
        {1000, "K", "Kelvin; SI", "en fr it es"},
        {1001, "°C", "degree Celsius; delta-T 1°C = delta-T 1K", "en de fr it es"},
        {1002, "°F", "degree Fahrenheit", "en de fr it es"},    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const items::Enumerator* row = findUnitCode(c.code);
        // A missing code ends the whole test here, leaving later cases unchecked, while a wrong
        // text below lets the loop go on.
        ASSERT_NE(row, nullptr);
        // english() cuts at the first two blanks followed by a bar, then drops trailing blanks; a
        // text without a tag is compared whole.
        EXPECT_EQ(unit_tests::english(row->description), c.symbol);
        EXPECT_EQ(unit_tests::english(row->help), c.name);
        // For a help such as "Feet  |de|Fuß", parts() finds the bar at index 6 and another three
        // places on, and so yields "en de". The order of the tags counts, and adding a language to
        // a help means changing its case here.
        EXPECT_EQ(unit_tests::parts(row->help).languages, c.languages);
    }
}

}  // namespace
