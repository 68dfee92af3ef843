// The processes running now, as /proc shows them: a test looks for the ones
// it started by what their command lines hold.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

// A file of /proc, or nothing once its process has ended: reading then
// fails, and the stream's buffer throws.
inline std::string readProcessFile(const std::filesystem::path& path)
{
    try {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// The pids of the processes other than this one whose command lines hold text.
inline std::vector<pid_t> processesWith(const std::string& text)
{
    std::vector<pid_t> found;
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", listing)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(getpid())) continue;
        if (readProcessFile(entry.path() / "cmdline").find(text) != std::string::npos) found.push_back(std::stoi(pid));
    }
    return found;
}

}  // namespace test_support
