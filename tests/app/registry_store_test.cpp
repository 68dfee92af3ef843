// The registry store as the program meets it: too large, locked by another
// process, changed by another process meanwhile, or under an unusable home.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "posix/file_descriptor.h"
#include "program.h"

using app_test::ProgramRun;
using namespace std::chrono_literals;

namespace {

using RegistryStoreTest = app_test::ProgramTest;

std::string readFailure(const std::string& store, const std::string& cause)
{
    return "dtmframe: the registry store cannot be read: " + store + ": " + cause + " (DTM_REGISTRY_FILE=" + store +
           ")\n";
}

// Whether a process other than this one has the file open.
bool openElsewhere(const std::filesystem::path& file)
{
    std::error_code ignored;
    for (const auto& process : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string pid = process.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(getpid())) continue;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", ignored))
            if (std::filesystem::read_symlink(fd.path(), ignored) == file) return true;
    }
    return false;
}

// An environment variable set for a test, put back after it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* previous = std::getenv(name)) m_previous = previous;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { m_previous ? setenv(m_name, m_previous->c_str(), 1) : unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

}  // namespace

// A store past its bound is refused before it is read, and one of blank
// lines under it costs no more than its size: both in one line, at once.
TEST_F(RegistryStoreTest, AStoreIsReadWithinItsBound)
{
    const std::string store = registryFile().string();
    std::ofstream(registryFile()) << "";
    const ProgramRun small = run({"register"});
    ASSERT_EQ(small.err, readFailure(store, "an empty file, not a registry store"));

    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string cause;
    } cases[] = {
        {"a sparse file of 1 GiB", [&] { std::filesystem::resize_file(registryFile(), std::uintmax_t{1} << 30); },
         "larger than a registry store may be (16 MiB)"},
        {"one byte past the bound", [&] { std::filesystem::resize_file(registryFile(), (16u << 20) + 1); },
         "larger than a registry store may be (16 MiB)"},
        {"8 MB of blank lines", [&] { std::ofstream(registryFile()) << std::string(8'000'000, '\n'); },
         "not a registry store, or damaged"},
        {"blank lines up to the bound", [&] { std::ofstream(registryFile()) << std::string(16u << 20, '\n'); },
         "not a registry store, or damaged"},
    };
    for (const auto& c : cases) {
        c.arrange();
        const ProgramRun result = run({"register"});
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.err, readFailure(store, c.cause)) << c.what;
        EXPECT_LT(result.cpuTime - small.cpuTime, 2s) << c.what;
        // The store is read a few times, each into memory of its size.
        EXPECT_LT(result.touchedKb - small.touchedKb, 4 * (16 << 10)) << c.what;
    }
}

// Another process holding the writers' lock ends a write after its wait,
// in one line that says so; a key that another process deletes while the
// register waits is named as the cause of its failure.
TEST_F(RegistryStoreTest, AHeldLockEndsTheWaitAndADeletedKeyIsNamed)
{
    const std::string store = registryFile().string();
    const std::filesystem::path lockFile = store + ".lock";
    posixio::FileDescriptor lock(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(lock.valid());
    ASSERT_EQ(::flock(lock.get(), LOCK_EX), 0);

    const auto start = std::chrono::steady_clock::now();
    const ProgramRun waited = run({"register"});
    EXPECT_GE(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(waited.exitCode, 1);
    EXPECT_EQ(waited.out, "");
    EXPECT_EQ(waited.err, "dtmframe: DllRegisterServer failed (0x80040201): the registry store cannot be written: " +
                              lockFile.string() + ": another process holds the writers' lock (a write waits 10 s for it "
                              "at most) (DTM_REGISTRY_FILE=" + store + ")\n");
    EXPECT_FALSE(std::filesystem::exists(registryFile()));

    // The key exists; the register waits to write its first value, and the
    // key is deleted meanwhile.
    lock.reset();
    ASSERT_EQ(run({"register"}).exitCode, 0);
    lock.reset(::open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(lock.get(), LOCK_EX), 0);
    ProgramRun raced;
    std::thread registering([&] { raced = run({"register"}); });
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!openElsewhere(lockFile) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    std::ofstream(registryFile()) << "tvq-registry 1\nK LM\nK CU\nE 2\n";
    lock.reset();
    registering.join();
    EXPECT_EQ(raced.exitCode, 1);
    EXPECT_EQ(raced.err, "dtmframe: DllRegisterServer failed (0x80040201): another process deleted the registration "
                         "key meanwhile (DTM_REGISTRY_FILE=" + store + ")\n");
}

// The default store under a home that is a file: the message names the
// store and the folder that cannot be made.
TEST_F(RegistryStoreTest, AnUnusableHomeIsNamedThroughTheStore)
{
    const std::filesystem::path home = work() / "home";
    std::ofstream(home) << "x";
    const ScopedVariable homeVariable("HOME", home.c_str());
    const ScopedVariable stateVariable("XDG_STATE_HOME", nullptr);
    const ProgramRun result = app_test::runProgram({"register"}, "", work());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "dtmframe: DllRegisterServer failed (0x80040201): the registry store cannot be written: " +
                              home.string() + "/.local/state/tvq-dtm/registry: its folder cannot be made (" + home.string() +
                              "/.local: no such file (a part of its path is not a directory)) (the per-user default store)\n");
}
