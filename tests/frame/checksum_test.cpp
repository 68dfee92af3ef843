// The checksum a module carries: the build writes what the frame compares,
// it covers every byte the loader reads, and nothing a stripped file loses.
#include <gtest/gtest.h>

#include <elf.h>

#include <sys/wait.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "checks/crc32_path.h"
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

// Long runs are folded by carry-less multiplication where the processor has
// it, in either encoding: zlib's value by each way the processor has, for
// every length, alignment and value to go on from, the tail of fewer than 16
// bytes and the runs too short to fold included.
TEST(Checksum, IsTheCrc32OfZlibAtEveryLengthAndAlignment)
{
    using dtmframe::Crc32Way;
    std::mt19937 random(1);
    std::string bytes(70'000, '\0');
    for (char& byte : bytes) byte = char(random());
    const auto expected = [&](std::size_t offset, std::size_t size, std::uint32_t start) {
        return std::uint32_t(::crc32_z(start, reinterpret_cast<const Bytef*>(bytes.data() + offset), size));
    };
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size <= 300; ++size) sizes.push_back(size);
    for (std::size_t size : {1023u, 1024u, 4096u, 65'536u, 69'983u}) sizes.push_back(size);
    // The folded ways this processor has.
    std::vector<Crc32Way> ways;
    if (dtmframe::crc32Way() != Crc32Way::Zlib) ways.push_back(Crc32Way::Folded);
    if (dtmframe::crc32Way() == Crc32Way::FoldedAvx) ways.push_back(Crc32Way::FoldedAvx);
    for (const std::size_t offset : {0u, 1u, 8u, 15u})
        for (const std::size_t size : sizes)
            for (const std::uint32_t start : {0u, 0xFFFFFFFFu, 0x2A17C0DEu}) {
                const std::string_view run = std::string_view(bytes).substr(offset, size);
                ASSERT_EQ(dtmframe::crc32(run, start), expected(offset, size, start))
                    << "offset " << offset << ", " << size << " bytes, from " << start;
                for (const Crc32Way way : ways)
                    ASSERT_EQ(dtmframe::crc32By(way, run, start), expected(offset, size, start))
                        << "way " << int(way) << ", offset " << offset << ", " << size << " bytes, from " << start;
            }
}

// Long runs are folded exactly where the processor multiplies without carry
// (and has SSE4.1), in the AVX encoding where it has AVX too, as the kernel
// lists its flags: so the test above tries each way wherever it can run.
TEST(Checksum, FoldsWhereTheProcessorMultipliesWithoutCarry)
{
    using dtmframe::Crc32Way;
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string flags;
    for (std::string line; flags.empty() && std::getline(cpuinfo, line);)
        if (line.rfind("flags", 0) == 0) flags = line + ' ';
    [[maybe_unused]] const auto has = [&](const char* flag) { return flags.find(' ' + std::string(flag) + ' ') != std::string::npos; };
#if defined(__x86_64__)
    const Crc32Way way = !has("pclmulqdq") || !has("sse4_1") ? Crc32Way::Zlib
                         : has("avx")                        ? Crc32Way::FoldedAvx
                                                             : Crc32Way::Folded;
#else
    const Crc32Way way = Crc32Way::Zlib;
#endif
    EXPECT_EQ(int(dtmframe::crc32Way()), int(way)) << flags;
    if (way != Crc32Way::FoldedAvx) std::cout << "this processor does not fold in the AVX encoding: not every way is tried\n";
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

namespace {

// The sealing tool's exit code on the file, its message in message; with
// environment (VARIABLE=VALUE ...) before it.
int seal(const std::string& path, std::string& message, const std::string& environment = {})
{
    const std::string errors = path + ".err";
    std::string command = environment + " " + TVQ_CHECKSUM_TOOL;
    command.append(" '").append(path).append("' 2>'").append(errors).append("'");
    const int status = std::system(command.c_str());
    message = damaged_module::readImage(errors);
    std::filesystem::remove(errors);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The sealing tool writes the checksum only into a slot inside the file and
// outside every byte the checksum covers: at the file's end, or right after
// the last loaded byte, it writes; a byte further, it refuses and leaves
// the file as it was.
TEST(Checksum, TheSealingToolWritesOnlyIntoASlotOfItsOwn)
{
    const std::string image = damaged_module::readImage(frame_test::kFixtureModule);
    const damaged_module::Module module(image);
    const std::size_t slot = module.namedSection(".dtm_checksum") + offsetof(Elf64_Shdr, sh_offset);
    const Elf64_Phdr lastLoad = module.segment(module.segments(PT_LOAD).back());
    const std::uint64_t loadedEnd = lastLoad.p_offset + lastLoad.p_filesz;
    struct Case {
        std::string what;
        std::uint64_t offset;
        std::string refusal;  // empty: written
    };
    const std::string past = "its .dtm_checksum section lies past the end of the file";
    const std::string covered = "its .dtm_checksum section lies in bytes that the checksum covers";
    const Case cases[] = {
        {"its own place", damaged_module::at<Elf64_Off>(image, slot), ""},
        {"the file's last eight bytes", image.size() - 8, ""},
        {"right after the last loaded byte", loadedEnd, ""},
        {"one byte past the end", image.size() - 7, past},
        {"a terabyte past the end", std::uint64_t(1) << 40, past},
        {"over the last loaded byte", loadedEnd - 7, covered},
        {"in the program headers", sizeof(Elf64_Ehdr), covered},
    };
    CopyBeside file(frame_test::kFixtureModule, "sealing");
    for (const Case& c : cases) {
        // The copy's own checksum zeroed, so that a written one shows.
        std::string copy = module.with(slot, Elf64_Off(c.offset));
        const std::uint64_t own = damaged_module::at<Elf64_Off>(image, slot);
        copy.replace(own, 8, "00000000");
        file.write(copy);
        std::string message;
        const int code = seal(file.path(), message);
        const std::string after = damaged_module::readImage(file.path());
        if (c.refusal.empty()) {
            EXPECT_EQ(code, 0) << c.what << ": " << message;
            EXPECT_EQ(after.substr(c.offset, 8), damaged_module::loadedChecksum(after)) << c.what;
        } else {
            EXPECT_EQ(code, 1) << c.what;
            EXPECT_EQ(message, "write-module-checksum: " + file.path() + ": " + c.refusal + "\n") << c.what;
            EXPECT_TRUE(after == copy) << c.what << ": the file was changed";
        }
    }
}

// The checksum covers the loaded bytes to their edges and the section
// table's fields of the ELF header not at all: a byte changed on each side
// of each edge.
TEST(Checksum, CoversTheLoadedBytesToTheirEdges)
{
    const std::string image = damaged_module::readImage(frame_test::kFixtureModule);
    const damaged_module::Module module(image);
    const std::string sealed = dtmframe::loadedChecksum(dtmframe::ElfFile::ofImage(image));
    struct Case {
        std::string what;
        std::size_t offset;
        bool covered;
    };
    std::vector<Case> cases = {
        {"the section table's place, its first byte", offsetof(Elf64_Ehdr, e_shoff), false},
        {"the section table's place, its last byte", offsetof(Elf64_Ehdr, e_flags) - 1, false},
        {"the flags after it", offsetof(Elf64_Ehdr, e_flags), true},
        {"the header's size", offsetof(Elf64_Ehdr, e_ehsize), true},
        {"the section table's sizes, their first byte", offsetof(Elf64_Ehdr, e_shentsize), false},
        {"the section names' index, the header's last byte", sizeof(Elf64_Ehdr) - 1, false},
    };
    const std::vector<std::size_t> loads = module.segments(PT_LOAD);
    std::uint64_t previousEnd = 0;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const Elf64_Phdr load = module.segment(loads[i]);
        const std::string name = "segment " + std::to_string(i) + "'s ";
        if (load.p_offset > previousEnd) {
            cases.push_back({name + "first byte", load.p_offset, true});
            cases.push_back({"the byte before " + name + "first", load.p_offset - 1, false});
        }
        cases.push_back({name + "last byte", load.p_offset + load.p_filesz - 1, true});
        if (load.p_filesz > (std::size_t(1) << 18)) cases.push_back({name + "second block's first byte", load.p_offset + (std::size_t(1) << 18), true});
        previousEnd = load.p_offset + load.p_filesz;
    }
    cases.push_back({"the byte after the last segment", previousEnd, false});
    CopyBeside file(frame_test::kFixtureModule, "edges");
    for (const Case& c : cases) {
        std::string copy = image;
        copy.at(c.offset) = char(copy.at(c.offset) ^ 0x20);
        const dtmframe::ElfFile read{std::filesystem::path(file.write(copy))};
        EXPECT_EQ(dtmframe::loadedChecksum(read) != sealed, c.covered) << c.what;
    }
}

// The section table's checks on the way to the checksum, at their edges: a
// copy on the good side, which finds the checksum (or passes that check),
// and one a byte or an entry over it.
TEST(Checksum, TheWayToItsSectionHoldsAtItsEdges)
{
    using damaged_module::at;
    const std::string image = damaged_module::readImage(frame_test::kFixtureModule);
    const damaged_module::Module module(image);
    const auto header = at<Elf64_Ehdr>(image, 0);
    const std::size_t checksum = module.namedSection(".dtm_checksum");
    const std::size_t namesHeader = module.layout().sectionHeaders.at(header.e_shstrndx);
    const auto names = at<Elf64_Shdr>(image, namesHeader);
    const Elf64_Word name = at<Elf64_Shdr>(image, checksum).sh_name;
    const auto field = [&](std::size_t offset, auto value) { return module.with(offset, value); };
    struct Edge {
        std::string what, inside, outside, cause;
        bool insideFindsIt = true;
    };
    const Edge edges[] = {
        {"section entries of their size", image, field(offsetof(Elf64_Ehdr, e_shentsize), Elf64_Half(sizeof(Elf64_Shdr) - 1)),
         "damaged (section entries of 63 bytes are too short)"},
        {"the names' table the last section", field(offsetof(Elf64_Ehdr, e_shstrndx), Elf64_Half(header.e_shnum - 1)),
         field(offsetof(Elf64_Ehdr, e_shstrndx), Elf64_Half(header.e_shnum)),
         "damaged (the section name table's index is past the section table)", false},
        {"a name at the names' last byte", field(checksum + offsetof(Elf64_Shdr, sh_name), Elf64_Word(names.sh_size - 1)),
         field(checksum + offsetof(Elf64_Shdr, sh_name), Elf64_Word(names.sh_size)),
         "has its name past the name table)", false},
        {"the checksum's name ending with the names", field(namesHeader + offsetof(Elf64_Shdr, sh_size), Elf64_Xword(name + 14)),
         field(namesHeader + offsetof(Elf64_Shdr, sh_size), Elf64_Xword(name + 13)), "damaged (the section name table has no end)"},
        {"a checksum of nine digits", image, field(checksum + offsetof(Elf64_Shdr, sh_size), Elf64_Xword(9)),
         "damaged (its .dtm_checksum section is not of eight digits)"},
    };
    for (const Edge& edge : edges) {
        const std::string inside = dtmframe::checksumProblem(dtmframe::ElfFile::ofImage(edge.inside));
        if (edge.insideFindsIt)
            EXPECT_EQ(inside, "") << edge.what;
        else
            EXPECT_EQ(inside.find(edge.cause), std::string::npos) << edge.what << ": " << inside;
        const std::string outside = dtmframe::checksumProblem(dtmframe::ElfFile::ofImage(edge.outside));
        EXPECT_NE(outside.find(edge.cause), std::string::npos) << edge.what << ": " << outside;
    }
}

// The sealing tool refuses, with exit code 1, a file that the frame's checks
// refuse (an executable, say), leaving it as it was; and a checksum that
// the file system fails to write, as it may tell only when the file is
// closed.
TEST(Checksum, TheSealingToolRefusesAFileTheChecksRefuseAndAFailedWrite)
{
    const std::string image = damaged_module::readImage(frame_test::kFixtureModule);
    const damaged_module::Module module(image);
    const std::string failingClose = std::string(TVQ_BINARY_DIR) + "/failing_close.so";
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    // The sanitizer's run time need not be the first library loaded.
    const std::string preloaded = "ASAN_OPTIONS='" + std::string(sanitizerOptions ? sanitizerOptions : "") +
                                  ":verify_asan_link_order=0' LD_PRELOAD='" + failingClose + "'";
    struct Case {
        std::string what;
        std::string copy;
        std::string environment;
        std::string refusal;
    };
    const Case cases[] = {
        {"an executable", module.with(offsetof(Elf64_Ehdr, e_type), Elf64_Half(ET_EXEC)), "", "not a shared object (ELF type 2)"},
        {"a write that fails when the file is closed", image, preloaded, "cannot write the checksum: Input/output error"},
    };
    CopyBeside file(frame_test::kFixtureModule, "refused-seal");
    for (const Case& c : cases) {
        file.write(c.copy);
        std::string message;
        EXPECT_EQ(seal(file.path(), message, c.environment), 1) << c.what << ": " << message;
        EXPECT_EQ(message, "write-module-checksum: " + file.path() + ": " + c.refusal + "\n") << c.what;
        if (c.environment.empty()) {
            EXPECT_TRUE(damaged_module::readImage(file.path()) == c.copy) << c.what << ": the file was changed";
        }
    }
}
