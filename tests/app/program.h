// Runs the built dtmframe program as a user would, with its own registry
// store, and hands back what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ddlib/ddlib.h"
#include "support/file_bytes.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "support/test_modules.h"

extern char** environ;

namespace app_test {

using test_modules::kFixtureModule;
using test_modules::kProgram;
using test_modules::utf8;

// An item's kind as the program names it.
inline const char* kindName(enumDDObjectKind kind)
{
    switch (kind) {
    case DDKindBlock: return "block";
    case DDKindVariable: return "variable";
    case DDKindCommand: return "command";
    case DDKindMenu: return "menu";
    case DDKindMethod: return "method";
    case DDKindCollection: return "collection";
    case DDKindUnit: return "unit";
    case DDKindRefresh: return "refresh";
    default: return "other";
    }
}

using test_support::TempDir;

struct ProgramRun {
    int exitCode = -1;  // 128 + signal when the program was killed
    std::string out;
    std::string err;
    std::chrono::microseconds cpuTime{};  // user and system
    // The memory it touched, a page for each minor fault. Its peak resident
    // size would count the spawning process's own, which it shares until
    // it starts the program.
    long touchedKb = 0;

    nlohmann::json json() const { return nlohmann::json::parse(out); }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) result.push_back(line);
        return result;
    }
};

inline std::string readFile(const std::filesystem::path& path) { return test_support::fileBytes(path); }

// Where a program's stdout goes: a file in its work directory, a device
// that is always full, or a pipe whose reading end is closed.
enum class Output { File, Full, ClosedPipe };

// Runs program with args; its registry store is registryFile, stdin is
// empty, and stdout (as output says) and stderr go to files in work. The
// program starts with SIGPIPE's default action, as from a shell. A run that
// hangs is left to CTest's timeout.
inline ProgramRun runProgram(const std::vector<std::string>& args, const std::filesystem::path& registryFile,
                             const std::filesystem::path& work, const std::string& program = kProgram,
                             Output output = Output::File)
{
    const std::string outPath = (work / "stdout").string();
    const std::string errPath = (work / "stderr").string();
    // The writing end of a pipe without a reader, closed here once the program has it.
    struct PipeEnd {
        int fd = -1;
        ~PipeEnd()
        {
            if (fd >= 0) close(fd);
        }
    } pipeEnd;
    if (output == Output::ClosedPipe) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        close(ends[0]);
        pipeEnd.fd = ends[1];
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output == Output::ClosedPipe)
        posix_spawn_file_actions_adddup2(&actions, pipeEnd.fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, output == Output::Full ? "/dev/full" : outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DTM_REGISTRY_FILE=", 18) != 0) environment.emplace_back(*entry);
    environment.push_back("DTM_REGISTRY_FILE=" + registryFile.string());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }

    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.cpuTime = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    run.touchedKb = usage.ru_minflt * (sysconf(_SC_PAGESIZE) / 1024);
    if (output == Output::File) run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

using test_support::ScopedVariable;

// A file-size limit (RLIMIT_FSIZE) on the test's process while it lives,
// which the programs it starts meanwhile inherit.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_previous) != 0) throw std::runtime_error("cannot read the file-size limit");
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("cannot set the file-size limit");
    }
    ~ScopedFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_previous{};
};

// While it lives, runs count as touched only memory the program needed:
// freed memory that the sanitizer holds back (its quarantine), or gives back
// to the system on a timer and touches again, would count as new memory, by
// the timer the more the busier the machine.
class CountedMemory {
public:
    CountedMemory() : m_options("ASAN_OPTIONS", options().c_str()) {}

private:
    static std::string options()
    {
        const char* given = std::getenv("ASAN_OPTIONS");
        return (given ? std::string(given) + ":" : std::string()) +
               "quarantine_size_mb=0:allocator_release_to_os_interval_ms=-1";
    }
    ScopedVariable m_options;
};

// Each test gets its own work directory and registry store.
class ProgramTest : public ::testing::Test {
protected:
    ProgramRun run(const std::vector<std::string>& args) const { return runProgram(args, registryFile(), m_work.path()); }

    // A run that must succeed with JSON on stdout and nothing on stderr.
    nlohmann::json runJson(const std::vector<std::string>& args) const
    {
        const ProgramRun result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        try {
            return result.json();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "no JSON on stdout: " << error.what() << "\n" << result.out;
            return {};
        }
    }

    std::filesystem::path registryFile() const { return m_work.path() / "registry"; }
    const std::filesystem::path& work() const { return m_work.path(); }

private:
    TempDir m_work;
};

}  // namespace app_test
