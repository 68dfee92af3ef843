// The processes running now, as /proc shows them: a test looks for the ones
// it started by what their command lines hold.
#pragma once

#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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

// Whether the process pid was killed: it is gone or a zombie, SIGKILL is
// pending for it or it is exiting. One that was not sleeps with nothing
// pending; one that runs (between taking SIGKILL and exiting, say) is
// looked at again, a thousand times at most.
inline bool killed(pid_t pid)
{
    const std::string folder = "/proc/" + std::to_string(pid);
    for (int look = 0; look < 1000; ++look) {
        std::string stat;
        if (!std::getline(std::ifstream(folder + "/stat"), stat)) return true;
        // PID (NAME) STATE PPID PGRP SESSION TTY TPGID FLAGS ...: the name
        // ends at the last parenthesis.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        char state = 0;
        long skipped = 0;
        unsigned long flags = 0;
        fields >> state >> skipped >> skipped >> skipped >> skipped >> skipped >> flags;
        constexpr unsigned long kExiting = 0x4;  // PF_EXITING
        if (state == 'Z' || state == 'X' || (flags & kExiting)) return true;
        std::ifstream status(folder + "/status");
        for (std::string line; std::getline(status, line);) {
            const bool pending = line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0;
            if (pending && (std::stoull(line.substr(7), nullptr, 16) >> (SIGKILL - 1) & 1)) return true;
        }
        if (state != 'R') return false;
        sched_yield();
    }
    return false;
}

// The processes other than this one whose command lines hold text and that
// run on: not one killed, which ends by itself.
inline std::vector<pid_t> runningWith(const std::string& text)
{
    std::vector<pid_t> running;
    for (const pid_t pid : processesWith(text))
        if (!killed(pid)) running.push_back(pid);
    return running;
}

}  // namespace test_support
