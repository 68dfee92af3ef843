// Both conversions agree with the system's iconv: every byte of the code page
// to UTF-8 (the bytes iconv refuses, which the code page leaves undefined,
// become U+FFFD), and every character back, refusing each one the code page
// has not (U+FFFD among them).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "frame/text.h"
#include "win/utf8.h"

namespace {

using Converter = std::unique_ptr<void, int (*)(iconv_t)>;

Converter openConverter(const char* to, const char* from)
{
    return Converter(iconv_open(to, from), &iconv_close);
}

// A text through iconv; nullopt when iconv refuses it.
std::optional<std::string> viaIconv(iconv_t converter, std::string in)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char out[16] = {};
    char* inAt = in.data();
    char* outAt = out;
    std::size_t inLeft = in.size();
    std::size_t outLeft = sizeof out;
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, outAt);
}

std::string utf8Of(char32_t code)
{
    std::string out;
    winshim::appendUtf8(out, code);
    return out;
}

TEST(Cp1252ToUtf8, EveryByteMatchesTheSystemsConversion)
{
    const Converter converter = openConverter("UTF-8", "CP1252");
    ASSERT_NE(converter.get(), reinterpret_cast<iconv_t>(-1)) << "no CP1252 converter: " << errno;
    int undefined = 0;
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::optional<std::string> expected = viaIconv(converter.get(), byte);
        undefined += !expected;
        EXPECT_EQ(dtmframe::cp1252ToUtf8(byte), expected.value_or("\xEF\xBF\xBD")) << "byte 0x" << std::hex << value;
        // And back: a defined byte comes home, an undefined one (now U+FFFD) is refused.
        EXPECT_EQ(dtmframe::utf8ToCp1252(dtmframe::cp1252ToUtf8(byte)),
                  expected ? std::optional(byte) : std::nullopt)
            << "byte 0x" << std::hex << value;
    }
    EXPECT_EQ(undefined, 5);
}

TEST(Utf8ToCp1252, EveryCharacterMatchesTheSystemsConversion)
{
    const Converter converter = openConverter("CP1252", "UTF-8");
    ASSERT_NE(converter.get(), reinterpret_cast<iconv_t>(-1)) << "no CP1252 converter: " << errno;
    int characters = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;  // no characters, no UTF-8
        const std::string text = utf8Of(code);
        std::optional<std::string> expected = viaIconv(converter.get(), text);
        if (expected && expected->empty()) expected.reset();  // iconv drops the tag characters U+E0000 to U+E007F
        characters += expected.has_value();
        const std::optional<std::string> converted = dtmframe::utf8ToCp1252(text);
        if (converted != expected) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code);
    }
    EXPECT_EQ(characters, 251);
    EXPECT_EQ(dtmframe::utf8ToCp1252("\xEF\xBF\xBD"), std::nullopt) << "U+FFFD is no character of the code page";
}

}  // namespace
