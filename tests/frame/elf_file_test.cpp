// Crafted files of many megabytes cost the checks before loading, and the
// section lookup of the resource reader, no more than a read of them: every
// name's end and every address is found once, never searched for again.
#include <gtest/gtest.h>

#include <elf.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame/elf_file.h"
#include "frame_test_support.h"
#include "support/cpu_time.h"
#include "support/damaged_module.h"

using namespace dtmframe;

namespace {

// The machine of the modules built here.
Elf64_Half machine()
{
    return damaged_module::at<Elf64_Ehdr>(damaged_module::readImage(frame_test::kFixtureModule), 0).e_machine;
}

template <class T>
void append(std::string& image, const T& value)
{
    image.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A shared object of this machine: the program headers given, then the
// rest; its addresses are its file offsets.
std::string sharedObject(const std::vector<Elf64_Phdr>& segments, const std::string& rest)
{
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = machine();
    header.e_version = EV_CURRENT;
    header.e_phoff = sizeof header;
    header.e_ehsize = sizeof header;
    header.e_phentsize = sizeof(Elf64_Phdr);
    header.e_phnum = Elf64_Half(segments.size());
    std::string image;
    append(image, header);
    for (const Elf64_Phdr& segment : segments) append(image, segment);
    return image + rest;
}

Elf64_Phdr segment(Elf64_Word type, std::uint64_t start, std::uint64_t size)
{
    return Elf64_Phdr{type, PF_R | PF_W | PF_X, start, start, start, size, size, 1};
}

// The offset where the part after count program headers starts.
std::uint64_t afterHeaders(std::size_t count) { return sizeof(Elf64_Ehdr) + count * sizeof(Elf64_Phdr); }

// 4 MiB of dynamic entries naming needed libraries at the start of a
// 4 MiB string table whose one zero is its last byte.
std::string manyNamesWithoutEnds()
{
    const std::size_t names = std::size_t(1) << 18, stringsSize = std::size_t(4) << 20;
    const std::uint64_t dynamic = afterHeaders(2), entries = names + 5;
    const std::uint64_t strings = dynamic + entries * sizeof(Elf64_Dyn), size = strings + stringsSize;
    std::string rest;
    for (const Elf64_Dyn entry : {Elf64_Dyn{DT_STRTAB, {strings}}, Elf64_Dyn{DT_STRSZ, {stringsSize}},
                                  Elf64_Dyn{DT_SYMTAB, {strings}}, Elf64_Dyn{DT_GNU_HASH, {strings}}})
        append(rest, entry);
    for (std::size_t i = 0; i < names; ++i) append(rest, Elf64_Dyn{DT_NEEDED, {0}});
    append(rest, Elf64_Dyn{DT_NULL, {0}});
    rest += std::string(stringsSize - 1, 'a') + '\0';
    return sharedObject({segment(PT_LOAD, 0, size), segment(PT_DYNAMIC, dynamic, entries * sizeof(Elf64_Dyn))}, rest);
}

// As many small loadable segments as the checks take, and 350,000
// relocations (8 MiB) that write into them in turn.
std::string manySegmentsAndRelocations()
{
    const std::size_t loads = 1023, relocations = 350000;
    const std::uint64_t dynamic = afterHeaders(loads + 1), entries = 7;
    const std::uint64_t strings = dynamic + entries * sizeof(Elf64_Dyn), table = strings + 8;
    const std::uint64_t size = table + relocations * sizeof(Elf64_Rela);
    // Segments of 16 bytes over the headers, the last one over the rest.
    std::vector<Elf64_Phdr> segments;
    for (std::size_t i = 0; i + 1 < loads; ++i) segments.push_back(segment(PT_LOAD, i * 16, 16));
    segments.push_back(segment(PT_LOAD, (loads - 1) * 16, size - (loads - 1) * 16));
    segments.push_back(segment(PT_DYNAMIC, dynamic, entries * sizeof(Elf64_Dyn)));
    std::string rest;
    for (const Elf64_Dyn entry :
         {Elf64_Dyn{DT_STRTAB, {strings}}, Elf64_Dyn{DT_STRSZ, {8}}, Elf64_Dyn{DT_SYMTAB, {strings}},
          Elf64_Dyn{DT_GNU_HASH, {strings}}, Elf64_Dyn{DT_RELA, {table}},
          Elf64_Dyn{DT_RELASZ, {relocations * sizeof(Elf64_Rela)}}, Elf64_Dyn{DT_NULL, {0}}})
        append(rest, entry);
    rest += std::string(7, 'a') + '\0';
    for (std::size_t i = 0; i < relocations; ++i) {
        const std::uint64_t target = (i % (loads - 1)) * 16;
        append(rest, Elf64_Rela{target, ELF64_R_INFO(0, damaged_module::kRelative), Elf64_Sxword(target)});
    }
    return sharedObject(segments, rest);
}

// count dynamic sections over the same 8 MiB of entries without an end,
// in one loadable segment.
std::string manyDynamicSections(std::size_t count)
{
    const std::uint64_t dynamic = afterHeaders(count + 1), entries = (std::uint64_t(8) << 20) / sizeof(Elf64_Dyn);
    std::vector<Elf64_Phdr> segments = {segment(PT_LOAD, 0, dynamic + entries * sizeof(Elf64_Dyn))};
    for (std::size_t i = 0; i < count; ++i) segments.push_back(segment(PT_DYNAMIC, dynamic, entries * sizeof(Elf64_Dyn)));
    std::string rest;
    for (std::uint64_t i = 0; i < entries; ++i) append(rest, Elf64_Dyn{damaged_module::kIgnoredTag, {0}});
    return sharedObject(segments, rest);
}

// 1,000 loadable segments, one after the other in memory, each mapping the
// whole file of 8 MiB.
std::string loadsOverTheWholeFile()
{
    const std::size_t loads = 1000;
    const std::uint64_t size = afterHeaders(loads) + (std::uint64_t(8) << 20);
    std::vector<Elf64_Phdr> segments;
    for (std::size_t i = 0; i < loads; ++i) {
        Elf64_Phdr load = segment(PT_LOAD, 0, size);
        load.p_vaddr = load.p_paddr = i * size;
        segments.push_back(load);
    }
    return sharedObject(segments, std::string(size - afterHeaders(loads), '\0'));
}

// 60,000 section headers over a name table of 8 MiB whose one zero is its
// last byte, every header's name at its start.
std::string manySectionsWithoutNameEnds()
{
    const std::size_t sections = 60000, namesSize = std::size_t(8) << 20;
    const std::uint64_t table = afterHeaders(0), names = table + sections * sizeof(Elf64_Shdr);
    std::string image = sharedObject({}, "");
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    header.e_shoff = table;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = Elf64_Half(sections);
    header.e_shstrndx = 0;
    std::memcpy(image.data(), &header, sizeof header);
    Elf64_Shdr section{};
    section.sh_type = SHT_STRTAB;
    section.sh_offset = names;
    section.sh_size = namesSize;
    for (std::size_t i = 0; i < sections; ++i) append(image, section);
    return image + std::string(namesSize - 1, 'a') + '\0';
}

}  // namespace

TEST(ElfFile, CraftedFilesOfManyMegabytesAreCheckedInAFractionOfASecond)
{
    struct Case {
        const char* what;
        std::string image;
        std::function<std::string(const ElfFile&)> read;
        std::string answer;
    };
    const auto sectionLookup = [](const ElfFile& file) {
        try {
            return file.section(".rsrc");
        } catch (const ElfError& error) {
            return std::string(error.what());
        }
    };
    const Case cases[] = {
        {"dynamic names without ends", manyNamesWithoutEnds(), loadProblem, ""},
        {"relocations into many segments", manySegmentsAndRelocations(), loadProblem, ""},
        {"100 dynamic sections without ends", manyDynamicSections(100), loadProblem,
         "damaged (more than one dynamic section)"},
        {"1,000 dynamic sections without ends", manyDynamicSections(1000), loadProblem,
         "damaged (more than one dynamic section)"},
        {"1,000 loadable segments over the whole file", loadsOverTheWholeFile(), loadProblem,
         "damaged (loadable segments overlap or are out of order)"},
        {"section names without ends", manySectionsWithoutNameEnds(), sectionLookup, "has no .rsrc section"},
    };
    for (const Case& c : cases) {
        ASSERT_GE(c.image.size(), std::size_t(8) << 20) << c.what;
        const auto start = test_support::processCpuTime();
        EXPECT_EQ(c.read(ElfFile::ofImage(c.image)), c.answer) << c.what;
        EXPECT_LT(test_support::processCpuTime() - start, std::chrono::milliseconds(500)) << c.what;
    }
}
