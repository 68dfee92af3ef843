/*
 * Converts text between UTF-8 and code page 1252, escapes text for display and formats variant
 * values. decode and cp1252Byte carry the way to the code page, and kHighControls serves both
 * directions, so a change to it affects both. The conversion to CP1252 refuses the whole text at
 * the first character it cannot keep, while escapedText and cp1252ToUtf8 produce output for any
 * input. formatValue shows a value by its kind, or as an unsigned number when its declared type
 * asks for one.
 */
#include "frame/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "utf8.h"

namespace dtmframe {
namespace {

// Marks the five bytes without a character in the table below: 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
constexpr char32_t kReplacement = 0xFFFD;

// Code points of the bytes 0x80 to 0x9F.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at text[at] and steps past it; nothing for a
// malformed one (overlong forms and surrogates included).
std::optional<char32_t> decode(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    // The lowest code point that needs this length. It exposes overlong forms: C0 80 decodes to 0,
    // which is below 0x80.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload: 0x0F for length 3, so E2 82 AC gives 2, then 0x82,
    // then 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    // Moved on success alone; on failure at still points to the lead byte, which escapedText
    // relies on.
    at += length;
    return code;
}

// The byte of a character the code page has.
std::optional<char> cp1252Byte(char32_t code)
{
    // These ranges have the same number in both sets. The control characters U+0080 to U+009F fall
    // through and are refused, since those bytes stand for other characters.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    if (code == kReplacement) return std::nullopt;  // stands for the undefined bytes, is none of them
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> utf8ToCp1252(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> code = decode(text, at);
        const std::optional<char> byte = code ? cp1252Byte(*code) : std::nullopt;
        if (!byte) return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

std::string escapedText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const std::optional<char32_t> code = decode(text, at);
        // A control character would act on the terminal: its bytes too.
        const bool control = code && (*code < 0x20 || (*code >= 0x7F && *code < 0xA0));
        if (code && !control) {
            shown.append(text.substr(start, at - start));
            continue;
        }
        // Steps over a single byte of a malformed sequence, so that valid text right after it is
        // still shown. FF followed by "a" gives \xff and then a, while the well-formed control C2
        // 85 becomes \xc2\x85 in one round.
        if (!code) at = start + 1;
        for (std::size_t i = start; i < at; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Just a first guess, as a byte from 0x80 up grows to two or three bytes; the string still
    // expands when needed.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80 && byte < 0xA0) {
            appendUtf8(out, kHighControls[byte - 0x80]);
        } else {
            appendUtf8(out, byte);  // ASCII and Latin-1 share their code points
        }
    }
    return out;
}

namespace {

// Without a precision, to_chars writes the fewest digits that read back to the same value of that
// type. The template keeps a float a float: 0.1f gives "0.1", whereas widened to double it would
// show its rounding error.
template <class Number>
std::string shortest(Number value)
{
    if (std::isnan(value)) return "nan";  // whatever its sign bit
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return error == std::errc() ? std::string(digits, end) : std::string("?");
}

}  // namespace

std::string formatValue(const CDDCommonVariant& value)
{
    switch (value.getKind()) {
    case CDDCommonVariant::Empty: return "<empty>";
    case CDDCommonVariant::Int: return std::to_string(value.getInt());
    case CDDCommonVariant::Long: return std::to_string(value.getLong());
    case CDDCommonVariant::Float: return shortest(value.getFloat());
    case CDDCommonVariant::Double: return shortest(value.getDouble());
    case CDDCommonVariant::Bool: return value.getBool() ? "true" : "false";
    case CDDCommonVariant::String: {
        // Appended piece by piece: "literal" + std::string trips GCC 12's -Wrestrict.
        std::string shown = "\"";
        shown += cp1252ToUtf8(value.getString().bytes());
        shown += '"';
        return shown;
    }
    case CDDCommonVariant::LongPointer: {
        const DDLong* values = value.getLongPointer();
        std::string shown = "&";
        // Shows the first number alone, since the pointer does not tell how many follow.
        shown += values ? std::to_string(values[0]) : std::string("null");
        return shown;
    }
    }
    return "?";
}

bool holdsUnsigned(enumDDVariableType type)
{
    switch (type) {
    case DDTypeUnsigned:
    case DDTypeEnumerated:
    case DDTypeBitEnumerated:
    case DDTypeIndex: return true;
    case DDTypeFloat:
    case DDTypeDouble:
    case DDTypeInteger:
    case DDTypeString:
    case DDTypeTimeStamp: break;
    }
    return false;
}

std::optional<std::uint32_t> unsignedValue(const CDDCommonVariant& value, std::optional<enumDDVariableType> type)
{
    const bool integer = value.getKind() == CDDCommonVariant::Int || value.getKind() == CDDCommonVariant::Long;
    // Without a declared type there is no ground to read the number as unsigned, so the caller
    // falls back to the signed form.
    if (!integer || !type || !holdsUnsigned(*type)) return std::nullopt;
    // The conversion wraps modulo 2^32: a stored -1 becomes 4294967295.
    return static_cast<std::uint32_t>(value.getLong());
}

std::string formatValue(const CDDCommonVariant& value, std::optional<enumDDVariableType> type)
{
    if (const auto number = unsignedValue(value, type)) return std::to_string(*number);
    return formatValue(value);
}

}  // namespace dtmframe
