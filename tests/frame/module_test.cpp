#include <gtest/gtest.h>

#include <elf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "frame/error.h"
#include "frame/information.h"
#include "frame/module.h"
#include "frame/registry.h"
#include "frame/text.h"
#include "frame_test_support.h"
#include "support/damaged_module.h"

using namespace dtmframe;
using frame_test::kFixtureModule;
using frame_test::kNoExportsModule;

namespace {

std::string loadError(const std::string& path)
{
    try {
        ModuleLibrary library(path);
    } catch (const ModuleLoadError& error) {
        return error.what();
    }
    return "loaded";
}

}  // namespace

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

// A damaged or foreign copy of a module is refused before the loader maps
// it (a copy cut short used to fault inside the loader).
TEST(ModuleLibrary, RefusesADamagedOrForeignCopyBeforeLoadingIt)
{
    std::ifstream in(kFixtureModule, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(image.size(), 8192u);
    struct Case {
        std::string what;
        std::string bytes;
        std::string cause;
    };
    const auto patched = [&](std::size_t at, char byte) {
        std::string copy = image;
        copy[at] = byte;
        return copy;
    };
    const Case cases[] = {
        {"cut to 1 KiB", image.substr(0, 1024), "cut short"},
        {"cut to half", image.substr(0, image.size() / 2), "cut short"},
        {"cut one byte short", image.substr(0, image.size() - 1), ""},  // only the section table is hurt
        {"header only", image.substr(0, 40), "too short"},
        {"32-bit class", patched(EI_CLASS, ELFCLASS32), "another machine"},
        {"other machine", patched(offsetof(Elf64_Ehdr, e_machine), 0x28), "another machine"},
        {"an executable", patched(offsetof(Elf64_Ehdr, e_type), ET_EXEC), "not a shared object"},
        {"no program headers", patched(offsetof(Elf64_Ehdr, e_phentsize), 0), "no valid program headers"},
    };
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("frame-damaged-" + std::to_string(getpid()) + ".so");
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const std::string message = loadError(path.string());
        if (c.cause.empty()) {
            EXPECT_EQ(message.find("cut short"), std::string::npos) << c.what << ": " << message;
            continue;
        }
        EXPECT_NE(message.find("cannot load module '" + path.string() + "'"), std::string::npos) << c.what;
        EXPECT_NE(message.find(c.cause), std::string::npos) << c.what << ": " << message;
    }
    std::filesystem::remove(path);
}

// Damaged copies of the module, beside the object library it needs: each
// one that used to crash the loader is refused, most by the checks before
// loading, the rest by the trial load in a child process; any other change
// loads or is refused, never crashes.
TEST(ModuleLibrary, ADamagedModuleIsRefusedNeverCrashesTheFrame)
{
    const std::string image = damaged_module::readImage(TVQ_MODULE_PATH);
    const std::filesystem::path path =
        std::filesystem::path(TVQ_MODULE_PATH).parent_path() / ("damaged-" + std::to_string(getpid()) + ".so");
    int refusedAfterTrialLoad = 0;
    for (const damaged_module::Copy& copy : damaged_module::copies(image)) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << copy.bytes;
        const std::string message = loadError(path.string());
        if (!copy.crashedTheLoader && message == "loaded") continue;
        EXPECT_NE(message.find("cannot load module '" + path.string() + "': damaged"), std::string::npos)
            << copy.what << ": " << message;
        refusedAfterTrialLoad += message.find("damaged module: loading it in a separate process") != std::string::npos;
        if (copy.what == "relocations dropped") {
            EXPECT_NE(message.find("damaged module: "), std::string::npos) << message;
        }
    }
    EXPECT_GT(refusedAfterTrialLoad, 0);
    std::filesystem::remove(path);
}

// The checks before loading, each on its own.
TEST(ModuleLibrary, ChecksBeforeLoadingNameTheDamage)
{
    const std::string image = damaged_module::readImage(kFixtureModule);
    const damaged_module::Layout layout = damaged_module::layoutOf(image);
    const auto entryOf = [&](Elf64_Sxword tag) {
        for (std::size_t i = 0; i < layout.dynamicEntries; ++i) {
            const std::size_t offset = layout.dynamic + i * sizeof(Elf64_Dyn);
            if (damaged_module::at<Elf64_Dyn>(image, offset).d_tag == tag) return offset;
        }
        throw std::runtime_error("no dynamic entry " + std::to_string(tag));
    };
    const auto withValue = [&](Elf64_Sxword tag, std::uint64_t value) {
        std::string copy = image;
        damaged_module::put(copy, entryOf(tag) + offsetof(Elf64_Dyn, d_un), value);
        return copy;
    };
    const auto withTag = [&](Elf64_Sxword tag, Elf64_Sxword other) {
        std::string copy = image;
        damaged_module::put(copy, entryOf(tag), other);
        return copy;
    };
    const auto stringsSize = damaged_module::at<Elf64_Dyn>(image, entryOf(DT_STRSZ)).d_un.d_val;
    const auto initArray = damaged_module::at<Elf64_Dyn>(image, entryOf(DT_INIT_ARRAY)).d_un.d_val;
    struct Case {
        const char* what;
        std::string bytes;
        const char* cause;
    };
    const Case cases[] = {
        {"string table far away", withValue(DT_STRTAB, 0x7FFF0000), "places its string table outside the loaded segments"},
        {"string table too long", withValue(DT_STRSZ, image.size()), "places its string table outside the loaded segments"},
        {"relocations too long", withValue(DT_RELASZ, image.size() * 24), "relocations' size is larger than the file"},
        {"name past the strings", withValue(DT_SONAME, stringsSize), "places its library name outside its string table"},
        {"symbol size of 23 bytes", withValue(DT_SYMENT, 23), "symbol size of 23 bytes"},
        {"init outside the code", withValue(DT_INIT, 0), "places its initialisation function outside the code"},
        {"functions table moved", withValue(DT_FINI_ARRAY, initArray),
         "places its finalisation functions elsewhere than the section table"},
        {"a table named twice", withTag(DT_SYMENT, DT_STRSZ), "names its string table size twice"},
        {"a size without its table", withTag(DT_FINI_ARRAY, DT_BIND_NOW), "finalisation functions' size of a table it does not name"},
    };
    const std::filesystem::path path =
        std::filesystem::path(kFixtureModule).parent_path() / ("checked-" + std::to_string(getpid()) + ".so");
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const std::string message = loadError(path.string());
        EXPECT_NE(message.find(c.cause), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(message.find("separate process"), std::string::npos) << c.what << ": " << message;
    }
    std::filesystem::remove(path);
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
