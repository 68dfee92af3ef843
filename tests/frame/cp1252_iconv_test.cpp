// Every byte of the code page converts as the system's iconv converts it; the
// bytes iconv refuses (the code page leaves them undefined) become U+FFFD.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "frame/text.h"

namespace {

// One byte through iconv; nullopt when iconv refuses it.
std::optional<std::string> viaIconv(iconv_t converter, char byte)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {byte};
    char out[8] = {};
    char* inAt = in;
    char* outAt = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, outAt);
}

TEST(Cp1252ToUtf8, EveryByteMatchesTheSystemsConversion)
{
    const std::unique_ptr<void, int (*)(iconv_t)> converter(iconv_open("UTF-8", "CP1252"), &iconv_close);
    ASSERT_NE(converter.get(), reinterpret_cast<iconv_t>(-1)) << "no CP1252 converter: " << errno;
    int undefined = 0;
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const std::optional<std::string> expected = viaIconv(converter.get(), byte);
        undefined += !expected;
        EXPECT_EQ(dtmframe::cp1252ToUtf8(std::string(1, byte)), expected.value_or("\xEF\xBF\xBD"))
            << "byte 0x" << std::hex << value;
    }
    EXPECT_EQ(undefined, 5);
}

}  // namespace
