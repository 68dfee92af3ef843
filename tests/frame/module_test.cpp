#include <gtest/gtest.h>

#include <elf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <type_traits>

#include "frame/error.h"
#include "frame/frame.h"
#include "frame/information.h"
#include "frame/module.h"
#include "frame/registry.h"
#include "frame/text.h"
#include "frame_test_support.h"
#include "load_support.h"
#include "support/damaged_module.h"
#include "support/scoped_variable.h"

using namespace dtmframe;
using frame_test::CopyBeside;
using frame_test::kFixtureModule;
using frame_test::kNoExportsModule;
using frame_test::loadError;

// A host loads a module checked and tried: the trial program's own load, of
// the file as it is, is linked into the trial program alone
// (frame/trial/unchecked_load.cpp), and no constructor takes another way.
static_assert(!std::is_constructible_v<ModuleLibrary, std::filesystem::path, const TrialSettings*>);
static_assert(!std::is_constructible_v<Frame, std::filesystem::path, const TrialSettings*>);

TEST(ModuleLibrary, RefusesWhatIsNoModuleWithAMessage)
{
    struct Case {
        std::string path;
        std::string cause;
    };
    const Case cases[] = {
        {"/nonexistent/dir/module.so", "no such file"},
        {"/etc/passwd", "/etc/passwd"},  // the loader's own words follow the name
        {"/etc", "is a directory"},
        {kNoExportsModule, "missing export(s) GetAttributeCalculation, GetAttributeCalcDataCategory, "
                           "GetInformation, DllRegisterServer, DllUnregisterServer"},
    };
    for (const Case& c : cases) {
        const std::string message = loadError(c.path);
        EXPECT_NE(message.find("cannot load module '" + c.path + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
}

namespace {

// The causes the manual lists for the checks made before loading: the
// last cells of the table under "A damaged module" (before the trial's
// own heading), "…" standing for any text.
std::vector<std::string> documentedCauses()
{
    std::ifstream manual(TVQ_SOURCE_DIR "/docs/dtmframe.md");
    std::vector<std::string> causes;
    bool inTable = false;
    for (std::string line; std::getline(manual, line);) {
        if (line.rfind('#', 0) == 0) inTable = line == "### A damaged module";
        if (!inTable || line.rfind("| ", 0) != 0 || line.find("`") == std::string::npos) continue;
        const std::string cell = line.substr(line.rfind("| ", line.size() - 3) + 2);
        for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            const std::size_t close = cell.find('`', open + 1);
            causes.push_back(cell.substr(open + 1, close - open - 1));
            open = close;
        }
    }
    return causes;
}

// A cause of the manual as a pattern, "…" in it standing for any text.
std::regex causePattern(const std::string& cause)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string pattern;
    for (std::size_t at = 0; at < cause.size();) {
        if (cause.compare(at, ellipsis.size(), ellipsis) == 0) {
            pattern += ".*";
            at += ellipsis.size();
            continue;
        }
        if (std::string("\\^$.|?*+()[]{}").find(cause[at]) != std::string::npos) pattern += '\\';
        pattern += cause[at++];
    }
    return std::regex(pattern);
}

}  // namespace

// Each check made before loading refuses the copy damaged for it with its
// cause, and no trial is started for it; every cause the manual lists is
// one of them.
TEST(ModuleLibrary, EachCheckBeforeLoadingRefusesItsDamagedCopy)
{
    const std::vector<damaged_module::Copy> copies = damaged_module::checkedCopies(damaged_module::readImage(kFixtureModule));
    CopyBeside file(kFixtureModule, "checked");
    std::vector<std::string> messages;
    for (const damaged_module::Copy& copy : copies) {
        const std::string& path = file.write(copy.bytes);
        const std::string message = loadError(path);
        EXPECT_EQ(message.rfind("cannot load module '" + path + "': ", 0), 0u) << copy.what << ": " << message;
        EXPECT_NE(message.find(copy.cause), std::string::npos) << copy.what << ": " << message;
        EXPECT_EQ(message.find("separate process"), std::string::npos) << copy.what << ": " << message;
        messages.push_back(message);
    }
    const std::vector<std::string> causes = documentedCauses();
    EXPECT_GT(causes.size(), 30u);
    for (const std::string& cause : causes) {
        const std::regex pattern = causePattern(cause);
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return std::regex_search(m, pattern); }))
            << "no damaged copy is refused with '" << cause << "'";
    }
}

// Damage that crashed the loader or the program before there were checks:
// each copy is refused with one line or loads; the one whose pointers stay
// unrelocated passes every check and is refused by its trial.
TEST(ModuleLibrary, ADamagedModuleIsRefusedNeverCrashesTheFrame)
{
    CopyBeside file(kFixtureModule, "damaged");
    for (const damaged_module::Copy& copy : damaged_module::copies(damaged_module::readImage(kFixtureModule))) {
        const std::string message = loadError(file.write(copy.bytes));
        if (copy.must == damaged_module::Must::NotCrash && message == "loaded") continue;
        EXPECT_EQ(message.rfind("cannot load module '" + file.path() + "': ", 0), 0u) << copy.what << ": " << message;
        EXPECT_NE(message.find(copy.cause), std::string::npos) << copy.what << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << copy.what << ": " << message;
    }
}

// A large .bss is memory the loader zeroes, not damage.
TEST(ModuleLibrary, LoadsAModuleWithALargeStaticBuffer)
{
    EXPECT_EQ(loadError(std::string(TVQ_BINARY_DIR) + "/frame_large_bss_module.so"), "loaded");
}

TEST(ModuleLibrary, TakesARelativePathAsAFileNotALibraryName)
{
    // A bare name must not make the loader search the system's libraries.
    const std::string message = loadError("libc.so.6");
    EXPECT_NE(message.find("no such file"), std::string::npos) << message;
}

TEST(ModuleLibrary, AnswersCategoriesAndInformationOfTheModule)
{
    ModuleLibrary library(kFixtureModule);
    const std::vector<std::uint16_t> categories = library.dataCategories();
    ASSERT_EQ(categories.size(), 30u);
    EXPECT_EQ(categories[2], 3);
    EXPECT_EQ(categories[4], 0);

    const DeviceInformation information(library.createInformation());
    EXPECT_EQ(information.deviceName(), "Frame test device");
    EXPECT_EQ(cp1252ToUtf8(information.description()), frame_test::utf8(u8"Prüfgerät"));
    EXPECT_EQ(information.manufacturerId(), 99);
    EXPECT_EQ(information.identNumber(), 0x1234);
    EXPECT_EQ(information.roleItemName(0), "test_menu");
    EXPECT_EQ(information.roleItemName(1), "");
}

TEST(ModuleLibrary, ObjectsKeepTheModuleLoadedAfterTheLibraryIsGone)
{
    std::optional<DeviceInformation> information;
    {
        ModuleLibrary library(kFixtureModule);
        information.emplace(library.createInformation());
    }
    EXPECT_EQ(information->version(), "0.1");
}

// A factory that answers no object tells that memory ran out (host/module.h).
TEST(ModuleLibrary, AFactoryThatAnswersNoObjectNamesOutOfMemory)
{
    const ModuleLibrary library(kFixtureModule);
    const test_support::ScopedVariable noObjects("DTM_FIXTURE_NO_OBJECTS", "1");
    const auto failure = [](const auto& create) {
        try {
            create();
        } catch (const FrameError& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(failure([&] { library.createInformation(); }), "GetInformation failed: out of memory");
    EXPECT_EQ(failure([&] { library.createCalculation(); }), "GetAttributeCalculation failed: out of memory");
}

TEST(Registry, ReadsTheKeyTheModuleRegistersAndSeesItRemoved)
{
    // Run by hand, the test keeps to a registry file of its own.
    setenv("DTM_REGISTRY_FILE", (std::string(TVQ_BINARY_DIR) + "/test-registry-frame.store").c_str(), 0);
    ModuleLibrary library(kFixtureModule);
    const std::string key = "SOFTWARE\\FrameTest\\Fixture";
    library.unregisterServer();
    EXPECT_FALSE(readRegistryKey(HKEY_LOCAL_MACHINE, key));

    ASSERT_EQ(library.registerServer(), S_OK);
    const auto values = readRegistryKey(HKEY_LOCAL_MACHINE, key);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[0].name, "DLLPATH");
    EXPECT_EQ((*values)[0].type, REG_SZ);
    EXPECT_EQ((*values)[0].text(), "frame_test_module.so");
    EXPECT_EQ((*values)[1].name, "Answer");
    EXPECT_EQ((*values)[1].text(), "42");

    ASSERT_EQ(library.unregisterServer(), S_OK);
    EXPECT_FALSE(readRegistryKey(HKEY_LOCAL_MACHINE, key));
}

TEST(Registry, ShowsOtherValuesAsHexBytes)
{
    RegistryValue value{"blob", REG_BINARY, {0x00, 0xAB, 0x10}};
    EXPECT_EQ(value.text(), "00 AB 10");
}
