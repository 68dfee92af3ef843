// func1_AI_out_unit as the host sees it: its attributes, the unit codes it
// offers in their order, and their texts byte for byte.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "items/item_fixture.h"
#include "unit_texts.h"

namespace {

using item_tests::text;
using unit_tests::parts;
using unit_tests::Parts;

// One enumerator copied out of the set as plain strings, so it stays usable after the variable it
// came from is gone.
struct Row {
    DDLong code;
    std::string symbol;
    std::string help;
};

// The runs of three blanks inside the sentences are part of the text and are compared like every
// other character; joining or reflowing these literals must keep them.
constexpr const char* kHelp =
    "Engineering unit to be displayed with the Digital Value representation,   Minimum Span, Upper Range Value, "
    "Lower Range Value, Lower Sensor   Limit, and Upper Sensor Limit.  |de|Physikal. Einheit angezeigt mit dem "
    "digitalen Wert für min. Meßspanne,   Meßende, Meßanfang, untere Meßbereichsgrenze und obere "
    "Meßbereichsgrenze.  |fr|Unité physique affichée avec la valeur numérique pour la plage de   mesure min., la "
    "fin de la mesure, le début de la mesure, la limite   de l'étendue de mesure inférieure et la limite de "
    "l'étendue de mesure   supérieure.  |it|Unità visualizzata con il valore digitale per il campo min. di "
    "misurazione,   fine misurazione, inizio misurazione, soglia inferiore campo di misurazione   e soglia "
    "superiore campo di misurazione.  |es|Unidad física que se visualiza con el valor digital del alcance "
    "mínimo,   inicio y final de medida, límite inferior y límite superior del rango   de medida.";

// The helpers turn a calculated variable into rows that tests can index by position or look up by
// code.
class OutputUnit : public item_tests::ItemTest {
protected:
    // The calculation fills the object it is given and returns that same pointer, which is checked
    // here; ownership stays with the unique_ptr handed to the caller. The context number is
    // arbitrary, since the result doesn't depend on it.
    std::unique_ptr<CDDVariable> calculated(int context = 3)
    {
        auto object = objectFor<CDDVariable>(item_id::func1_AI_out_unit);
        EXPECT_EQ(calculation.calculateAttributes11(context, object.get()), object.get());
        return object;
    }

    // Rows keep the order of the enumerator set, so an index into the result is the position at
    // which the host offers that unit.
    static std::vector<Row> rows(const CDDVariable& variable)
    {
        std::vector<Row> all;
        const CDDEnumeratorSet& set = variable.getTypeInfo()->enumerators();
        for (std::size_t i = 0; i < set.getCount(); ++i) {
            const CDDEnumerator& enumerator = set.getAt(i);
            all.push_back({enumerator.getValue(), text(enumerator.getDescription()), text(enumerator.getHelp())});
        }
        return all;
    }

    // Scans from the front because the codes aren't sorted to the end: 1995 comes last, after
    // 1997. The result points into the vector passed in, so that vector must outlive it and stay
    // unchanged. An unknown code gives null.
    static const Row* find(const std::vector<Row>& all, DDLong code)
    {
        auto it = std::find_if(all.begin(), all.end(), [&](const Row& row) { return row.code == code; });
        return it == all.end() ? nullptr : &*it;
    }
};

TEST_F(OutputUnit, FillsTheObjectWithItsFixedAttributesAndLeavesNothingBehind)
{
    // Taken before the object exists. The inner braces destroy the object with its type and
    // enumerators, so the count after them must be back at this value.
    const long before = CDDPersistent::liveObjects();
    {
        auto object = calculated();
        EXPECT_TRUE(object->getAttributesAvailable());
        EXPECT_EQ(text(object->getLabel()), "Unit  |de|Einheit  |fr|Unité  |it|Unità  |es|Unidad");
        EXPECT_EQ(text(object->getHelp()), kHelp);
        // 913 holds only while each accented letter takes one byte; in UTF-8 the umlauts and
        // accents would make the text longer.
        EXPECT_EQ(object->getHelp()->Length(), 913);  // one byte per letter

        const VariableRegistration registered = registeredVariable(item_id::func1_AI_out_unit);
        EXPECT_EQ(object->getClassInfo().getMask(), registered.classBits);
        // Bits 11 and 14 give 2048 + 16384 = 18432. The mask is checked against the registration
        // and against the literal bits, so a matching change in both places is still noticed.
        EXPECT_EQ(object->getClassInfo().getMask(), (1u << 11) | (1u << 14));

        const CDDType& type = *object->getTypeInfo();
        EXPECT_EQ(type.getType(), registered.type);
        EXPECT_EQ(type.getType(), DDTypeEnumerated);
        EXPECT_EQ(type.getSize(), 2);
        EXPECT_EQ(type.getMaxEnumIndex(), 0);  // not the row count
        ASSERT_TRUE(type.getDefaultValue().has_value());
        EXPECT_EQ(type.getDefaultValue()->getKind(), CDDCommonVariant::Int);
        // The default is a unit code, not a position in the list: 1342 is the percent row.
        EXPECT_EQ(type.getDefaultValue()->getInt(), 1342);
        EXPECT_EQ(type.enumerators().getCount(), 542u);
        EXPECT_EQ(type.bitEnumerators().getCount(), 0u);

        EXPECT_EQ(object->getHandling(DDHandlingRead), true);
        EXPECT_EQ(object->getHandling(DDHandlingWrite), true);

        // Nothing else is set.
        EXPECT_FALSE(type.getDisplayFormat().has_value());
        EXPECT_FALSE(type.getEditFormat().has_value());
        EXPECT_FALSE(type.getScalingFactor().has_value());
        EXPECT_FALSE(type.getMaxRangeNo().has_value());
        EXPECT_FALSE(object->getConstantUnit().has_value());
        EXPECT_EQ(object->getPostEditActions(), nullptr);
    }
    // A difference means that an object created during the calculation, such as an enumerator
    // copied into the set, outlived the variable.
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
    EXPECT_EQ(host.totalValueReads, 0);
}

TEST_F(OutputUnit, OffersEveryCodeOfTheTableInItsOrder)
{
    // The table has 1000 to 1520 (521 codes), 1551 to 1566 (16 codes) and five special codes,
    // together 542. Nothing is offered between 1520 and 1551.
    std::vector<DDLong> expected;
    for (DDLong code = 1000; code <= 1520; ++code) expected.push_back(code);
    for (DDLong code = 1551; code <= 1566; ++code) expected.push_back(code);
    // These five are deliberately written out, because their order isn't numerical and the
    // comparison below is sensitive to order.
    for (DDLong code : {1996, 1998, 1999, 1997, 1995}) expected.push_back(code);

    auto object = calculated();
    std::vector<DDLong> codes;
    for (const Row& row : rows(*object)) codes.push_back(row.code);
    EXPECT_EQ(codes, expected);

    // The default is row 343, "%".
    ASSERT_EQ(codes.size(), 542u);
    // Codes run without a gap from 1000 to 1520, so in that stretch the zero-based index is the
    // code minus 1000: 1342 sits at 342.
    EXPECT_EQ(codes[342], 1342);
    EXPECT_EQ(rows(*object)[342].symbol, "%");
}

TEST_F(OutputUnit, UnitTextsReachTheHostByteForByte)
{
    struct Case {
        DDLong code;
        const char* symbol;
        // Null means the help isn't compared; an empty string demands that the help be empty, as
        // for 1139.
        const char* help;
    };
    const Case cases[] = {
        {1000, "K", "Kelvin; SI  |fr|Kelvin ; SI  |it|Kelvin; SI  |es|Kelvin ; SI"},
        {1342, "%", "Percent  |de|Prozent  |fr|Pourcent  |it|Percento  |es|Por ciento"},
        {1130, "Pa", "Pascal; 1 Pa = 1 N/m²"},
        {1137, "bar", "bar; 1 bar = 100 kPa"},
        {1138, "mbar", "Millibar; 1 mbar = 1 hPa"},
        {1139, "torr", ""},
        {1555, "MOHM*cm",
         "Mega Ohm times centimeter  |de|Mega Ohm mal Zentimeter  |fr|Mégaohms par centimètre  "
         "|it|Megaohm per centimetri"},
        {1022, "Nautical mile  |de|Seemeile  |fr|Mile nautique  |it|Miglio nautico  |es|Milla náutica",
         "Nautical mile; 1 nautical mile = 1852 meters  |de|Seemeile; 1 Seemeile = 1852 Meter  "
         "|fr|Mile nautique ; 1 Mile nautique = 1852 mètres  |it|Miglio nautico; 1 Miglio nautico = 1852 metri  "
         "|es|Milla náutica; 1 milla náutica = 1852 metros"},
        {1038, "l  |fr|Litre  |it|Litro  |es|L",
         "Liters; 1 L = 10-³ m³  |de|Liter; 1 l = 10-³ m³  |fr|Litre ; 1 l = 10-³ m³  |it|Litri; 1 l = 10-³ m³  "
         "|es|Litros; 1 L = 10-³ m³"},
        {1084,
         "Rev/s  |de|Umdrehungen pro Sekunde  |fr|Rotations par seconde  |it|Rotazioni al secondo   "
         "|es|Vueltas/segundo",
         "Revolutions per second  |de|Umdrehungen pro Sekunde  |fr|Rotations par seconde  "
         "|it|Rotazioni al secondo  |es|Revoluciones por segundo"},
        {1465, "KImpGal/s  |fr|kImpGal/s  |it|kImpGal/s  |es|KImpGal/s",
         "Kilo imperial gallon per second  |fr|Kilogallons impériaux par seconde  "
         "|it|Chilogalloni imperiali al secondo  |es|Kilogalones imperiales/segundo"},
        {1560, "%Sät  |de|%Sät  |fr|%Saturation  |it|% Saturazione",
         "Percent saturation  |de|Prozent Sättigung  |fr|Pourcentage de saturation  "
         "|it|Saturazione in percentuale"},
        // Shared symbols, told apart by their helps.
        {1274, "pH", "Picohenry  |fr|Picohenry  |it|Picohenry  |es|Picohenry"},
        {1422, "pH", "PH-Value  |de|pH-Wert  |fr|Valeur PH  |it|Valore PH  |es|Valor PH"},
        {1558, "mg/l",
         "Milligram per liter  |de|Milligramm pro Liter  |fr|Milligrammes par litre  |it|Milligrammi per litro"},
        {1565, "mg/l",
         "Milligram per Liter  |de|Milligramm pro Liter  |fr|Milligramme par litre  |it|Milligrammi per litro"},
        // Trailing blanks belong to the symbol.
        {1052, "bbl (liq) ", nullptr},
        {1156, "inHg (0°C) ", nullptr},
        {1499, "µm³/min ", nullptr},
        // The codes without a fixed unit.
        {1995,
         "Out unit text  |de|Benutzerspezifische Einheit  |fr|Unité spécifique à l'utilisateur  "
         "|it|Unità specificata dall'utente  |es|Unidad personalizada",
         ""},
        {1996, "Not used  |de|Nicht verwendet  |fr|Non utilisé  |it|Non utilizzato  |es|No utilizado", ""},
        {1997, " ", ""},
        {1998, "Unknown  |de|Unbekannt  |fr|Inconnu  |it|Sconosciuto  |es|Desconocido", ""},
        {1999, "Special  |de|Sonder  |fr|Spécial  |it|Speciale  |es|Especial", ""},
        {1520, "kl/d", nullptr},
        {1551, "S/cm", nullptr},
    };
    auto object = calculated();
    const std::vector<Row> all = rows(*object);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Row* row = find(all, c.code);
        // Stops the test for a code that isn't offered, since the row is dereferenced next.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->symbol, c.symbol);
        if (c.help != nullptr) {
            EXPECT_EQ(row->help, c.help);
        }
    }

    // Accented letters and signs arrive as single Windows-1252 bytes.
    EXPECT_EQ(find(all, 1001)->symbol, "\xB0" "C");
    // The literal for 1001 above is split because C is a hexadecimal digit and would be taken into
    // the escape. Here m is no such digit, so the escape ends by itself.
    EXPECT_EQ(find(all, 1014)->symbol, "\xB5m");
    EXPECT_EQ(find(all, 1017)->symbol, "\xC5");
    EXPECT_EQ(find(all, 1023)->symbol, "m\xB2");
    EXPECT_EQ(find(all, 1034)->symbol, "m\xB3");
    // The same symbol is compared in the table above with a literal that contains the letter
    // itself. Both can hold only if the accented literals in this test compile to one byte per
    // letter, so the execution character set matters to the build.
    EXPECT_EQ(find(all, 1560)->symbol.substr(0, 4), "%S\xE4t");
}

// The language parts each help holds, by code.
struct Span {
    // Both ends belong to the range; a single code is written with first equal to last.
    DDLong first;
    DDLong last;
};
// Thirteen codes in all. 1561 is one of them, which is why the ranges without Spanish further down
// break off at 1560 and resume at 1562.
constexpr Span kNoHelp[] = {{1046, 1047}, {1050, 1050}, {1139, 1139}, {1184, 1184},
                            {1417, 1418}, {1561, 1561}, {1995, 1999}};
// These helps carry no language tag at all, as in "Pascal; 1 Pa = 1 N/m²" for 1130.
constexpr Span kEnglishOnly[] = {{1077, 1081}, {1120, 1124}, {1130, 1135}, {1137, 1138}, {1168, 1174},
                                 {1186, 1189}, {1191, 1194}, {1215, 1215}, {1218, 1220}, {1243, 1249}};
// Kelvin, 1000, is an example: its help goes from the English text straight to the French tag.
constexpr Span kNoGerman[] = {
    {1000, 1000}, {1008, 1008}, {1010, 1010}, {1013, 1017}, {1049, 1049}, {1052, 1052}, {1110, 1114},
    {1117, 1117}, {1127, 1127}, {1161, 1164}, {1167, 1167}, {1183, 1183}, {1209, 1209}, {1211, 1214},
    {1216, 1217}, {1262, 1267}, {1270, 1270}, {1272, 1274}, {1287, 1287}, {1290, 1290}, {1305, 1305},
    {1309, 1309}, {1314, 1314}, {1316, 1316}, {1402, 1403}, {1408, 1408}, {1410, 1413}, {1416, 1416},
    {1423, 1425}, {1464, 1470}, {1473, 1475}, {1478, 1478}};
constexpr Span kNoSpanish[] = {{1555, 1560}, {1562, 1566}};

// The ranges are tried one by one, so they needn't be sorted. The end points count as inside.
bool within(std::span<const Span> spans, DDLong code)
{
    return std::any_of(spans.begin(), spans.end(), [&](const Span& s) { return s.first <= code && code <= s.last; });
}

// The four tables don't overlap, so the order of the tests doesn't decide anything as long as that
// stays true. A code in none of them has all five languages: 1342 falls through to the last line,
// while 1555 stops at the one without Spanish. The string must match what parts() reports, with
// English first and single blanks between.
std::string expectedLanguages(DDLong code)
{
    if (within(kNoHelp, code)) return "";
    if (within(kEnglishOnly, code)) return "en";
    if (within(kNoGerman, code)) return "en fr it es";
    if (within(kNoSpanish, code)) return "en de fr it";
    return "en de fr it es";
}

TEST_F(OutputUnit, EveryTextFollowsTheMultilingualConvention)
{
    auto object = calculated();
    int notes = 0;
    std::vector<DDLong> multilingualSymbols;
    for (const Row& row : rows(*object)) {
        SCOPED_TRACE(row.code);
        // Code 1997 passes because its symbol is one blank, which isn't empty.
        EXPECT_FALSE(row.symbol.empty());

        const Parts help = parts(row.help);
        // An empty help yields no language at all, not "en", which is why those codes have their
        // own table.
        EXPECT_EQ(help.languages, expectedLanguages(row.code));
        // Two blanks before each tag; three in one place of three helps.
        const int triples = static_cast<int>(std::count(help.blanksBeforeTags.begin(), help.blanksBeforeTags.end(), 3));
        // Each of these three helps must have exactly one run of three blanks, and every other
        // help none.
        const bool oneTriple = row.code == 1031 || row.code == 1356 || row.code == 1360;
        EXPECT_EQ(triples, oneTriple ? 1 : 0);
        // The count above only looks for threes, so this rules out one blank or four. For 1356,
        // with four tags, exactly three counts must then be 2 and one 3.
        for (int blanks : help.blanksBeforeTags) EXPECT_TRUE(blanks == 2 || blanks == 3);
        // The last character of an empty string may not be read, and some helps are empty. Symbols
        // get no such check because some of them end in a blank, 1052 among them.
        if (!row.help.empty()) {
            EXPECT_NE(row.help.back(), ' ');
        }
        // A note is an addition after the name, as in "Millibar; 1 mbar = 1 hPa". Looking at the
        // English part alone counts each row at most once, however many translations repeat the
        // note.
        if (unit_tests::english(row.help).find("; ") != std::string::npos) ++notes;

        const Parts symbol = parts(row.symbol);
        // A symbol without tags, such as "bar", is shared by all languages and isn't collected.
        if (!symbol.blanksBeforeTags.empty()) multilingualSymbols.push_back(row.code);
        // For 1084 the counts before its four tags are 2, 2, 2 and 3.
        for (std::size_t i = 0; i < symbol.blanksBeforeTags.size(); ++i) {
            // 1084: three blanks before its last tag, "|es|".
            const bool triple = row.code == 1084 && i + 1 == symbol.blanksBeforeTags.size();
            EXPECT_EQ(symbol.blanksBeforeTags[i], triple ? 3 : 2);
        }
        // Spanish is tagged "|es|" throughout, so this other spelling must not slip into a symbol.
        EXPECT_EQ(row.symbol.find("|sp|"), std::string::npos);
    }
    EXPECT_EQ(notes, 70);
    // Collected in row order, so 1995 stands at the end. 1997 is absent because its blank symbol
    // has no tags.
    EXPECT_EQ(multilingualSymbols, (std::vector<DDLong>{1022, 1038, 1084, 1465, 1560, 1996, 1998, 1999, 1995}));
}

TEST_F(OutputUnit, BuildsInTheFixedOrderWithoutAskingTheHost)
{
    // Created before the log starts, so the first logged line belongs to the calculation and not
    // to the construction of the variable.
    auto object = objectFor<CDDVariable>(item_id::func1_AI_out_unit);
    std::vector<std::string> lines;
    {
        item_tests::CallLog log(host);
        calculate(item_id::func1_AI_out_unit, object.get());
        lines = log.lines;
    }
    std::vector<std::string> head = {"CDDVariable::putLabel(\"\")",
                                     "CDDVariable::putLabel(\"Unit  |de|Einheit  |fr|Unité  |it|Unità  |es|Unidad\")",
                                     "CDDVariable::putHelp(\"\")",
                                     "CDDVariable::putHelp(\"" + std::string(kHelp) + "\")"};
    // Ten class bits are cleared in this order, 11 and 14 among them, and only then are those two
    // set. On an object that is filled again, no earlier class bit from this group survives.
    for (int bit : {2, 15, 14, 9, 10, 11, 16, 13, 18, 12})
        head.push_back("CDDVariableClass::putClassInfo(" + std::to_string(bit) + ", false)");
    head.insert(head.end(), {"CDDVariableClass::putClassInfo(11, true)", "CDDVariableClass::putClassInfo(14, true)",
                             "CDDType::CDDType(4)", "CDDVariable::setTypeInfo(4)", "CDDType::putSize(2)",
                             "CDDType::putMaxEnumIndex(0)", "CDDType::putDefaultValue(1342)"});
    // The handling rights are cleared only after the enumerators.
    const std::vector<std::string> tail = {"CDDVariable::putHandling(0, false)", "CDDVariable::putHandling(1, false)",
                                           "CDDVariable::putHandling(1, true)", "CDDVariable::putHandling(0, true)",
                                           "CDDObject::putAttributesAvailable(true)"};
    // Five calls for each of the 542 rows make 2710 lines.
    const std::size_t enumeratorLines = 542 * 5;
    // With 21 lines before and 5 after the rows, the total is 2736. The checks below index by
    // these sizes, so the test can't go on with another count, and a single read from the host
    // would already change it.
    ASSERT_EQ(lines.size(), head.size() + enumeratorLines + tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail);

    // Each row: a new enumerator, its value, description and help (the
    // empty one too), then the copy into the set.
    const char* const steps[] = {"CDDEnumerator::CDDEnumerator(", "CDDEnumerator::putValue(",
                                 "CDDEnumerator::putDescription(", "CDDEnumerator::putHelp(",
                                 "CDDEnumeratorSet::Add("};
    for (std::size_t i = 0; i < enumeratorLines; ++i) {
        const std::string& line = lines[head.size() + i];
        // Searching backwards from position 0 finds the text only at the very start of the line,
        // so this is a prefix test and the arguments after the bracket are left open.
        ASSERT_EQ(line.rfind(steps[i % 5], 0), 0u) << "line " << head.size() + i << ": " << line;
    }
    // Counted from the end, the last row takes offsets 5 to 1: constructor, value, description,
    // help, add. The row before it takes 10 to 6, so its description is at offset 8.
    EXPECT_EQ(lines[head.size() + enumeratorLines - 4], "CDDEnumerator::putValue(1995)");
    EXPECT_EQ(lines[head.size() + enumeratorLines - 2], "CDDEnumerator::putHelp(\"\")");
    EXPECT_EQ(lines[head.size() + enumeratorLines - 8], "CDDEnumerator::putDescription(\" \")");  // 1997
}

TEST_F(OutputUnit, EveryRequestGivesTheSameAttributes)
{
    // Contexts 0, -77 and 12345 are used with three different calculate functions, and none of
    // this may change the outcome.
    auto first = calculated(0);
    auto second = objectFor<CDDVariable>(item_id::func1_AI_out_unit);
    EXPECT_EQ(calculation.calculateAttributes18(-77, second.get()), second.get());
    // A request on an object that already holds the list rebuilds it.
    EXPECT_EQ(calculation.calculateAttributes04(12345, second.get()), second.get());

    EXPECT_EQ(text(second->getLabel()), text(first->getLabel()));
    EXPECT_EQ(text(second->getHelp()), text(first->getHelp()));
    EXPECT_EQ(second->getClassInfo().getMask(), first->getClassInfo().getMask());
    EXPECT_EQ(second->getTypeInfo()->getDefaultValue()->getInt(), 1342);
    const std::vector<Row> a = rows(*first);
    const std::vector<Row> b = rows(*second);
    // This object has been filled twice, so 542 rows and not 1084 show that the second request
    // replaced the set instead of adding to it.
    ASSERT_EQ(b.size(), 542u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].code, a[i].code);
        EXPECT_EQ(b[i].symbol, a[i].symbol);
        EXPECT_EQ(b[i].help, a[i].help);
    }
    // The total covers all three requests, so repeating one doesn't read any value from the host
    // either.
    EXPECT_EQ(host.totalValueReads, 0);
}

}  // namespace
