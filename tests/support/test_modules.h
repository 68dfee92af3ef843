// Where the tests' built modules and program are, and UTF-8 texts (the tests
// compile with a Windows-1252 execution charset; texts that programs read
// or print are UTF-8).
#pragma once

#include <string>

namespace test_modules {

inline const std::string kProgram = std::string(TVQ_BINARY_DIR) + "/dtmframe";
inline const std::string kFixtureModule = std::string(TVQ_BINARY_DIR) + "/frame_test_module.so";
inline const std::string kNoExportsModule = std::string(TVQ_BINARY_DIR) + "/no_exports_module.so";
inline const std::string kThrowingModule = std::string(TVQ_BINARY_DIR) + "/frame_throwing_module.so";

inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// ASCII as UTF-16LE, as the module file's resources hold texts.
inline std::string utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) out += c, out += '\0';
    return out;
}

}  // namespace test_modules
