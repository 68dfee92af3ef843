/*
 * Converts text between UTF-8 and Windows code page 1252, makes text of uncertain encoding
 * printable, and renders variant values as text. Both escaping functions share one loop and differ
 * only in whether control characters are escaped too. The typed formatValue first asks
 * unsignedValue whether the declared type calls for an unsigned reading, and otherwise falls back
 * to the untyped overload, which goes by the variant's kind alone.
 */
#include "frame/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "win/code_page.h"
#include "win/utf8.h"

namespace dtmframe {

// All or nothing: one malformed sequence or one character without a CP1252 byte gives nullopt,
// never a partial result. Empty text gives an empty string, which is not a failure.
std::optional<std::string> utf8ToCp1252(std::string_view text)
{
    std::string bytes;
    // Enough for the whole result, as each character takes at least one byte in UTF-8 and exactly
    // one in CP1252.
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> code = winshim::decodeUtf8(text, at);
        const std::optional<char> byte = code ? winshim::cp1252Byte(*code) : std::nullopt;
        if (!byte) return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

namespace {

// Each byte of what is no UTF-8, and with controls of a control character
// (C0, DEL, C1), as \xHH; the rest as it is.
std::string escaped(std::string_view text, bool controls)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const std::optional<char32_t> code = winshim::decodeUtf8(text, at);
        // A control character would act on the terminal: its bytes too.
        const bool control = controls && code && (*code < 0x20 || (*code >= 0x7F && *code < 0xA0));
        if (code && !control) {
            shown.append(text.substr(start, at - start));
            continue;
        }
        // Wherever the failed decode left the position, only the first byte is escaped and
        // decoding resumes at the next, so valid text right after a bad byte is still shown.
        if (!code) at = start + 1;
        // A control character can span several bytes: U+0085 is C2 85 and becomes \xc2\x85.
        for (std::size_t i = start; i < at; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown;
}

}  // namespace

std::string escapedText(std::string_view text) { return escaped(text, true); }

std::string outputText(std::string_view text) { return escaped(text, false); }

std::string cp1252ToUtf8(std::string_view bytes) { return winshim::cp1252ToUtf8(bytes); }

namespace {

// Instantiated per type because the shortest digits that read back equal depend on it: 0.1f gives
// 0.1, but widened to double it would give 0.10000000149011612.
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
        // Only the first element is shown, so a non-null pointer must point to at least one.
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
    if (!integer || !type || !holdsUnsigned(*type)) return std::nullopt;
    // The conversion is modulo 2^32: a stored -1 becomes 4294967295.
    return static_cast<std::uint32_t>(value.getLong());
}

std::string formatValue(const CDDCommonVariant& value, std::optional<enumDDVariableType> type)
{
    if (const auto number = unsignedValue(value, type)) return std::to_string(*number);
    return formatValue(value);
}

}  // namespace dtmframe
