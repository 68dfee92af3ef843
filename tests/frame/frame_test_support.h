// Shared pieces of the frame's tests: where the test modules are, and UTF-8
// texts (the tests compile with a Windows-1252 execution charset).
#pragma once

#include <string>

namespace frame_test {

inline const std::string kFixtureModule = std::string(TVQ_BINARY_DIR) + "/frame_test_module.so";
inline const std::string kNoExportsModule = std::string(TVQ_BINARY_DIR) + "/no_exports_module.so";
inline const std::string kThrowingModule = std::string(TVQ_BINARY_DIR) + "/frame_throwing_module.so";

inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace frame_test
