// A damaged module file never crashes the program: each damaged copy of the
// module ends the program with exit code 1 and one line that names the
// cause, or, where the damage may be harmless, runs. And a program killed
// while its trial runs leaves no trial process behind.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "frame/module.h"
#include "program.h"
#include "support/damaged_module.h"
#include "support/processes.h"

using app_test::ProgramRun;
using app_test::ProgramTest;
using test_support::processesWith;
using test_support::readProcessFile;

namespace {

using DamagedModuleTest = ProgramTest;

// While it lives, this process adopts the processes that its descendants
// leave behind, and so learns how they end.
class Subreaper {
public:
    Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
    Subreaper(const Subreaper&) = delete;
    Subreaper& operator=(const Subreaper&) = delete;
};

// How the process pid, a child of this one or adopted by it, ended: its
// wait status (one that never ends is left to CTest's timeout).
int endOf(pid_t pid)
{
    // Its end, whichever process is its parent meanwhile.
    if (const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); ended >= 0) {
        pollfd wait{ended, POLLIN, 0};
        while (poll(&wait, 1, -1) < 0 && errno == EINTR) {
        }
        close(ended);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

TEST_F(DamagedModuleTest, EachDamageIsOneLineAndExitCode1)
{
    // Beside the object library the module needs, so that only the damage
    // stops it.
    std::filesystem::create_symlink(std::filesystem::path(TVQ_MODULE_PATH).parent_path() / TVQ_OBJECT_LIBRARY,
                                    work() / TVQ_OBJECT_LIBRARY);
    const std::filesystem::path path = work() / "damaged.so";
    // Each check's own copy is the frame library's tests' (frame/); here the
    // damage that crashed the program before there were checks.
    for (const damaged_module::Copy& copy : damaged_module::copies(damaged_module::readImage(TVQ_MODULE_PATH))) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << copy.bytes;
        const ProgramRun result = run({"--module", path.string(), "info"});
        if (copy.must == damaged_module::Must::NotCrash && result.exitCode == 0) {
            EXPECT_EQ(result.err, "") << copy.what;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << copy.what << ": " << result.err;
        EXPECT_EQ(result.out, "") << copy.what;
        EXPECT_EQ(result.err.rfind("dtmframe: cannot load module '" + path.string() + "': ", 0), 0u)
            << copy.what << ": " << result.err;
        EXPECT_NE(result.err.find(copy.cause), std::string::npos) << copy.what << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << copy.what << ": " << result.err;
    }
}

// The trial program dies with the program that started it: killed while
// it tries a module whose loading never ends, the program leaves nothing
// running. The trial program and its worker each end by the kill their
// parent's end sends them, not by the trial's own time limit (which the
// wait for them, a guard against a process that never ends, stands at).
TEST_F(DamagedModuleTest, NoTrialOutlivesAKilledProgram)
{
    const Subreaper adopting;
    const std::string module = std::string(TVQ_BINARY_DIR).append("/hanging_module.so");
    std::string program = app_test::kProgram, option = "--module", path = module, command = "info";
    char* argv[] = {program.data(), option.data(), path.data(), command.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t frame = 0;
    ASSERT_EQ(posix_spawn(&frame, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The trial's command line, the trial program's and its worker's: the
    // program, the module, the pid of the frame. Killed once the worker has
    // mapped the module, whose loading then never ends; a program that ends
    // first started no trial.
    const std::string trial = module + '\0' + std::to_string(frame) + '\0';
    std::vector<pid_t> trials;
    for (;;) {
        trials = processesWith(trial);
        if (std::any_of(trials.begin(), trials.end(), [&](pid_t pid) {
                return readProcessFile("/proc/" + std::to_string(pid) + "/maps").find(module) != std::string::npos;
            }))
            break;
        int status = 0;
        ASSERT_NE(waitpid(frame, &status, WNOHANG), frame) << "no trial was started";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(frame, SIGKILL);
    waitpid(frame, nullptr, 0);
    const auto shown = [](int status) {
        return WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                   : "ended with exit code " + std::to_string(WEXITSTATUS(status));
    };
    for (const pid_t pid : trials) {
        EXPECT_EQ(shown(endOf(pid)), "killed by signal " + std::to_string(SIGKILL)) << "trial process " << pid;
    }
}

// A module that ends the process while it is tried (with 0 as well), or
// forges the trial's answer and then aborts, is refused in one line: the
// program neither ends with it nor is killed by it.
TEST_F(DamagedModuleTest, AModuleThatEndsItsTrialIsRefusedInOneLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {"exit_zero_module.so", "ended with exit code 0 before it was done"},
        {"forging_module.so", "ended by signal 6 (Aborted)"},
    };
    for (const auto& [name, cause] : cases) {
        const std::string module = std::string(TVQ_BINARY_DIR) + "/" + name;
        const ProgramRun result = run({"--module", module, "info"});
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_EQ(result.err, "dtmframe: cannot load module '" + module + "': damaged module: trying it in a separate process " +
                                  cause + "\n");
    }
}

// A module whose loading starts a process in a session of its own, which
// would run on in the program, is refused in one line before the program
// loads it, and nothing of it is left: the file that each such process
// holds locked was held by one alone, the trial's, and by none once the
// program has ended.
TEST_F(DamagedModuleTest, AModuleThatLeavesAProcessIsRefusedAndNothingOfItIsLeft)
{
    const std::string module = std::string(TVQ_BINARY_DIR) + "/frame_forking_module.so";
    const std::filesystem::path held = work() / "held";
    const app_test::ScopedVariable holding("DTM_FORK_HOLD_FILE", held.c_str());
    const ProgramRun result = run({"--module", module, "info"});
    std::vector<pid_t> holders;
    std::ifstream listed(held);
    for (pid_t pid = 0; listed >> pid;) holders.push_back(pid);
    const int file = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    const bool free = file >= 0 && flock(file, LOCK_EX | LOCK_NB) == 0;
    if (file >= 0) close(file);
    if (!free)
        for (const pid_t pid : holders) kill(pid, SIGKILL);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "dtmframe: cannot load module '" + module +
                              "': trying it in a separate process left a process running, which the trial ended\n");
    EXPECT_EQ(holders.size(), 1u) << "the module ran in the program as well";
    EXPECT_TRUE(free) << "a process the module started still runs";
}

// A program that finds no trial program refuses the module and names every
// place it looked: beside itself, and where an installed tree puts it.
TEST_F(DamagedModuleTest, WithoutATrialProgramTheModuleIsRefusedNamingWhereItLooked)
{
    const std::filesystem::path bin = work() / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(app_test::kProgram, bin / "dtmframe");
    std::filesystem::create_symlink(std::filesystem::path(TVQ_BINARY_DIR) / TVQ_OBJECT_LIBRARY, bin / TVQ_OBJECT_LIBRARY);
    std::filesystem::copy_file(app_test::kFixtureModule, bin / "module.so");
    const std::string module = (bin / "module.so").string();
    const ProgramRun result =
        app_test::runProgram({"--module", module, "info"}, registryFile(), work(), (bin / "dtmframe").string());
    EXPECT_EQ(result.exitCode, 1);
    // The installed place follows the install folders configured (libexec/TVQOVPB15010201 by default).
    const std::string looked = "dtmframe: cannot load module '" + module + "': no trial program to try it in (looked for " +
                               (bin / "dtmframe-trial").string() + " and ";
    EXPECT_EQ(result.err.rfind(looked, 0), 0u) << result.err;
    EXPECT_TRUE(result.err.ends_with("/TVQOVPB15010201/dtmframe-trial)\n")) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}
