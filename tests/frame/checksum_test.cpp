// The checksum a module carries: the build writes what the frame compares,
// it covers every byte the loader reads, and nothing a stripped file loses.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/checksum.h"
#include "frame/elf_file.h"
#include "frame_test_support.h"
#include "load_support.h"
#include "support/damaged_module.h"

using frame_test::CopyBeside;
using frame_test::loadError;

namespace {

const std::string kModule = TVQ_MODULE_PATH;

}  // namespace

TEST(Checksum, IsTheCrc32OfZlib)
{
    EXPECT_EQ(dtmframe::crc32(""), 0u);
    EXPECT_EQ(dtmframe::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(dtmframe::crc32("6789", dtmframe::crc32("12345")), 0xCBF43926u);
}

// What the build wrote agrees with the frame and with the checksum computed
// apart from the frame, for the module and for a module of the tests.
TEST(Checksum, EachBuiltModuleCarriesTheChecksumOfWhatItLoads)
{
    for (const std::string& path : {kModule, frame_test::kFixtureModule, frame_test::kNoExportsModule}) {
        const std::string image = damaged_module::readImage(path);
        EXPECT_EQ(damaged_module::sealed(image), image) << path;
        const dtmframe::ElfFile file{std::filesystem::path(path)};
        EXPECT_EQ(dtmframe::loadedChecksum(file), damaged_module::loadedChecksum(image)) << path;
        EXPECT_EQ(dtmframe::checksumProblem(file), "") << path;
    }
}

// A byte changed where the loader reads it refuses the module before any of
// its code runs, whatever section holds it; a byte changed where the loader
// does not read, or the file stripped, leaves it loading.
TEST(Checksum, CoversWhatTheLoaderReadsAndNothingElse)
{
    const std::string image = damaged_module::readImage(kModule);
    const damaged_module::Module module(image);
    const auto inSection = [&](const std::string& name) {
        const auto section = damaged_module::at<Elf64_Shdr>(image, module.namedSection(name));
        return std::size_t(section.sh_offset + section.sh_size / 2);
    };
    struct Case {
        std::string where;
        std::size_t offset;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"the ELF header's padding", EI_PAD, true},
        {"the code", inSection(".text"), true},
        {"the constant data", inSection(".rodata"), true},
        {"the unwinding tables", inSection(".eh_frame"), true},
        {"the data made read-only after relocation", inSection(".data.rel.ro"), true},
        {"the data", inSection(".data"), true},
        {"the checksum", inSection(".dtm_checksum"), true},
        {"the symbol table", inSection(".symtab"), false},
        {"the symbol names", inSection(".strtab"), false},
        {"the compiler's note", inSection(".comment"), false},
    };
    CopyBeside file(kModule, "checksum");
    for (const Case& c : cases) {
        std::string copy = image;
        copy.at(c.offset) = char(copy.at(c.offset) ^ 0x20);
        EXPECT_EQ(loadError(file.write(copy)), c.refused ? "cannot load module '" + file.path() +
                                                               "': damaged (what it loads does not match its checksum)"
                                                         : "loaded")
            << c.where;
    }

    file.write(image);
    ASSERT_EQ(std::system((std::string(TVQ_STRIP) + " '" + file.path() + "'").c_str()), 0);
    EXPECT_LT(damaged_module::readImage(file.path()).size(), image.size());
    EXPECT_EQ(loadError(file.path()), "loaded");
}
