// The attributes that follow the host's current values: the decimal-point
// display format, the hysteresis default and the limits' ranges, the output
// value's write right, and the output status lists, rights and actions.
#include <algorithm>
#include <iterator>

#include "fb_fixture.h"

namespace fb_tests {
namespace {

// Checks what a variable looks like right after it is built, since its formats, ranges, rights,
// lists and actions depend on the values the host holds at that moment. The tests put values into
// the host with setValue, request the variable again, and compare its type info and handling with
// a table of expected results. How the result came about is checked too: valueReads counts the
// host reads per item, and callsOf returns the logged calls where their order matters. Host values
// must therefore be set before the request, and a changed value shows only in a variable requested
// afterwards.
constexpr DDLong kDisplayed[] = {item_id::func1_AI_alarm_hys, item_id::func1_AI_hi_hi_lim, item_id::func1_AI_hi_lim,
                                 item_id::func1_AI_lo_lim,    item_id::func1_AI_lo_lo_lim, item_id::func1_AI_out_value};

using Lines = std::vector<std::string>;

class ConditionalTest : public FunctionBlockTest {
protected:
    // The calls of one request, host reads included.
    std::vector<std::string> callsOf(DDLong id, std::unique_ptr<CDDVariable>& result)
    {
        // The log has to exist before the request, or the calls made while the variable is built
        // would not be recorded. The variable leaves through result, so the caller can go on
        // examining it next to the returned lines.
        CallLog log(host);
        result = variable(id);
        return log.lines;
    }

    // Reduces the log to the names of the items read from the host, in call order and with repeats
    // kept, so one comparison covers order and number of reads.
    static std::vector<std::string> reads(const std::vector<std::string>& calls)
    {
        std::vector<std::string> found;
        // rfind with position 0 matches only at the start of the line. The prefix is 22 characters
        // long and the closing parenthesis is one more, hence size minus 23: a line holding
        // func1_AI_lo_lim has 38 characters, which leaves the 15 of the name.
        for (const std::string& line : calls)
            if (line.rfind("host.getVariableValue(", 0) == 0) found.push_back(line.substr(22, line.size() - 23));
        return found;
    }

    // Keeps the whole lines that start with the prefix, in call order. Filtering drops the calls
    // in between, so neighbours in the result need not be neighbours in the log.
    static std::vector<std::string> matching(const std::vector<std::string>& calls, const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& line : calls)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
};

// ---------------------------------------------------------------- display format

TEST_F(ConditionalTest, DisplayFormatFollowsDecimalPointAndOwnMagnitude)
{
    // The switch to the g format includes the bounds themselves: 1e9 and -1e9 already use it,
    // 999999999 on either side does not. ownReads shows the order of the two tests: a value at or
    // above 1e9 settles the choice with one read, while anything else needs a second read for the
    // lower bound.
    const struct {
        CDDCommonVariant own;
        CDDCommonVariant decimalPoint;
        const char* format;
        int ownReads;
    } cases[] = {
        {CDDCommonVariant(999999999.0), CDDCommonVariant(2), ".2f", 2},
        {CDDCommonVariant(1e9), CDDCommonVariant(2), ".3g", 1},
        {CDDCommonVariant(-999999999.0), CDDCommonVariant(2), ".2f", 2},
        {CDDCommonVariant(-1e9), CDDCommonVariant(2), ".3g", 2},
        {CDDCommonVariant(12.5), CDDCommonVariant(0), ".0f", 2},
        {CDDCommonVariant(12.5), CDDCommonVariant(7), ".7f", 2},
        {CDDCommonVariant(5e12), CDDCommonVariant(7), ".8g", 1},
        {CDDCommonVariant(12.5), CDDCommonVariant(8), "7.4f", 2},
        {CDDCommonVariant(5e12), CDDCommonVariant(8), "8.4g", 1},
        {CDDCommonVariant(-5e12), CDDCommonVariant(-1), "8.4g", 2},
        {CDDCommonVariant(12.5), CDDCommonVariant(3.0), ".3f", 2},  // a float setting compares by value
        {CDDCommonVariant(), CDDCommonVariant(), "7.4f", 2},        // the host knows neither value
    };
    // Runs all 12 cases for each of the six items, 72 requests in total, because they must share
    // the same format rule.
    for (DDLong id : kDisplayed) {
        for (const auto& c : cases) {
            SCOPED_TRACE(nameOf(id) + " own " + c.own.getString().bytes() + ", decimal point " +
                         c.decimalPoint.getString().bytes());
            // Drops what the previous round left behind, including the scale and mode values other
            // items could pick up.
            host.values.clear();
            // Every other variable of the six holds a huge value: only the own one may count.
            for (DDLong other : kDisplayed) setValue(other, CDDCommonVariant(-7e20));
            // Must come after the loop above, which also gave this item -7e20. With an own value
            // of 12.5 and decimal point 0, reading a neighbour by mistake would select the g
            // format instead of the expected .0f.
            setValue(id, c.own);
            setValue(item_id::func1_AI_out_decimal_point, c.decimalPoint);
            // Reset last, so that the counts below belong to the single request that follows.
            host.valueReads.clear();

            auto var = variable(id);
            EXPECT_EQ(text(var->getTypeInfo()->getDisplayFormat()), c.format);
            EXPECT_EQ(text(var->getTypeInfo()->getEditFormat()), "%G");
            EXPECT_EQ(host.valueReads[id], c.ownReads);
            EXPECT_EQ(host.valueReads[item_id::func1_AI_out_decimal_point], 1);
        }
    }
}

// Every row of the decimal-point table, both columns, and the fallback.
TEST_F(ConditionalTest, EveryDecimalPointHasItsOwnFormats)
{
    // For 0 to 7 the ordinary format has that many decimals and the other column one digit more,
    // so 3 gives .3f and .4g. Row 8 is the fallback pair.
    const struct {
        int decimalPoint;
        const char* ordinary;
        const char* beyond;
    } rows[] = {
        {0, ".0f", ".1g"}, {1, ".1f", ".2g"}, {2, ".2f", ".3g"}, {3, ".3f", ".4g"}, {4, ".4f", ".5g"},
        {5, ".5f", ".6g"}, {6, ".6f", ".7g"}, {7, ".7f", ".8g"}, {8, "7.4f", "8.4g"},
    };
    for (const auto& row : rows) {
        setValue(item_id::func1_AI_out_decimal_point, CDDCommonVariant(row.decimalPoint));
        // 12.5 lies between the two bounds and selects the ordinary column; 5e12 further down
        // exceeds 1e9 and selects the other. Each value needs its own request, because the format
        // is chosen while the variable is built.
        setValue(item_id::func1_AI_hi_lim, CDDCommonVariant(12.5));
        EXPECT_EQ(text(variable(item_id::func1_AI_hi_lim)->getTypeInfo()->getDisplayFormat()), row.ordinary)
            << row.decimalPoint;
        setValue(item_id::func1_AI_hi_lim, CDDCommonVariant(5e12));
        EXPECT_EQ(text(variable(item_id::func1_AI_hi_lim)->getTypeInfo()->getDisplayFormat()), row.beyond)
            << row.decimalPoint;
    }
}

TEST_F(ConditionalTest, LimitsChooseTheirFormatAfterTheDefaultThenPutTheirRangeInTheirOwnOrder)
{
    // Four different values, so that each number in an expected range step identifies the limit it
    // came from: 8 can only be hi_lim, 2 only lo_lim.
    setValue(item_id::func1_AI_hi_hi_lim, CDDCommonVariant(9.0));
    setValue(item_id::func1_AI_hi_lim, CDDCommonVariant(8.0));
    setValue(item_id::func1_AI_lo_lim, CDDCommonVariant(2.0));
    setValue(item_id::func1_AI_lo_lo_lim, CDDCommonVariant(1.0));
    setValue(item_id::func1_AI_out_decimal_point, CDDCommonVariant(1));
    // The order of the minimum and maximum steps differs between the limits and is part of the
    // expectation. The outermost limits have a neighbour on one side only, so their open side
    // takes the constant 3.4E+38 or -3.4E+38 and causes no read.
    const struct {
        DDLong id;
        const char* defaultStep;
        Lines range;       // the type steps after the display format
        Lines neighbours;  // the reads after the decimal point
    } rows[] = {
        {item_id::func1_AI_hi_hi_lim,
         "CDDType::putDefaultValue(3.4E+38)",
         {"CDDType::putMinValues(0, 8)", "CDDType::putMaxValues(0, 3.4E+38)"},
         {"func1_AI_hi_lim"}},
        {item_id::func1_AI_hi_lim,
         "CDDType::putDefaultValue(3.4E+38)",
         {"CDDType::putMaxValues(0, 9)", "CDDType::putMinValues(0, 2)"},
         {"func1_AI_hi_hi_lim", "func1_AI_lo_lim"}},
        {item_id::func1_AI_lo_lim,
         "CDDType::putDefaultValue(-3.4E+38)",
         {"CDDType::putMaxValues(0, 8)", "CDDType::putMinValues(0, 1)"},
         {"func1_AI_hi_lim", "func1_AI_lo_lo_lim"}},
        {item_id::func1_AI_lo_lo_lim,
         "CDDType::putDefaultValue(-3.4E+38)",
         {"CDDType::putMinValues(0, -3.4E+38)", "CDDType::putMaxValues(0, 2)"},
         {"func1_AI_lo_lim"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        std::unique_ptr<CDDVariable> lim;
        const Lines calls = callsOf(row.id, lim);
        // Only the put steps of the type remain, so the default and the format can be compared as
        // direct neighbours even though host reads lie between them in the full log.
        const Lines typeSteps = matching(calls, "CDDType::put");
        // All four limits are far below 1e9 and the decimal point is 1, so the same .1f step
        // serves as the anchor in every row.
        const auto format = std::find(typeSteps.begin(), typeSteps.end(), "CDDType::putDisplayFormat(\".1f\")");
        // Has to be fatal: the next lines step back and forward from this iterator, which must not
        // be the end.
        ASSERT_NE(format, typeSteps.end());
        EXPECT_EQ(*(format - 1), row.defaultStep);
        // Compares everything up to the end of the list, so a further type step after the range
        // would fail as well.
        EXPECT_EQ(Lines(format + 1, typeSteps.end()), row.range);
        // The own value twice (neither bound holds), the decimal point once,
        // then each neighbour right before its bound.
        Lines expectedReads{nameOf(row.id), nameOf(row.id), "func1_AI_out_decimal_point"};
        // For hi_lim the full list becomes hi_lim, hi_lim, the decimal point, hi_hi_lim, lo_lim.
        // An additional read anywhere breaks the comparison.
        expectedReads.insert(expectedReads.end(), row.neighbours.begin(), row.neighbours.end());
        EXPECT_EQ(reads(calls), expectedReads);
    }
}

// ---------------------------------------------------------------- hysteresis default

TEST_F(ConditionalTest, HysteresisDefaultsToOneHundredthOfTheOutputScale)
{
    // The expected default is (upper - lower) / 100: for -50 to 50 that is 100 / 100 = 1, for 200
    // to 100 it is -100 / 100 = -1, with the sign kept.
    const struct {
        double lower;
        double upper;
        double expected;
    } cases[] = {
        {0.0, 100.0, 1.0},
        {0.0, 1.0, 0.01},
        {-50.0, 50.0, 1.0},
        {200.0, 100.0, -1.0},  // an inverted scale is passed on as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + " to " + std::to_string(c.upper));
        setValue(item_id::func1_AI_out_lower_range_value, CDDCommonVariant(c.lower));
        setValue(item_id::func1_AI_out_upper_range_value, CDDCommonVariant(c.upper));
        std::unique_ptr<CDDVariable> hys;
        const std::vector<std::string> calls = callsOf(item_id::func1_AI_alarm_hys, hys);
        const CDDType& type = *hys->getTypeInfo();
        // Stops the test before the optional is dereferenced without a value.
        ASSERT_TRUE(type.getDefaultValue().has_value());
        // A tolerance is needed because results such as 0.01 have no exact binary form.
        EXPECT_NEAR(type.getDefaultValue()->getDouble(), c.expected, 1e-12);
        // -1 together with the two empty maps means that no range was set; the limits, which have
        // one range, report 0.
        EXPECT_EQ(type.getMaxRangeNo(), -1);
        EXPECT_TRUE(type.getMinValues().empty());
        EXPECT_TRUE(type.getMaxValues().empty());
        // Lower before upper, both ahead of the display format's reads.
        EXPECT_EQ(reads(calls), (std::vector<std::string>{"func1_AI_out_lower_range_value",
                                                          "func1_AI_out_upper_range_value", "func1_AI_alarm_hys",
                                                          "func1_AI_alarm_hys", "func1_AI_out_decimal_point"}));
        EXPECT_EQ(namesOf(hys->getPostEditActions()), std::vector<std::string>{"method_check_func1_AI_alarm_hys"});
        EXPECT_TRUE(writable(*hys));
    }
}

// ---------------------------------------------------------------- limits

TEST_F(ConditionalTest, LimitsRangeBetweenTheirNeighbours)
{
    setValue(item_id::func1_AI_hi_hi_lim, CDDCommonVariant(90.0));
    setValue(item_id::func1_AI_hi_lim, CDDCommonVariant(80.0));
    setValue(item_id::func1_AI_lo_lim, CDDCommonVariant(20.0));
    setValue(item_id::func1_AI_lo_lo_lim, CDDCommonVariant(10.0));
    // The default does not follow the range: hi_lim may go up to 90 here, yet its default stays
    // 3.4e38.
    const struct {
        DDLong id;
        double minimum;
        double maximum;
        double defaultValue;
    } rows[] = {
        {item_id::func1_AI_hi_hi_lim, 80.0, 3.4e38, 3.4e38},
        {item_id::func1_AI_hi_lim, 20.0, 90.0, 3.4e38},
        {item_id::func1_AI_lo_lim, 10.0, 80.0, -3.4e38},
        {item_id::func1_AI_lo_lo_lim, -3.4e38, 20.0, -3.4e38},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(nameOf(row.id));
        auto lim = variable(row.id);
        const CDDType& type = *lim->getTypeInfo();
        EXPECT_EQ(type.getMaxRangeNo(), 0);
        // Both counts are checked fatally first, since at(0) throws when the key is missing.
        ASSERT_EQ(type.getMinValues().count(0), 1u);
        ASSERT_EQ(type.getMaxValues().count(0), 1u);
        EXPECT_EQ(type.getMinValues().at(0).getDouble(), row.minimum);
        EXPECT_EQ(type.getMaxValues().at(0).getDouble(), row.maximum);
        ASSERT_TRUE(type.getDefaultValue().has_value());
        EXPECT_EQ(type.getDefaultValue()->getKind(), CDDCommonVariant::Double);
        EXPECT_EQ(type.getDefaultValue()->getDouble(), row.defaultValue);  // the double 3.4e38, not FLT_MAX
        EXPECT_EQ(namesOf(lim->getPostEditActions()), std::vector<std::string>{"method_check_func1_AI_alarm_hys"});
        EXPECT_TRUE(writable(*lim));
        // Compares the whole mask, so the parameter class must be the only bit set.
        EXPECT_EQ(lim->getClassInfo().getMask(), 1u << DDVariableClassParameter);
    }
}

// ---------------------------------------------------------------- output value

TEST_F(ConditionalTest, OutputValueIsWritableInManualModeOnly)
{
    // Only 16 gives the write right, and 16.0 counts as equal to it. A mode the host does not know
    // leaves the value read-only.
    const struct {
        CDDCommonVariant mode;
        bool writable;
    } cases[] = {
        {CDDCommonVariant(16), true},  {CDDCommonVariant(16.0), true}, {CDDCommonVariant(8), false},
        {CDDCommonVariant(128), false}, {CDDCommonVariant(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("target mode " + c.mode.getString().bytes());
        setValue(item_id::func1_AI_target_mode, c.mode);
        std::unique_ptr<CDDVariable> out;
        const std::vector<std::string> calls = callsOf(item_id::func1_AI_out_value, out);
        EXPECT_TRUE(readable(*out));
        EXPECT_EQ(writable(*out), c.writable);
        // The mode is read once, after the handling reset; write comes before read.
        const auto reset = std::find(calls.begin(), calls.end(), "CDDVariable::putHandling(1, false)");
        const auto read = std::find(calls.begin(), calls.end(), "host.getVariableValue(func1_AI_target_mode)");
        // Were the reset missing, its iterator would be the end and this check would fail. A
        // missing read would pass here, but the count of exactly one below catches it.
        EXPECT_LT(reset, read);
        EXPECT_EQ(matching(calls, "CDDVariable::putHandling").back(), "CDDVariable::putHandling(1, true)");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "host.getVariableValue(func1_AI_target_mode)"), 1);
        EXPECT_EQ(out->getPostEditActions(), nullptr);
        EXPECT_EQ(out->getTypeInfo()->getMaxRangeNo(), -1);
        // An optional without a value is unequal to any value, so this also proves that a default
        // was set.
        EXPECT_EQ(out->getTypeInfo()->getDefaultValue(), CDDCommonVariant(0.0));
    }
}

// ---------------------------------------------------------------- output status

TEST_F(ConditionalTest, QualityListRightsAndActionFollowTheTargetMode)
{
    // The order counts as well as the content: the codes from 32 upwards come first, then 16 to
    // 25, then 0 to 7.
    const Values full{32, 33, 34, 35, 36, 37, 38, 40, 41, 48, 49, 50, 51, 53, 54, 56, 57, 16,
                      17, 18, 19, 20, 21, 22, 23, 24, 25, 0,  1,  2,  3,  4,  5,  6,  7};
    Values manual;
    // Manual mode drops codes 2 and 5 and keeps the order of the rest, so 33 of the 35 entries
    // remain.
    std::copy_if(full.begin(), full.end(), std::back_inserter(manual), [](DDLong v) { return v != 2 && v != 5; });

    const struct {
        CDDCommonVariant mode;
        bool manual;
    } cases[] = {{CDDCommonVariant(16), true}, {CDDCommonVariant(8), false}, {CDDCommonVariant(128), false},
                 {CDDCommonVariant(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("target mode " + c.mode.getString().bytes());
        setValue(item_id::func1_AI_target_mode, c.mode);
        std::unique_ptr<CDDVariable> quality;
        const std::vector<std::string> calls = callsOf(item_id::func1_AI_out_status_quality, quality);
        const CDDType& type = *quality->getTypeInfo();
        EXPECT_EQ(valuesOf(*quality->getTypeInfo()->getEnumeratorSet()), c.manual ? manual : full);
        // Not a count of entries: it is 0 although the list holds 33 or 35 of them.
        EXPECT_EQ(type.getMaxEnumIndex(), 0);
        EXPECT_EQ(type.getDefaultValue(), CDDCommonVariant(0));
        EXPECT_EQ(writable(*quality), c.manual);
        EXPECT_TRUE(readable(*quality));
        EXPECT_EQ(namesOf(quality->getPostEditActions()),
                  c.manual ? std::vector<std::string>{"method_set_status_limit_1"} : std::vector<std::string>{});
        // One read of the mode for each of list, action and handling; the
        // action list stands before the handling.
        EXPECT_EQ(reads(calls), std::vector<std::string>(3, "func1_AI_target_mode"));
        // Searched by prefix, because the arguments of the call are not part of the expectation.
        const auto actions = std::find_if(calls.begin(), calls.end(), [](const std::string& line) {
            return line.rfind("CDDVariable::setPostEditActions", 0) == 0;
        });
        const auto reset = std::find(calls.begin(), calls.end(), "CDDVariable::putHandling(0, false)");
        // Holds for the other modes too, so the action list is set even when it is empty; without
        // that call the iterator would be the end and the check would fail.
        EXPECT_LT(actions, reset);
    }

    // The last case left the target mode unknown, so this request returns the full list, with
    // codes 2 and 5 included.
    auto quality = variable(item_id::func1_AI_out_status_quality);
    const CDDEnumeratorSet& entries = *quality->getTypeInfo()->getEnumeratorSet();
    // Compares the raw text with both languages, so spelling and double spaces must match exactly.
    // The checks below look at the English part only.
    EXPECT_EQ(descriptionOf(entries, 49), "Good (cascade): initialisiation acknowledged  |de|Gut (Kaskade): "
                                          "Initialisierung quittiert");
    EXPECT_EQ(english(descriptionOf(entries, 24)), "Uncertain: Simulated value");
    EXPECT_EQ(english(descriptionOf(entries, 41)), "Good: Maintenance required.");
    EXPECT_EQ(english(descriptionOf(entries, 48)).rfind("Good (cascade)", 0), 0u);
    for (std::size_t i = 0; i < entries.getCount(); ++i) EXPECT_EQ(text(entries.getAt(i).getHelp()), "");
    // The codes the profile list shares carry the profile's texts.
    auto profileQuality = variable(item_id::phys_pa_input_value_ui1);
    const CDDEnumeratorSet& profile = *profileQuality->getTypeInfo()->getEnumeratorSet();
    // Walks the profile list, so each of its codes must appear here with the same text; codes
    // found only in this list are not compared.
    for (std::size_t i = 0; i < profile.getCount(); ++i)
        EXPECT_EQ(descriptionOf(entries, profile.getAt(i).getValue()), text(profile.getAt(i).getDescription()));
}

TEST_F(ConditionalTest, LimitListFollowsTheQualityAndRightsTheTargetMode)
{
    // The reads show two comparisons in sequence: 32 matches the first and needs one read, 48
    // matches the second and needs two. Both shorten the list to 0 and 3. Any other quality, or an
    // unknown one, fails both and gets all four entries.
    const struct {
        CDDCommonVariant quality;
        Values entries;
        int qualityReads;
    } cases[] = {
        {CDDCommonVariant(32), {0, 3}, 1},
        {CDDCommonVariant(48), {0, 3}, 2},
        {CDDCommonVariant(33), {0, 1, 2, 3}, 2},
        {CDDCommonVariant(), {0, 1, 2, 3}, 2},
    };
    for (const auto& c : cases) {
        // Each quality is tried in both modes, to show that the mode changes the rights and the
        // action but not the list.
        for (int mode : {16, 8}) {
            SCOPED_TRACE("quality " + c.quality.getString().bytes() + ", target mode " + std::to_string(mode));
            setValue(item_id::func1_AI_out_status_quality, c.quality);
            setValue(item_id::func1_AI_target_mode, CDDCommonVariant(mode));
            host.valueReads.clear();
            auto limit = variable(item_id::func1_AI_out_status_limit);
            const CDDType& type = *limit->getTypeInfo();
            EXPECT_EQ(valuesOf(*limit->getTypeInfo()->getEnumeratorSet()), c.entries);
            // Stays 3 for the short list of two entries as well.
            EXPECT_EQ(type.getMaxEnumIndex(), 3);
            EXPECT_FALSE(type.getDefaultValue().has_value());
            EXPECT_EQ(host.valueReads[item_id::func1_AI_out_status_quality], c.qualityReads);
            // One read fewer than for the quality, whose list also depends on the mode.
            EXPECT_EQ(host.valueReads[item_id::func1_AI_target_mode], 2);
            EXPECT_EQ(writable(*limit), mode == 16);
            EXPECT_EQ(namesOf(limit->getPostEditActions()),
                      mode == 16 ? std::vector<std::string>{"method_set_status_limit_1"} : std::vector<std::string>{});
            // Entry 3 is in the short and the full list, so the lookup works in every case.
            EXPECT_EQ(english(descriptionOf(*limit->getTypeInfo()->getEnumeratorSet(), 3)), "Value constant");
        }
    }
}

}  // namespace
}  // namespace fb_tests
