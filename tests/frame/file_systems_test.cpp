// The sound module loads from file systems whose mappings the system lists
// with another device than stat's: a btrfs image, and an overlay whose
// lower layer holds the files, as a container's image does. The build's
// programs and libraries are copied there, and the module is loaded by the
// library and by the copied dtmframe, each with the trial program beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/program.h"
#include "frame_test_support.h"
#include "load_support.h"
#include "mounted_file_system.h"

using frame_test::FileSystem;
using frame_test::MountedFileSystem;

namespace {

class SoundModuleOn : public ::testing::TestWithParam<FileSystem> {};

TEST_P(SoundModuleOn, LoadsInTheLibraryAndInDtmframe)
{
    const std::filesystem::path built = TVQ_BINARY_DIR;
    frame_test::NotMounted notMounted;
    const auto mounted = MountedFileSystem::mount(
        GetParam(), {built / "dtmframe", built / "dtmframe-trial", built / "TVQOVPB15010201.so", built / TVQ_OBJECT_LIBRARY},
        notMounted);
    if (!mounted && notMounted.machineCannot) GTEST_SKIP() << notMounted.why;
    ASSERT_TRUE(mounted) << notMounted.why;
    const std::filesystem::path module = mounted->app() / "TVQOVPB15010201.so";

    EXPECT_EQ(frame_test::loadError(module, {.program = mounted->app() / "dtmframe-trial"}), "loaded");

    const app_test::TempDir work;
    const app_test::ProgramRun there =
        app_test::runProgram({"info"}, work.path() / "registry", work.path(), (mounted->app() / "dtmframe").string());
    ASSERT_EQ(there.exitCode, 0) << there.err;
    const app_test::ProgramRun here = app_test::runProgram({"info"}, work.path() / "registry", work.path());
    ASSERT_EQ(here.exitCode, 0) << here.err;
    // The same answers, the module's folder aside.
    std::string shown = there.out;
    const std::string folder = mounted->app().string();
    for (std::size_t at = shown.find(folder); at != std::string::npos; at = shown.find(folder, at))
        shown.replace(at, folder.size(), built.string());
    EXPECT_NE(shown, there.out);
    EXPECT_EQ(shown, here.out);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SoundModuleOn, ::testing::Values(FileSystem::Btrfs, FileSystem::Overlay),
                         [](const auto& info) { return std::string(frame_test::nameOf(info.param)); });

}  // namespace
