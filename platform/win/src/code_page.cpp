/*
 * Converts text between Windows-1252 and UTF-8 through one table for the bytes 0x80 to 0x9F; the
 * other bytes equal their code points. The two string functions walk their input and leave each
 * character to the single-character mappings. Undefined bytes become U+FFFD on the way to UTF-8,
 * and whatever has no byte becomes '?' on the way back.
 */
#include "win/code_page.h"

#include "win/utf8.h"

#include <array>

namespace winshim {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of the bytes 0x80 to 0x9F.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,
};

}  // namespace

char32_t cp1252Character(unsigned char byte)
{
    // ASCII and Latin-1 share their code points.
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::optional<char> cp1252Byte(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    // Must come before the search, which would match the table's first U+FFFD and answer 0x81.
    if (code == kReplacement) return std::nullopt;  // stands for the undefined bytes, is none of them
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) appendUtf8(out, cp1252Character(static_cast<unsigned char>(c)));
    return out;
}

std::string fileNameToCodePage(std::string_view name)
{
    std::string bytes;
    bytes.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const std::optional<char32_t> code = decodeUtf8(name, at);
        if (!code) ++at;
        bytes += code ? cp1252Byte(*code).value_or('?') : '?';
    }
    return bytes;
}

}  // namespace winshim
