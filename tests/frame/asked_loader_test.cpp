// The loader asked where it looks for libraries, for the check of the
// trial program: what it says is read until it has ended, it is judged by
// how it ended, and nothing it started is left.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checks/trial_program.h"
#include "processes/trial.h"
#include "support/processes.h"

namespace asked_loader_test {

using dtmframe::trial::loaderSubfolders;

// A folder of the test's own, removed with it.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "asked-loader-XXXXXX").string();
        m_base = ::mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(m_base); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::string& base() const { return m_base; }
    std::string operator/(const std::string& name) const { return m_base + '/' + name; }

private:
    std::string m_base;
};

// In the text, BASE stands for the folder.
std::string placed(std::string text, const Folder& folder)
{
    for (std::size_t at = text.find("BASE"); at != std::string::npos; at = text.find("BASE", at))
        text.replace(at, 4, folder.base());
    return text;
}

// The loader asked where it looks is read until it has ended, and judged by
// how it ended: one that leaves a child holding its answer's pipe holds up
// nothing, and one that fails or is killed is not believed, whatever it
// said; one that answers and sleeps past the bound is ended at it, it and
// its children ignoring every signal that asks them to end, one that says
// too much promptly, and an answer that names what is not a plain subfolder
// is not followed. Nothing it started is left, a process that has left for a
// session of its own before the loader ended too (its reaper is its child
// subreaper). Started by posix_spawn (where the kernel refuses CLONE_PIDFD),
// its group is ended and a process in a session of its own may be left; a
// loader that ends at once may end before it is known as the process
// started, and is judged by what it said then: the cases whose answer would
// differ are tried with clone alone. What is left to this process as a host
// is reaped after.
TEST(AskedLoader, TheLoaderAskedIsJudgedByHowItEnded)
{
    const Folder scratch;
    const std::string asked = "/nonexistent/dtmframe-asked";
    const auto saying = [&asked](const std::string& list) {
        return "printf '\\t search path=" + list + "\\t\\t(x)\\n' >&2";
    };
    const std::string line = saying(asked + "/x86_64:" + asked);
    // A child left holding the pipe, its number kept to see that it ended;
    // one in a session of its own, once it has left the loader's group.
    const std::string left = scratch / "left";
    const std::string leftBehind = "sleep 1000 & echo $! >>" + left;
    const std::string leftInSession =
        "setsid sh -c 'echo $$ >>" + left + "; exec sleep 1000' & until [ -s " + left + " ]; do sleep 0.01; done";
    const std::string ignoringEnds = "trap '' TERM INT HUP; ";
    const std::string notFollowed = "its interpreter BASE/loader says it looks for libraries where this check cannot follow: ";
    struct Case {
        std::string script;
        std::string cause;      // empty: the answer is taken
        bool session = false;   // it leaves a process in a session of its own
        bool spawned = true;    // tried started by posix_spawn too
    };
    const std::vector<Case> cases = {
        {line + "; exit 0", ""},
        {saying("/usr/lib/debug/x86_64:/usr/lib/debug") + "; " + line + "; exit 0", ""},
        {line + "; " + leftBehind + "; exit 0", "", false, false},
        {line + "; " + leftInSession + "; exit 0", "", true, false},
        {leftBehind + "; exit 0", "its interpreter BASE/loader does not say where it looks for libraries", false, false},
        {line + "; exit 3", "its interpreter BASE/loader ended with exit code 3 when asked where it looks for libraries", false,
         false},
        {line + "; kill -9 $$", "its interpreter BASE/loader was killed (signal 9) when asked where it looks for libraries",
         false, false},
        // It would end by itself at 30 s, well after the bound.
        {ignoringEnds + line + "; " + leftBehind + "; " + leftInSession + "; exec 2>&-; echo $$ >>" + left + "; exec sleep 30",
         "its interpreter BASE/loader did not end within 10 s when asked where it looks for libraries", true},
        {line + "; " + leftInSession + "; head -c 300000 /dev/zero >&2; exit 0",
         "its interpreter BASE/loader said more than 65536 bytes when asked where it looks for libraries", true},
        {saying(asked + "/:" + asked), notFollowed + asked + "/:" + asked},
        {saying(asked + "/x86_64/..:" + asked), notFollowed + asked + "/x86_64/..:" + asked},
        {saying(asked + "/../etc:" + asked), notFollowed + asked + "/../etc:" + asked},
        {saying(asked + "//etc:" + asked), notFollowed + asked + "//etc:" + asked},
        {saying(asked + "/./x86_64:" + asked), notFollowed + asked + "/./x86_64:" + asked},
        {saying(asked + "/x\\001y:" + asked), notFollowed + asked + "/x\001y:" + asked},
    };
    for (const bool descriptors : {true, false})
        for (const Case& c : cases) {
            if (!descriptors && !c.spawned) continue;
            SCOPED_TRACE(c.script + (descriptors ? "" : ", started by posix_spawn"));
            std::ofstream(scratch / "loader") << "#!/bin/sh\n" << c.script << "\n";
            ASSERT_EQ(::chmod((scratch / "loader").c_str(), 0755), 0);
            dtmframe::trial::g_processDescriptors = descriptors;
            const auto answer = loaderSubfolders(scratch / "loader");
            dtmframe::trial::g_processDescriptors = true;
            EXPECT_EQ(answer.cause, placed(c.cause, scratch));
            if (c.cause.empty()) {
                EXPECT_EQ(answer.names, std::vector<std::string>{"x86_64"});
            }
            std::ifstream pids(left);
            for (pid_t pid = 0; pids >> pid;) {
                if (!c.session || descriptors) {
                    EXPECT_TRUE(test_support::killed(pid)) << "process " << pid << " outlived the check";
                }
                ::kill(pid, SIGKILL);
            }
            std::filesystem::remove(left);
            while (::waitpid(-1, nullptr, WNOHANG | __WALL) > 0) {
            }
        }
}

}  // namespace asked_loader_test
