// A module file replaced or written to while it loads: the file the checks
// read must be the one tried and the one the loader maps, unchanged, or the
// module is refused at the step that sees it, and nothing of it stays
// loaded.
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

#include "frame_test_support.h"
#include "load_steps.h"
#include "load_support.h"
#include "support/damaged_module.h"

using dtmframe::load_steps::Step;
using frame_test::CopyBeside;
using frame_test::kFixtureModule;
using frame_test::loadError;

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

}  // namespace

TEST(ReplacedModuleFile, IsRefusedAtTheStepThatSeesIt)
{
    const std::string image = damaged_module::readImage(kFixtureModule);
    CopyBeside file(kFixtureModule, "replaced");
    CopyBeside other(kFixtureModule, "other");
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
