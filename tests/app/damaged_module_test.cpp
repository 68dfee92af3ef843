// A damaged module file never crashes the program: each copy that used to
// crash the dynamic loader ends the program with exit code 1 and one line.
#include <gtest/gtest.h>

#include "program.h"
#include "support/damaged_module.h"

using app_test::ProgramRun;
using app_test::ProgramTest;

namespace {

using DamagedModuleTest = ProgramTest;

}  // namespace

TEST_F(DamagedModuleTest, EachCrashingDamageIsOneLineAndExitCode1)
{
    // Beside the object library the module needs, so that only the damage
    // stops it.
    std::filesystem::create_symlink(std::filesystem::path(TVQ_MODULE_PATH).parent_path() / "libddobjects.so",
                                    work() / "libddobjects.so");
    const std::filesystem::path path = work() / "damaged.so";
    for (const damaged_module::Copy& copy : damaged_module::copies(damaged_module::readImage(TVQ_MODULE_PATH))) {
        if (!copy.crashedTheLoader) continue;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << copy.bytes;
        const ProgramRun result = run({"--module", path.string(), "info"});
        EXPECT_EQ(result.exitCode, 1) << copy.what << ": " << result.err;
        EXPECT_EQ(result.out, "") << copy.what;
        EXPECT_EQ(result.err.rfind("dtmframe: cannot load module '" + path.string() + "': damaged", 0), 0u)
            << copy.what << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << copy.what << ": " << result.err;
    }
}
