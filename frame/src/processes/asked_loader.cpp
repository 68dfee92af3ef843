#include "processes/asked_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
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
    // Started directly, it holds the pipe as its descriptor 3 as well, by
    // which it is known as the process started.
    const std::string folder(kAskedFolder);
    const SpawnRequest request{interpreter,
                               {interpreter, "--library-path", folder, "--preload", "dtmframe-asked.so", "--list", interpreter},
                               askingEnvironment(),
                               writing.get(),
                               writing.get()};
    std::string said(kMaxLoaderOutput + 1, '\0');
    const std::optional<ReapedRun> reaped = runReaped(request, reading.get(), said, kLoaderAnswerTime - kLoaderEndTime, kLoaderAnswerTime);
    ProcessEnd end;
    int left = 0;
    if (reaped) {
        // Its reaper has run it and ended it, with all it started.
        if (reaped->error != 0) return "cannot be asked: " + posixio::systemCause(reaped->error);
        output.assign(said, 0, reaped->said);
        end = reaped->end;
        left = reaped->left;
    } else {
        // Started directly, its group is ended with it: a process it left
        // in a session of its own is not.
        ChildProcess loader(request);
        writing.reset();
        if (loader.error() != 0) return "cannot be asked: " + posixio::systemCause(loader.error());
        pollfd pipe[] = {{reading.get(), POLLIN, 0}};
        end = loader.look();
        for (; (end.state == ProcessEnd::Running || (!loader.watched() && pipe[0].fd >= 0)) && output.size() <= kMaxLoaderOutput;
             end = loader.look()) {
            if (std::chrono::steady_clock::now() >= deadline - kLoaderEndTime) break;
            if (!loader.waitFor(deadline - kLoaderEndTime, pipe)) return "cannot be waited for: " + posixio::systemCause(errno);
            readSaid(pipe[0], output, kMaxLoaderOutput + 1 - output.size());
        }
        // What it said before it ended, not waiting for the pipe's end, which
        // a child another thread forks meanwhile may hold.
        readSaid(pipe[0], output, kMaxLoaderOutput + 1 - output.size());
        if (end.state == ProcessEnd::Running) end = loader.look();
        if (end.state == ProcessEnd::Ended) loader.reap();
        loader.end(deadline);
        // One not watched is judged by what it said, once its pipe has ended.
        if (!loader.watched() && pipe[0].fd >= 0) end.state = ProcessEnd::Running;
    }
    if (output.size() > kMaxLoaderOutput) return "said more than " + std::to_string(kMaxLoaderOutput) + " bytes";
    if (end.state == ProcessEnd::Running || left == ETIMEDOUT)
        return "did not end within " + std::to_string(kLoaderAnswerTime.count()) + " s";
    // Without /proc what it started cannot be found to be ended.
    if (left == ENOENT) return "left processes that cannot be found without /proc";
    if (left != 0) return "left processes that could not be ended: " + posixio::systemCause(left);
    // A loader reaped elsewhere is judged by what it said; one whose reaper
    // was ended before it is not.
    if (end.state == ProcessEnd::Unseen) return reaped ? "ended without its end being seen" : std::string();
    if (!end.exited) return "was killed (signal " + std::to_string(end.number) + ")";
    if (end.number != 0) return "ended with exit code " + std::to_string(end.number);
    return {};
}

}  // namespace dtmframe::trial
