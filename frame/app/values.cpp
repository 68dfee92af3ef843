/*
 * Turns values into JSON for output and the user's texts into typed values for input. The number
 * readers build on two cores: parseInteger for whole numbers, decimal or hexadecimal, and
 * parseNumber for floating ones. Both return nothing on a bad text and use a flag to tell a number
 * that is too large from a text that is no number, which lets the callers word their UsageError.
 * Device texts are Windows-1252 while JSON and the command line use UTF-8, so strings are
 * converted on the way in and out.
 */
#include "values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "errors.h"
#include "frame/text.h"

namespace dtmframe::app {
namespace {

// Infinities and NaN, which JSON has no number for, as texts.
Json nonFiniteJson(double value)
{
    // NaN has to be tested first: it compares false with 0 and would come out as "inf".
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

// Prints the float in the fewest digits that identify it and reads those back as a double.
// Widening 0.1f directly would show 0.10000000149011612.
Json floatJson(float value)
{
    if (!std::isfinite(value)) return nonFiniteJson(value);
    // The float's own shortest digits, so 0.1f shows as 0.1.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    // The widened value stands in should the digits not be read back.
    double shown = value;
    std::from_chars(digits, written.ptr, shown);
    return shown;
}

// Strips spaces and no other white space. A text of spaces alone needs the early return, since
// substr throws when started at npos.
std::string_view trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string quoted(std::string_view text)
{
    std::string shown = "'";  // appended: "'" + std::string trips GCC 12's -Wrestrict
    shown += text;
    shown += '\'';
    return shown;
}

// Whether a decimal number, as from_chars reads it, is 1 or more in size:
// the place of its first digit that is not 0, and its exponent.
bool atLeastOne(std::string_view text)
{
    // parseNumber calls this after from_chars has matched the whole text, so the form is known to
    // be good. For '0.001e400' the first nonzero digit stands for 10^-3, and the exponent lifts it
    // to 10^397: at least one. For '1e-400' the sum is -400: below one.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    const std::size_t e = std::min(text.find_first_of("eE"), text.size());
    const std::string_view digits = text.substr(0, e);
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    // The power of ten of that digit, then the exponent's.
    std::int64_t power = first < point ? static_cast<std::int64_t>(point - first) - 1
                                       : -static_cast<std::int64_t>(first - point);
    // Without an 'e' this is empty, from_chars then fails without touching shift, and the power
    // stays that of the digits.
    std::string_view exponent = text.substr(std::min(e + 1, text.size()));
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) exponent.remove_prefix(1);
    // An exponent past any power the digits reach counts as that power, so
    // that the sum stays within 64 bits (the digits are fewer than 2^31).
    constexpr std::int64_t kFar = std::numeric_limits<std::int32_t>::max();
    std::int64_t shift = 0;
    // On overflow from_chars leaves shift at 0, which would read a huge exponent as none at all.
    if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), shift).ec == std::errc::result_out_of_range)
        shift = kFar;
    shift = std::min(shift, kFar);
    power += negative ? -shift : shift;
    return power >= 0;
}

// A finite decimal number as T, rounded to the nearest T; one too small for
// T is its zero. Nothing for a text that is no such number; outOfRange then
// tells a number that rounds past T's range.
template <class T>
std::optional<T> parseNumber(std::string_view text, bool& outOfRange)
{
    outOfRange = false;
    // from_chars accepts no leading '+', so one is dropped. '+-5' keeps its plus and is therefore
    // refused, as is a lone '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Tested before the range, so '1e999x' is reported as no number and not as one too large.
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: too large, or too small.
        outOfRange = atLeastOne(text);
        if (outOfRange) return std::nullopt;
        // A tiny negative number keeps its sign as minus zero.
        return text.front() == '-' ? -T(0) : T(0);
    }
    // from_chars also reads 'inf' and 'nan'; they are refused here with outOfRange still false, so
    // they count as no number.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Whether a text is a decimal number past [low, high] (an exponent past any
// range included), which an integer target refuses by its range too.
bool numberPast(std::string_view text, double low, double high)
{
    // Lets integer readers tell '1e10', a number past 32 bits, from '1.5', which is in range but
    // no integer. Neither is a form that parseInteger reads.
    bool pastDouble = false;
    const std::optional<double> number = parseNumber<double>(text, pastDouble);
    return pastDouble || (number && (*number < low || *number > high));
}

// A number typed for a variable of T; UsageError naming what is wrong.
template <class T>
T numberValue(std::string_view text, const char* what)
{
    // For a float, '1e40' is reported as out of range while '1e-60' is accepted as 0.
    bool outOfRange = false;
    if (const std::optional<T> value = parseNumber<T>(text, outOfRange)) return *value;
    throw UsageError(outOfRange ? outOfRangeMessage(text, what) : quoted(text) + " is not a number");
}

}  // namespace

Json textJson(const CStrPP& text) { return cp1252ToUtf8(text.bytes()); }

Json textJson(const std::optional<CStrPP>& text) { return text ? textJson(*text) : Json(nullptr); }

Json valueJson(const CDDCommonVariant& value)
{
    switch (value.getKind()) {
    case CDDCommonVariant::Empty: return nullptr;
    case CDDCommonVariant::Int: return value.getInt();
    case CDDCommonVariant::Long: return value.getLong();
    case CDDCommonVariant::Float: return floatJson(value.getFloat());
    case CDDCommonVariant::Double: return std::isfinite(value.getDouble()) ? Json(value.getDouble()) : nonFiniteJson(value.getDouble());
    case CDDCommonVariant::Bool: return value.getBool();
    case CDDCommonVariant::String: return textJson(value.getString());
    case CDDCommonVariant::LongPointer: {
        // Just the first element is read, so a pointer that is not null must lead to at least one
        // DDLong.
        const DDLong* values = value.getLongPointer();
        return values ? Json{{"pointerTo", values[0]}} : Json(nullptr);
    }
    }
    return nullptr;
}

Json valueJson(const CDDCommonVariant& value, std::optional<enumDDVariableType> type)
{
    // The registered type takes precedence: where unsignedValue gives a number, that is shown;
    // otherwise the value's own kind decides.
    if (const auto number = unsignedValue(value, type)) return *number;
    return valueJson(value);
}

// Reads an optional sign, then decimal digits or 0x and hexadecimal ones: '-0x10' is -16, and
// '010' is ten, not octal. tooLarge is set just for a well-formed integer that does not fit.
std::optional<std::int64_t> parseInteger(std::string_view text, bool& tooLarge)
{
    tooLarge = false;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare '0x' stays in base 10, where reading stops at the 'x' and the text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Being unsigned, the magnitude takes no second sign, so '--5' is refused.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    // The limit is the same for both signs, so negating below cannot overflow. The lowest 64-bit
    // value, -9223372036854775808, therefore counts as too large.
    if (error == std::errc::result_out_of_range ||
        (error == std::errc() && magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        tooLarge = true;
        return std::nullopt;
    }
    if (error != std::errc()) return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

std::optional<std::int64_t> parseInteger(std::string_view text)
{
    bool tooLarge = false;
    return parseInteger(text, tooLarge);
}

std::optional<DDLong> parseLong(std::string_view text, bool& outOfRange)
{
    const auto value = parseInteger(text, outOfRange);
    if (value && *value >= std::numeric_limits<DDLong>::min() && *value <= std::numeric_limits<DDLong>::max())
        return static_cast<DDLong>(*value);
    // Three cases count as out of range: an integer past 64 bits, one that fits 64 bits but not
    // DDLong, and a number in another notation beyond DDLong, such as '1e30'. '1.5' leaves the
    // flag false.
    outOfRange = outOfRange || value ||
                 numberPast(text, std::numeric_limits<DDLong>::min(), std::numeric_limits<DDLong>::max());
    return std::nullopt;
}

std::string outOfRangeMessage(std::string_view text, std::string_view what)
{
    return quoted(text) + " is out of the range of " + std::string(what);
}

DDLong parseLongOption(std::string_view option, std::string_view text)
{
    bool outOfRange = false;
    const std::optional<DDLong> value = parseLong(text, outOfRange);
    if (value) return *value;
    throw UsageError(std::string(option) + " " + quoted(text) + ": " +
                     (outOfRange ? outOfRangeMessage(text) : quoted(text) + " is not an integer"));
}

std::optional<double> parseFloating(std::string_view text, bool& outOfRange)
{
    return parseNumber<double>(text, outOfRange);
}

CDDCommonVariant parseVariableValue(enumDDVariableType type, std::string_view text)
{
    switch (type) {
    case DDTypeInteger: {
        bool outOfRange = false;
        const std::optional<DDLong> value = parseLong(text, outOfRange);
        if (!value) throw UsageError(outOfRange ? outOfRangeMessage(text) : quoted(text) + " is not an integer");
        return CDDCommonVariant::fromLong(*value);
    }
    case DDTypeUnsigned:
    case DDTypeEnumerated:
    case DDTypeBitEnumerated:
    case DDTypeIndex: {
        bool tooLarge = false;
        const auto value = parseInteger(text, tooLarge);
        // A text that did not parse is judged by its sign, so a huge negative number is called not
        // unsigned instead of out of range. '-0' parses to 0 and is accepted.
        const bool negative = value ? *value < 0 : !text.empty() && text.front() == '-';
        tooLarge = tooLarge || (!value && numberPast(text, 0, std::numeric_limits<std::uint32_t>::max()));
        if ((!value && !tooLarge) || negative) throw UsageError(quoted(text) + " is not an unsigned integer");
        // Past the check above, a missing value implies tooLarge, so testing that first keeps
        // *value from being read when there is none.
        if (tooLarge || *value > std::numeric_limits<std::uint32_t>::max())
            throw UsageError(outOfRangeMessage(text, "a 32-bit unsigned integer"));
        // The 32 bits as the device keeps them.
        return CDDCommonVariant::fromLong(static_cast<DDLong>(static_cast<std::uint32_t>(*value)));
    }
    case DDTypeFloat: return CDDCommonVariant(numberValue<float>(text, "a float"));
    // A time stamp is typed as a plain number, not as a date.
    case DDTypeDouble:
    case DDTypeTimeStamp: return CDDCommonVariant(numberValue<double>(text, "a double"));
    case DDTypeString: {
        const auto bytes = utf8ToCp1252(text);
        if (!bytes) throw UsageError(quoted(text) + " is not a text in Windows-1252 characters");
        return CDDCommonVariant(CStrPP(*bytes));
    }
    }
    throw UsageError("variables of type " + std::to_string(type) + " take no value");
}

ScriptedAnswer parseAnswer(std::string_view text)
{
    // Three forms: 'fail', '=VALUE', and a bare number that goes into answer instead of value. The
    // '=' also lets the word itself be entered: '=fail' is the text "fail".
    ScriptedAnswer answer;
    if (text == "fail") {
        answer.fails = true;
        return answer;
    }
    if (!text.empty() && text.front() == '=') {
        const std::string_view entered = text.substr(1);
        // The order decides the type: '=12' becomes a long, '=1.5' a double and '=abc' a text. An
        // integer too large for DDLong falls through to double, '=1e999' is refused and not kept
        // as text, and '=' alone enters an empty text. outOfRange stays in scope for the branches
        // after the one that declares it.
        if (const auto integer = parseInteger(entered);
            integer && *integer >= std::numeric_limits<DDLong>::min() && *integer <= std::numeric_limits<DDLong>::max())
            answer.value = CDDCommonVariant::fromLong(static_cast<DDLong>(*integer));
        else if (bool outOfRange = false; const auto number = parseFloating(entered, outOfRange))
            answer.value = CDDCommonVariant(*number);
        else if (outOfRange)
            throw UsageError("--answer " + quoted(text) + ": " + outOfRangeMessage(entered, "a double"));
        else if (const auto bytes = utf8ToCp1252(entered))
            answer.value = CDDCommonVariant(CStrPP(*bytes));
        else
            throw UsageError("--answer " + quoted(text) + ": the value is not a text in Windows-1252 characters");
        return answer;
    }
    bool outOfRange = false;
    const std::optional<DDLong> number = parseLong(text, outOfRange);
    if (!number)
        throw UsageError("--answer " + quoted(text) + ": " +
                         (outOfRange ? outOfRangeMessage(text) : std::string("expected a number, =VALUE or fail")));
    answer.answer = *number;
    return answer;
}

// Picks one language out of a text such as 'Hello|de|Hallo|fr|Bonjour': 'fr' gives 'Bonjour', and
// a language without a tag gives 'Hello', the part before the first tag. A text without tags comes
// back whole, trimmed.
std::string languagePart(std::string_view text, std::string_view language)
{
    // A language tag: "|", two lowercase letters, "|".
    const auto tagAt = [&](std::size_t at) {
        const auto lower = [&](std::size_t i) { return text[i] >= 'a' && text[i] <= 'z'; };
        // The length test comes first and keeps the indexing inside the text.
        return at + 3 < text.size() && text[at] == '|' && lower(at + 1) && lower(at + 2) && text[at + 3] == '|';
    };
    const auto nextTag = [&](std::size_t from) {
        for (std::size_t at = from; at < text.size(); ++at)
            if (tagAt(at)) return at;
        return text.size();
    };
    const std::string_view first = text.substr(0, nextTag(0));
    for (std::size_t tag = first.size(); tag < text.size();) {
        // The search resumes after the tag's four characters, so its closing bar cannot also open
        // the next tag.
        const std::size_t start = tag + 4;
        const std::size_t end = nextTag(start);
        const std::string_view code = text.substr(tag + 1, 2);
        // Texts may mark Spanish as 'sp', which is accepted for 'es'. The first matching tag wins,
        // and if its part is blank the untagged text is used.
        if (code == language || (language == "es" && code == "sp")) {
            const std::string_view part = trimmed(text.substr(start, end - start));
            return std::string(part.empty() ? trimmed(first) : part);
        }
        tag = end;
    }
    return std::string(trimmed(first));
}

}  // namespace dtmframe::app
