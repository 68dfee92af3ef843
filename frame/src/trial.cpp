#include "trial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "frame/frame.h"
#include "frame/information.h"
#include "file_descriptor.h"

extern char** environ;

namespace dtmframe::trial {
namespace {

using Clock = std::chrono::steady_clock;

// The trial program writes the first line once it runs, the second once it
// has done everything with the module and unloaded it.
constexpr std::string_view kStarted = "started\n";
constexpr std::string_view kDone = "started\ntried\n";
constexpr int kAnswerDescriptor = 3;

// Set in the trial program: what it loads, it tries.
std::atomic<bool> g_inTrial{false};

std::string shownLimit(std::chrono::milliseconds limit)
{
    return limit.count() % 1000 == 0 ? std::to_string(limit.count() / 1000) + " s" : std::to_string(limit.count()) + " ms";
}

// Where the trial program is: the one named, else beside the running
// program (the build folder), else where an installed tree puts it, seen
// from the program's folder and from the module's.
// The program the environment names, if it names one.
const char* namedProgram()
{
    const char* named = std::getenv(kProgramVariable);
    return named && *named ? named : nullptr;
}

std::vector<std::filesystem::path> candidates(const std::filesystem::path& module, const TrialSettings& settings)
{
    if (!settings.program.empty()) return {settings.program};
    if (const char* named = namedProgram()) return {named};
    std::vector<std::filesystem::path> found;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        found.push_back(self.parent_path() / kProgramName);
        found.push_back((self.parent_path() / DTMFRAME_TRIAL_FROM_BINDIR / kProgramName).lexically_normal());
    }
    const std::filesystem::path installed = (module.parent_path() / DTMFRAME_TRIAL_FROM_LIBDIR / kProgramName).lexically_normal();
    if (std::find(found.begin(), found.end(), installed) == found.end()) found.push_back(installed);
    return found;
}

bool isProgram(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

std::string lookedAt(const std::vector<std::filesystem::path>& paths, const TrialSettings& settings)
{
    std::string list;
    for (std::size_t i = 0; i < paths.size(); ++i)
        list += (i == 0 ? "" : i + 1 == paths.size() ? " and " : ", ") + paths[i].string();
    if (settings.program.empty() && namedProgram()) list += ", named by " + std::string(kProgramVariable);
    return "no trial program to try it in (looked for " + list + ")";
}

// How the trial process ended, as far as this process can see it.
struct End {
    enum { Running, Ended, Unseen } state = Running;  // Unseen: reaped elsewhere (SIGCHLD ignored, waitpid(-1))
    int status = 0;
};

End waitForEnd(pid_t pid, Clock::time_point deadline)
{
    for (;;) {
        int status = 0;
        const pid_t answer = ::waitpid(pid, &status, WNOHANG);
        if (answer == pid) return {End::Ended, status};
        if (answer < 0 && errno != EINTR) return {End::Unseen};
        if (answer == 0 && Clock::now() >= deadline) return {End::Running};
        if (answer == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The started trial: killed with anything it started and waited for, on
// every way out, unless it has ended and been waited for already.
class TrialProcess {
public:
    explicit TrialProcess(pid_t pid) : m_pid(pid) {}
    ~TrialProcess()
    {
        if (m_ended) return;
        // Only a process seen running is signalled: one reaped elsewhere may
        // have handed its number on.
        if (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            ::kill(-m_pid, SIGKILL);
            ::kill(m_pid, SIGKILL);
        }
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    TrialProcess(const TrialProcess&) = delete;
    TrialProcess& operator=(const TrialProcess&) = delete;

    End waitUntil(Clock::time_point deadline)
    {
        const End end = waitForEnd(m_pid, deadline);
        m_ended = end.state != End::Running;
        return end;
    }

private:
    pid_t m_pid;
    bool m_ended = false;
};

class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

std::string endedBadly(const End& end, bool started, const std::string& program)
{
    const std::string who = started ? "damaged module: trying it in a separate process"
                                    : "cannot try it: the trial program " + program;
    const std::string when = started ? " before it was done" : " before it started";
    if (end.state == End::Unseen) return who + " ended" + when;
    if (end.state == End::Running) return who + " closed its answer" + when;
    if (WIFSIGNALED(end.status))
        return who + " ended by signal " + std::to_string(WTERMSIG(end.status)) + " (" + strsignal(WTERMSIG(end.status)) + ")";
    return who + " ended with exit code " + std::to_string(WEXITSTATUS(end.status)) + when;
}

// Starts the trial program on the module and reads its answer: empty when
// it answered that it is done, else why not.
std::string runTrial(const std::string& program, const std::string& module, std::chrono::milliseconds limit)
{
    const std::string cannot = "cannot try it in a separate process: ";
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return cannot + systemCause(errno);
    FileDescriptor answer(ends[0]);
    // The writing end goes to the trial as descriptor 3; above it here, so
    // that the standard descriptors set up before do not overwrite it.
    FileDescriptor writing(::fcntl(ends[1], F_DUPFD_CLOEXEC, kAnswerDescriptor + 1));
    const int duplicated = errno;
    ::close(ends[1]);
    if (writing.get() < 0) return cannot + systemCause(duplicated);

    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, writing.get(), kAnswerDescriptor);
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, kAnswerDescriptor + 1);
    // Default dispositions and no blocked signal, whatever the host set; a
    // process group of its own, so that whatever it starts goes with it.
    sigset_t every;
    sigfillset(&every);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &every);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::string parent = std::to_string(::getpid());
    std::string programArgument = program;
    std::string moduleArgument = module;
    char* argv[] = {programArgument.data(), moduleArgument.data(), parent.data(), nullptr};
    pid_t pid = 0;
    if (const int failed = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv, environ))
        return cannot + program + ": " + systemCause(failed);
    TrialProcess trial(pid);
    writing.reset();

    const Clock::time_point deadline = Clock::now() + limit;
    std::string said;
    bool timedOut = false;
    while (said.size() < kDone.size()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd ready{answer.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(std::min<std::int64_t>(left.count(), 60'000)));
        if (polled < 0 && errno != EINTR) return cannot + "cannot wait for its answer: " + systemCause(errno);
        if (polled <= 0) continue;
        char buffer[32];
        const ssize_t got = ::read(answer.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // ended, or closed its answer
        said.append(buffer, std::size_t(got));
    }
    if (said == kDone) return {};
    const bool started = said.rfind(kStarted, 0) == 0;
    if (timedOut)
        return started ? "trying it in a separate process did not end within " + shownLimit(limit)
                       : "cannot try it: the trial program " + program + " did not start within " + shownLimit(limit);
    return endedBadly(trial.waitUntil(deadline), started, program);
}

}  // namespace

std::string problem(const std::filesystem::path& module, const TrialSettings& settings)
{
    const std::vector<std::filesystem::path> paths = candidates(module, settings);
    const auto program = std::find_if(paths.begin(), paths.end(), isProgram);
    if (program == paths.end()) return lookedAt(paths, settings);
    return runTrial(program->string(), module.string(), settings.timeLimit);
}

namespace {

bool tell(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(kAnswerDescriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(std::size_t(written));
    }
    return true;
}

void tellDone() { tell(kDone.substr(kStarted.size())); }

// Every answer of the information object that takes no argument, and the
// data categories.
void askInformation(const ModuleLibrary& library)
{
    library.dataCategories();
    const DeviceInformation information(library.createInformation());
    std::ignore = std::tuple(information.constant1(), information.manufacturerId(), information.constant101(),
                             information.bitmapId(), information.manufacturerName(), information.identNumber(),
                             information.iconId(), information.largeBitmapId(), information.deviceName(),
                             information.description(), information.constant21(), information.helpFileName(),
                             information.languageList(), information.moduleBasePath(), information.modulePath(),
                             information.versionLabel(), information.version(), information.secondVersion(),
                             information.technicalDescription(), information.buildDate());
}

// What a host does first: the calculation object, every item registered,
// its attributes asked once in ID order (as dtmframe's dump asks them),
// then its validity; the information object and its answers; then the
// module unloaded. What the module throws ends a request, not the trial: a
// host sees it and goes on. An error that stops the frame (the loader's, a
// missing export, an object the module does not make) is the host's to
// meet as well when it loads the module; the information object is asked
// without a frame then.
void tryModule(const std::filesystem::path& path)
{
    try {
        Frame frame(path);
        std::vector<DDLong> ids;
        for (const auto& item : frame.items()) ids.push_back(item->getcDefinition()->getID());
        std::stable_sort(ids.begin(), ids.end());
        for (const DDLong id : ids) {
            try {
                frame.calculate(id);
            } catch (...) {
            }
        }
        for (const DDLong id : ids) {
            try {
                frame.isValid(id);
            } catch (...) {
            }
        }
        askInformation(frame.module());
        return;
    } catch (...) {
    }
    try {
        askInformation(ModuleLibrary(path));
    } catch (...) {
    }
}

}  // namespace

bool inTrialProgram() { return g_inTrial; }

int programMain(int argc, char** argv)
{
    struct stat answer {};
    if (argc != 3 || ::fstat(kAnswerDescriptor, &answer) != 0 || !S_ISFIFO(answer.st_mode)) {
        const char usage[] = "dtmframe-trial is started by the frame library to try a module; it is no command\n";
        std::ignore = ::write(STDERR_FILENO, usage, sizeof usage - 1);
        return 2;
    }
    // Ends with the frame that started it, also when that ended before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2]) return 2;
    g_inTrial = true;
    if (!tell(kStarted)) return 2;
    // The last line is told at the end of the program, by an exit handler
    // registered before the module is loaded: it runs after every handler
    // the module leaves behind, so a module that crashes the program's end
    // fails its trial too.
    if (std::atexit(tellDone) != 0) return 2;
    tryModule(argv[1]);
    return 0;
}

}  // namespace dtmframe::trial
