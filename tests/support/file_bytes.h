// A file's bytes, read whole through the stream's buffer in one call (a
// character at a time, a sanitized build takes several times as long for a
// module of megabytes).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

// Empty when the file cannot be read.
inline std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    return std::move(bytes).str();
}

}  // namespace test_support
