// A module file replaced or written to while it loads: the file the checks
// read must be the one tried and the one the loader maps, unchanged, or the
// module is refused at the step that sees it, and nothing of it stays
// loaded; in the build folder, and on file systems whose mappings the
// system lists with another device than stat's (btrfs, overlay).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "checks/load_steps.h"
#include "frame_test_support.h"
#include "load_support.h"
#include "mounted_file_system.h"
#include "support/damaged_module.h"

using dtmframe::load_steps::Step;
using frame_test::CopyBeside;
using frame_test::FileSystem;
using frame_test::kFixtureModule;
using frame_test::loadError;
using frame_test::MountedFileSystem;

namespace {

using Change = std::function<void(const std::filesystem::path&)>;

// The change made at one step of the loads in the object's life.
Step g_step;
const Change* g_change = nullptr;

void changeAtStep(Step step, const std::filesystem::path& module)
{
    if (step == g_step) (*g_change)(module);
}

class ChangeAt {
public:
    ChangeAt(Step step, const Change& change)
    {
        g_step = step;
        g_change = &change;
        dtmframe::load_steps::g_between = changeAtStep;
    }
    ~ChangeAt() { dtmframe::load_steps::g_between = nullptr; }
    ChangeAt(const ChangeAt&) = delete;
    ChangeAt& operator=(const ChangeAt&) = delete;
};

// Each change at each step, made to a copy of the fixture module in folder.
void expectRefusedAtTheStepThatSeesIt(const std::filesystem::path& folder)
{
    const std::string image = damaged_module::readImage(kFixtureModule);
    const std::string beside = (folder / "module.so").string();
    CopyBeside file(beside, "replaced");
    CopyBeside other(beside, "other");
    // The same module in another file, renamed over the path.
    const Change renamedOver = [&](const std::filesystem::path& module) {
        std::filesystem::rename(other.write(image), module);
    };
    // The same bytes written again into the same file, a moment later.
    const Change writtenTo = [&](const std::filesystem::path& module) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ofstream(module, std::ios::binary | std::ios::in | std::ios::out) << image;
    };
    // The path a symbolic link to the file, pointed at the other file: the
    // file checked stays as it is.
    const std::filesystem::path link = file.path() + ".link.so";
    const Change relinked = [&](const std::filesystem::path& module) {
        const std::filesystem::path next = link.string() + ".next";
        std::filesystem::create_symlink(other.write(image), next);
        std::filesystem::rename(next, module);
    };
    const Change untouched = [](const std::filesystem::path&) {};
    struct Case {
        std::string what;
        Step step;
        const Change& change;
        std::string cause;  // empty: loaded
        bool throughLink = false;
    };
    const std::string tried = "the file changed while it was checked and tried";
    const std::string loaded = "the file changed while it was loaded";
    const Case cases[] = {
        {"another file renamed over it after its checks", Step::Checked, renamedOver, tried},
        {"written to after its checks", Step::Checked, writtenTo, tried},
        {"another file renamed over it before the loader maps it", Step::Loading, renamedOver, loaded},
        {"written to before the loader maps it", Step::Loading, writtenTo, loaded},
        {"its link pointed at another file before the loader maps it", Step::Loading, relinked, loaded, true},
        {"left as it is", Step::Loading, untouched, ""},
    };
    for (const Case& c : cases) {
        file.write(image);
        std::filesystem::remove(link);
        std::filesystem::create_symlink(file.path(), link);
        const std::string path = c.throughLink ? link.string() : file.path();
        const ChangeAt change(c.step, c.change);
        EXPECT_EQ(loadError(path), c.cause.empty() ? "loaded" : "cannot load module '" + path + "': " + c.cause) << c.what;
        void* left = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_EQ(left, nullptr) << c.what << ": the module stayed loaded";
        if (left) dlclose(left);
    }
    std::filesystem::remove(link);
}

}  // namespace

TEST(ReplacedModuleFile, IsRefusedAtTheStepThatSeesIt)
{
    expectRefusedAtTheStepThatSeesIt(std::filesystem::path(kFixtureModule).parent_path());
}

class ReplacedModuleFileOn : public ::testing::TestWithParam<FileSystem> {};

TEST_P(ReplacedModuleFileOn, IsRefusedAtTheStepThatSeesIt)
{
    frame_test::NotMounted notMounted;
    const auto mounted = MountedFileSystem::mount(GetParam(), {}, notMounted);
    if (!mounted && notMounted.machineCannot) GTEST_SKIP() << notMounted.why;
    ASSERT_TRUE(mounted) << notMounted.why;
    expectRefusedAtTheStepThatSeesIt(mounted->app());
}

INSTANTIATE_TEST_SUITE_P(FileSystems, ReplacedModuleFileOn, ::testing::Values(FileSystem::Btrfs, FileSystem::Overlay),
                         [](const auto& info) { return std::string(frame_test::nameOf(info.param)); });

// Each btrfs subvolume numbers its inodes apart, and the system lists the
// mappings of all with the file system's device: a link pointed, before
// the loader maps the module, at a copy in another subvolume that has the
// inode number of the file checked is a change all the same.
TEST(ReplacedModuleFile, IsRefusedForACopyOfTheSameInodeNumberInAnotherSubvolume)
{
    frame_test::NotMounted notMounted;
    const auto mounted = MountedFileSystem::mount(FileSystem::Btrfs, {kFixtureModule}, notMounted);
    if (!mounted && notMounted.machineCannot) GTEST_SKIP() << notMounted.why;
    ASSERT_TRUE(mounted) << notMounted.why;
    const std::filesystem::path module = mounted->app() / std::filesystem::path(kFixtureModule).filename();
    const std::filesystem::path link = mounted->app() / "link.so";
    std::filesystem::create_symlink(module, link);
    ASSERT_EQ(mounted->makeSubvolume("other"), 0);
    // Its files take the free inode numbers in turn, from the lowest up.
    struct stat checked {};
    ASSERT_EQ(stat(module.c_str(), &checked), 0);
    const std::string image = damaged_module::readImage(kFixtureModule);
    std::filesystem::path twin;
    for (int n = 0; twin.empty() && n < 64; ++n) {
        const std::filesystem::path copy = mounted->app().parent_path() / "other" / ("copy-" + std::to_string(n) + ".so");
        std::ofstream(copy, std::ios::binary) << image;
        struct stat status {};
        ASSERT_EQ(stat(copy.c_str(), &status), 0);
        ASSERT_LE(status.st_ino, checked.st_ino);
        if (status.st_ino == checked.st_ino) twin = copy;
    }
    ASSERT_FALSE(twin.empty());
    const Change relinked = [&](const std::filesystem::path& path) {
        const std::filesystem::path next = path.string() + ".next";
        std::filesystem::create_symlink(twin, next);
        std::filesystem::rename(next, path);
    };
    const ChangeAt change(Step::Loading, relinked);
    EXPECT_EQ(loadError(link), "cannot load module '" + link.string() + "': the file changed while it was loaded");
}

// A file checked once is known while it stays as it is: loaded again, it is
// not checked again; a new file is.
TEST(ReplacedModuleFile, ACheckedFileIsKnownWhileItIsUnchanged)
{
    // A file changed in the last seconds is checked every time.
    struct stat status {};
    ASSERT_EQ(stat(kFixtureModule.c_str(), &status), 0);
    const auto age = std::chrono::seconds(time(nullptr) - std::max(status.st_mtim.tv_sec, status.st_ctim.tv_sec));
    if (age < std::chrono::seconds(3)) std::this_thread::sleep_for(std::chrono::seconds(3) - age);

    int checks = 0;
    const Change count = [&](const std::filesystem::path&) { ++checks; };
    const ChangeAt counting(Step::Checked, count);
    ASSERT_EQ(loadError(kFixtureModule), "loaded");
    checks = 0;
    ASSERT_EQ(loadError(kFixtureModule), "loaded");
    EXPECT_EQ(checks, 0);
    CopyBeside copy(kFixtureModule, "known");
    checks = 0;
    ASSERT_EQ(loadError(copy.write(damaged_module::readImage(kFixtureModule))), "loaded");
    EXPECT_EQ(checks, 1);
}
