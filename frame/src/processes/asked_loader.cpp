#include "processes/asked_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "posix/file_descriptor.h"
#include "posix/trust.h"
#include "processes/child_process.h"
#include "processes/trial.h"

namespace dtmframe::trial {
namespace {

// No loader says more than this when it names where it looks.
constexpr std::size_t kMaxLoaderOutput = 1 << 16;
// How long the asking takes at most, the end of what the loader started
// included: it lists itself and ends.
constexpr std::chrono::seconds kLoaderAnswerTime{10};
// Of that, the time for the loader and what it started to be ended.
constexpr std::chrono::seconds kLoaderEndTime{1};

// The trial program's environment, without what sends the loader's
// messages elsewhere or chooses them, and with LD_DEBUG=libs: whatever
// else chooses where the loader looks (GLIBC_TUNABLES, LD_HWCAP_MASK, each
// entry of them in its order) is as the trial program will have it.
std::vector<std::string> askingEnvironment()
{
    std::vector<std::string> environment;
    for (std::string& variable : trialEnvironment())
        if (!variable.starts_with("LD_DEBUG=") && !variable.starts_with("LD_DEBUG_OUTPUT=")) environment.push_back(std::move(variable));
    environment.emplace_back("LD_DEBUG=libs");
    return environment;
}

// What the pipe holds now, at most room bytes more; its descriptor in
// pipe set to -1 at its end (every writing end closed).
void readSaid(pollfd& pipe, std::string& output, std::size_t room)
{
    char buffer[4096];
    for (std::size_t read = 0; pipe.fd >= 0 && read < room;) {
        const ssize_t got = ::read(pipe.fd, buffer, std::min(sizeof buffer, room - read));
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) pipe.fd = -1;
        if (got <= 0) return;
        output.append(buffer, std::size_t(got));
        read += std::size_t(got);
    }
}

}  // namespace

std::string askLoader(const std::string& interpreter, std::string& output)
{
    const auto deadline = std::chrono::steady_clock::now() + kLoaderAnswerTime;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return "cannot be asked: " + posixio::systemCause(errno);
    const posixio::FileDescriptor reading(channel[0]);
    posixio::FileDescriptor writing(channel[1]);
    // This end never blocks; the loader's blocks its writes, so that it
    // loses nothing it says.
    if (::fcntl(reading.get(), F_SETFL, O_NONBLOCK) != 0) return "cannot be asked: " + posixio::systemCause(errno);
    // It lists itself, which loads nothing, after it looked for a library
    // to preload in the asked folder alone, saying where (LD_DEBUG=libs).
    const std::string folder(kAskedFolder);
    ChildProcess loader({interpreter,
                         {interpreter, "--library-path", folder, "--preload", "dtmframe-asked.so", "--list", interpreter},
                         askingEnvironment(),
                         writing.get(),
                         -1,
                         true});
    writing.reset();
    if (loader.error() != 0) return "cannot be asked: " + posixio::systemCause(loader.error());
    pollfd pipe[] = {{reading.get(), POLLIN, 0}};
    bool timedOut = false;
    ProcessEnd end = loader.look();
    for (; end.state == ProcessEnd::Running && output.size() <= kMaxLoaderOutput; end = loader.look()) {
        if (std::chrono::steady_clock::now() >= deadline - kLoaderEndTime) {
            timedOut = true;
            break;
        }
        if (!loader.waitFor(deadline - kLoaderEndTime, pipe)) return "cannot be waited for: " + posixio::systemCause(errno);
        readSaid(pipe[0], output, kMaxLoaderOutput + 1 - output.size());
    }
    // What it said before it ended, not waiting for the pipe's end, which
    // a child another thread forks meanwhile may hold.
    readSaid(pipe[0], output, kMaxLoaderOutput + 1 - output.size());
    // It and what it started are ended now: its reaper told, and then its
    // group killed where it has not ended by the bound.
    loader.stop();
    if (loader.reaping()) loader.waitForEnd(deadline);
    if (!loader.reaping() || end.state == ProcessEnd::Running) end = loader.look();
    const std::optional<ProcessEnd> reported = loader.reaping() ? loader.reportedEnd() : std::nullopt;
    loader.end(deadline);
    if (loader.error() != 0) return "cannot be asked: " + posixio::systemCause(loader.error());
    if (output.size() > kMaxLoaderOutput) return "said more than " + std::to_string(kMaxLoaderOutput) + " bytes";
    if (timedOut) return "did not end within " + std::to_string(kLoaderAnswerTime.count()) + " s";
    // Its reaper says how it ended; without one, its end is judged where
    // this process saw it, and a loader reaped elsewhere by what it said.
    if (loader.reaping()) {
        if (!reported) return end.state == ProcessEnd::Ended && !end.exited
                                  ? "was killed (signal " + std::to_string(end.number) + ")"
                                  : "ended without its end being seen";
        end = *reported;
    }
    if (end.state != ProcessEnd::Ended) return {};
    if (!end.exited) return "was killed (signal " + std::to_string(end.number) + ")";
    if (end.number != 0) return "ended with exit code " + std::to_string(end.number);
    return {};
}

}  // namespace dtmframe::trial
