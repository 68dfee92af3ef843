#include "frame/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace dtmframe {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of the bytes 0x80 to 0x9F.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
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
    case CDDCommonVariant::String: return "\"" + cp1252ToUtf8(value.getString().bytes()) + "\"";
    case CDDCommonVariant::LongPointer: {
        const DDLong* values = value.getLongPointer();
        return values ? "&" + std::to_string(values[0]) : std::string("&null");
    }
    }
    return "?";
}

}  // namespace dtmframe
