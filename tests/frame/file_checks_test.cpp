// How the loader and the resource reader refuse a path that reaches no
// regular file: each cause in words of its own, found without waiting on
// the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "frame/error.h"
#include "frame/module.h"
#include "frame/resources.h"

using namespace dtmframe;

namespace {

struct Refusals {
    std::string load;  // the loader's message
    std::string read;  // the resource reader's
};

Refusals refusals(const std::string& path)
{
    Refusals said{"loaded", "read"};
    try {
        ModuleLibrary library(path);
    } catch (const FrameError& error) {
        said.load = error.what();
    }
    try {
        readElfSection(path, ".rsrc");
    } catch (const FrameError& error) {
        said.read = error.what();
    }
    return said;
}

// The refusals seen by a user who may not search every directory: this
// process's own unless it runs as root, else those of a child that gave up
// root's rights; nothing when it cannot.
std::optional<Refusals> unprivilegedRefusals(const std::string& path)
{
    if (geteuid() != 0) return refusals(path);
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) {
            const Refusals said = refusals(path);
            const std::string message = said.load + '\0' + said.read;
            if (write(channel[1], message.data(), message.size()) != ssize_t(message.size())) _exit(1);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) message.append(buffer, std::size_t(got));
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    const std::size_t split = message.find('\0');
    if (split == std::string::npos) return std::nullopt;
    return Refusals{message.substr(0, split), message.substr(split + 1)};
}

class FileChecks : public ::testing::Test {
protected:
    FileChecks()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "file-checks-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_work = pattern;
        std::filesystem::permissions(m_work, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec);
    }
    ~FileChecks() override
    {
        std::error_code ignored;
        std::filesystem::permissions(m_work / "locked", std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_work, ignored);
    }
    const std::filesystem::path& work() const { return m_work; }

private:
    std::filesystem::path m_work;
};

}  // namespace

TEST_F(FileChecks, APathThatReachesNoRegularFileIsRefusedWithItsOwnCause)
{
    const std::string fifo = (work() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader that waited on the FIFO would find this writer and go on: a
    // wait shows in the program's tests, the cause here.
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    std::filesystem::create_symlink("loop-b", work() / "loop-a");
    std::filesystem::create_symlink("loop-a", work() / "loop-b");
    std::ofstream(work() / "file") << "x";
    std::filesystem::create_directory(work() / "locked");
    std::filesystem::copy_file(TVQ_MODULE_PATH, work() / "locked" / "module.so");
    std::filesystem::permissions(work() / "locked", std::filesystem::perms::none);

    struct Case {
        std::string path;
        std::string cause;
        bool unprivileged = false;
    };
    const Case cases[] = {
        {(work() / "missing.so").string(), "no such file"},
        {work().string(), "is a directory"},
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/null", "is a character device, not a regular file"},
        {(work() / "loop-a").string(), "its symbolic links loop (or nest deeper than the system follows)"},
        {(work() / "file" / "module.so").string(), "no such file (a part of its path is not a directory)"},
        {(work() / std::string(300, 'm').append(".so")).string(), "its name is too long"},
        {(work() / "locked" / "module.so").string(), "a directory on its path cannot be searched (permission denied)",
         true},
    };
    for (const Case& c : cases) {
        const std::optional<Refusals> said = c.unprivileged ? unprivilegedRefusals(c.path) : refusals(c.path);
        if (!said) {
            std::cout << "not shown, no user to search as: " << c.cause << std::endl;
            continue;
        }
        EXPECT_EQ(said->load, "cannot load module '" + c.path + "': " + c.cause);
        EXPECT_EQ(said->read, c.path + ": " + c.cause);
    }
    close(writer);
}
