// Crafted files of many megabytes cost the checks before loading, and the
// section lookup of the resource reader, no more than a read of them: every
// name's end and every address is found once, never searched for again.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/mman.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "checks/elf_steps.h"
#include "frame/elf_file.h"
#include "frame_test_support.h"
#include "posix/file_descriptor.h"
#include "support/damaged_module.h"
#include "support/work_counts.h"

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

// Each crafted file below is made whole (many megabytes) or as its part
// 1/part, every count and size divided alike: work that grows with the file
// grows part times from the part to the whole, work that grows with its
// square part * part times.

// 4 MiB of dynamic entries naming needed libraries at the start of a
// 4 MiB string table whose one zero is its last byte.
std::string manyNamesWithoutEnds(std::size_t part)
{
    const std::size_t names = (std::size_t(1) << 18) / part, stringsSize = (std::size_t(4) << 20) / part;
    const std::uint64_t dynamic = afterHeaders(2), entries = names + 5;
    const std::uint64_t strings = dynamic + entries * sizeof(Elf64_Dyn), size = strings + stringsSize;
    std::string rest;
    for (const Elf64_Dyn entry : {Elf64_Dyn{DT_STRTAB, {strings}}, Elf64_Dyn{DT_STRSZ, {stringsSize}},
                                  Elf64_Dyn{DT_SYMTAB, {strings}}, Elf64_Dyn{DT_GNU_HASH, {strings}}})
        append(rest, entry);
    for (std::size_t i = 0; i < names; ++i) append(rest, Elf64_Dyn{DT_NEEDED, {0}});
    append(rest, Elf64_Dyn{DT_NULL, {0}});
    rest.append(stringsSize - 1, 'a').push_back('\0');
    return sharedObject({segment(PT_LOAD, 0, size), segment(PT_DYNAMIC, dynamic, entries * sizeof(Elf64_Dyn))}, rest);
}

// As many small loadable segments as the checks take, and 350,000
// relocations (8 MiB) that write into them in turn.
std::string manySegmentsAndRelocations(std::size_t part)
{
    const std::size_t loads = 1023 / part, relocations = 350000 / part;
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
std::string manyDynamicSections(std::size_t count, std::size_t part)
{
    count /= part;
    const std::uint64_t dynamic = afterHeaders(count + 1), entries = (std::uint64_t(8) << 20) / part / sizeof(Elf64_Dyn);
    std::vector<Elf64_Phdr> segments = {segment(PT_LOAD, 0, dynamic + entries * sizeof(Elf64_Dyn))};
    for (std::size_t i = 0; i < count; ++i) segments.push_back(segment(PT_DYNAMIC, dynamic, entries * sizeof(Elf64_Dyn)));
    std::string rest;
    for (std::uint64_t i = 0; i < entries; ++i) append(rest, Elf64_Dyn{damaged_module::kIgnoredTag, {0}});
    return sharedObject(segments, rest);
}

// 1,000 loadable segments, one after the other in memory, each mapping the
// whole file of 8 MiB.
std::string loadsOverTheWholeFile(std::size_t part)
{
    const std::size_t loads = 1000 / part;
    const std::uint64_t size = afterHeaders(loads) + (std::uint64_t(8) << 20) / part;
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
std::string manySectionsWithoutNameEnds(std::size_t part)
{
    const std::size_t sections = 60000 / part, namesSize = (std::size_t(8) << 20) / part;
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

// An image in a file in memory, which the checks read as they read a
// module file: the bytes they read are counted.
class FileInMemory {
public:
    explicit FileInMemory(const std::string& image) : m_file(memfd_create("crafted", MFD_CLOEXEC))
    {
        if (!m_file.valid() || posixio::writeAll(m_file.get(), image) != 0)
            throw std::runtime_error("cannot make a file in memory");
    }
    std::filesystem::path path() const { return "/proc/self/fd/" + std::to_string(m_file.get()); }

private:
    posixio::FileDescriptor m_file;
};

}  // namespace

// Crafted files of many megabytes are checked in work that grows with the
// file, not faster: each piece is read once at most, and where the checks
// go through the file, each entry is read and checked (two steps at least)
// and the whole takes at most twice the steps of its sixteenth times their
// sizes' ratio (a search for a name's end repeated for each name makes it
// sixteen times, a search through all segments for each relocation eight).
TEST(ElfFile, CraftedFilesOfManyMegabytesAreCheckedInWorkThatGrowsWithTheirSize)
{
    struct Case {
        const char* what;
        std::function<std::string(std::size_t part)> make;
        std::function<std::string(const ElfFile&)> read;
        std::string answer;
        std::uint64_t entries;  // of the whole that the checks go through; 0: they stop at the headers
    };
    const auto sectionLookup = [](const ElfFile& file) {
        try {
            return file.section(".rsrc");
        } catch (const ElfError& error) {
            return std::string(error.what());
        }
    };
    const auto dynamicSections = [](std::size_t count) {
        return [count](std::size_t part) { return manyDynamicSections(count, part); };
    };
    const Case cases[] = {
        {"dynamic names without ends", manyNamesWithoutEnds, loadProblem, "", 1 << 18},
        {"relocations into many segments", manySegmentsAndRelocations, loadProblem, "", 350000},
        {"100 dynamic sections without ends", dynamicSections(100), loadProblem,
         "damaged (more than one dynamic section)", 0},
        {"1,000 dynamic sections without ends", dynamicSections(1000), loadProblem,
         "damaged (more than one dynamic section)", 0},
        {"1,000 loadable segments over the whole file", loadsOverTheWholeFile, loadProblem,
         "damaged (loadable segments overlap or are out of order)", 0},
        {"section names without ends", manySectionsWithoutNameEnds, sectionLookup, "has no .rsrc section", 60000},
    };
    constexpr std::size_t kParts = 16;
    for (const Case& c : cases) {
        const std::string whole = c.make(1);
        ASSERT_GE(whole.size(), std::size_t(8) << 20) << c.what;
        // The steps the checks of a file take on this thread.
        const auto stepsOf = [&](const FileInMemory& file) {
            const std::uint64_t before = elf_steps::taken();
            EXPECT_EQ(c.read(ElfFile(file.path())), c.answer) << c.what;
            return elf_steps::taken() - before;
        };
        const FileInMemory wholeFile(whole);
        const std::uint64_t before = test_support::bytesRead();
        const std::uint64_t wholeSteps = stepsOf(wholeFile);
        const std::uint64_t read = test_support::bytesRead() - before;
        if (c.entries != 0) {
            const std::string part = c.make(kParts);
            const FileInMemory partFile(part);
            const double scaled = double(stepsOf(partFile)) * double(whole.size()) / double(part.size());
            EXPECT_GE(wholeSteps, 2 * c.entries) << c.what;
            EXPECT_LE(double(wholeSteps), 2.0 * scaled) << c.what;
        }
        // The file once, or its headers alone, and the page the count reads itself.
        const std::uint64_t headers = afterHeaders(ElfFile::ofImage(whole).header().e_phnum);
        EXPECT_LE(read, (c.entries != 0 ? whole.size() : headers) + 4096) << c.what;
    }
}

namespace {

// A check at its edge: a copy of the module just on the good side of it,
// which this check lets pass (and, where insidePasses, every check), and one
// a byte or a step over it, which this check refuses with its cause.
struct Edge {
    std::string what;
    std::string inside;
    std::string outside;
    std::string cause;
    bool insidePasses = true;
};

std::vector<Edge> edgesOf(const std::string& image)
{
    using damaged_module::at;
    const damaged_module::Module module(image);
    const std::vector<std::size_t> loads = module.segments(PT_LOAD);
    const auto load = [&](std::size_t index) { return module.segment(loads.at(index)); };
    // The image with the program headers at these offsets changed.
    const auto withHeaders = [&](const std::vector<std::pair<std::size_t, std::function<void(Elf64_Phdr&)>>>& changes) {
        std::string copy = image;
        for (const auto& [offset, change] : changes) {
            Elf64_Phdr header = at<Elf64_Phdr>(copy, offset);
            change(header);
            damaged_module::put(copy, offset, header);
        }
        return copy;
    };
    const auto withHeader = [&](std::size_t offset, const std::function<void(Elf64_Phdr&)>& change) {
        return withHeaders({{offset, change}});
    };
    const std::size_t last = loads.back(), data = loads.back(), rodata = loads.at(loads.size() - 2);
    const Elf64_Phdr dataSegment = load(loads.size() - 1), rodataSegment = load(loads.size() - 2);
    const std::size_t dynamic = module.segments(PT_DYNAMIC).at(0), relro = module.segments(PT_GNU_RELRO).at(0);
    const std::size_t stack = module.segments(PT_GNU_STACK).at(0);
    const std::uint64_t size = image.size(), imageEnd = module.imageEnd();
    const std::uint64_t dataEnd = dataSegment.p_vaddr + dataSegment.p_memsz;
    std::vector<Edge> edges;
    const auto add = [&](std::string what, std::string inside, std::string outside, std::string cause, bool passes = true) {
        edges.push_back({std::move(what), std::move(inside), std::move(outside), std::move(cause), passes});
    };

    add("an ELF header's size", image.substr(0, sizeof(Elf64_Ehdr)), image.substr(0, sizeof(Elf64_Ehdr) - 1),
        "too short for an ELF header", false);
    add("the ELF mark's last byte", image, module.with(SELFMAG - 1, 'G'), "not an ELF file (no ELF header)");
    {
        // The program headers once more at the file's end, where the header points.
        const auto header = at<Elf64_Ehdr>(image, 0);
        std::string moved = image + image.substr(header.e_phoff, header.e_phnum * sizeof(Elf64_Phdr));
        damaged_module::put(moved, offsetof(Elf64_Ehdr, e_phoff), Elf64_Off(image.size()));
        add("program headers that end with the file", moved, moved.substr(0, moved.size() - 1),
            "damaged (program headers beyond the end of the file)");
    }
    const auto toFileEnd = [&](std::uint64_t more) {
        return [=](Elf64_Phdr& s) { s.p_filesz = s.p_memsz = size - s.p_offset + more; };
    };
    add("the last loadable segment ending with the file", withHeader(last, toFileEnd(0)), withHeader(last, toFileEnd(1)),
        "damaged or cut short (a segment lies beyond the end of the file)");
    add("a segment of no bytes past the end of the file",
        withHeader(stack, [&](Elf64_Phdr& s) { s.p_offset = size + 1, s.p_filesz = 0; }),
        withHeader(stack, [&](Elf64_Phdr& s) { s.p_offset = size, s.p_filesz = 1; }),
        "damaged or cut short (a segment lies beyond the end of the file)");
    const auto memory = [](std::uint64_t bytes) { return [=](Elf64_Phdr& s) { s.p_memsz = bytes; }; };
    add("1 GiB in memory", withHeader(last, memory(std::uint64_t(1) << 30)), withHeader(last, memory((std::uint64_t(1) << 30) + 1)),
        "damaged (a loadable segment is larger in memory than 1 GiB)");
    const auto atTop = [](std::uint64_t over) {
        return [=](Elf64_Phdr& s) { s.p_vaddr = ~std::uint64_t(0) - s.p_memsz + over; };
    };
    add("the last loadable segment at the top of the address space", withHeader(last, atTop(0)), withHeader(last, atTop(1)),
        "damaged (a loadable segment lies past the end of the address space)", false);
    const auto aligned = [](std::uint64_t align) { return [=](Elf64_Phdr& s) { s.p_align = align; }; };
    add("an alignment not a power of two", withHeader(loads.at(0), aligned(2)), withHeader(loads.at(0), aligned(3)),
        "damaged (a loadable segment is not aligned)");
    // The read-only data's segment grown up to the next one, in memory
    // alone or in the file too (that one then a page later in memory).
    const std::uint64_t gapInMemory = dataSegment.p_vaddr - (rodataSegment.p_vaddr + rodataSegment.p_memsz);
    const auto grownInMemory = [&](std::uint64_t more) {
        return [=](Elf64_Phdr& s) { s.p_memsz += gapInMemory + more; };
    };
    add("loadable segments that touch in memory", withHeader(rodata, grownInMemory(0)), withHeader(rodata, grownInMemory(1)),
        "damaged (loadable segments overlap or are out of order)");
    const std::uint64_t gapInFile = dataSegment.p_offset - (rodataSegment.p_offset + rodataSegment.p_filesz);
    const auto grownInFile = [&](std::uint64_t more) {
        return [=](Elf64_Phdr& s) {
            s.p_filesz += gapInFile + more;
            s.p_memsz = std::max(s.p_memsz, s.p_filesz);
        };
    };
    add("loadable segments that touch in the file", withHeader(rodata, grownInFile(0)),
        withHeaders({{rodata, grownInFile(1)}, {data, [](Elf64_Phdr& s) { s.p_vaddr += s.p_align, s.p_paddr += s.p_align; }}}),
        "damaged (loadable segments overlap or are out of order)");
    const auto relroTo = [&](std::uint64_t over) {
        return [=](Elf64_Phdr& s) { s.p_memsz = dataEnd - s.p_vaddr + over; };
    };
    add("the read-only region up to the segment's end", withHeader(relro, relroTo(0)), withHeader(relro, relroTo(1)),
        "damaged (the region made read-only after relocation lies outside the loaded segments)");
    const auto dynamicTo = [&](std::uint64_t over) {
        return [=](Elf64_Phdr& s) { s.p_filesz = dataSegment.p_vaddr + dataSegment.p_filesz - s.p_vaddr + over; };
    };
    add("the dynamic section up to the segment's end in the file", withHeader(dynamic, dynamicTo(0)),
        withHeader(dynamic, dynamicTo(1)), "damaged (the dynamic section lies outside the loaded segments)");
    const auto dynamicSlots = [&](std::uint64_t slots) {
        return [=](Elf64_Phdr& s) { s.p_filesz = slots * sizeof(Elf64_Dyn); };
    };
    const std::uint64_t entries = module.layout().dynamicEntries;
    add("the dynamic section's end in its last slot", withHeader(dynamic, dynamicSlots(entries + 1)),
        withHeader(dynamic, dynamicSlots(entries)), "damaged (the dynamic section has no end)");

    // Tables, addresses and names at the end of where they must lie.
    const Elf64_Phdr first = load(0);
    const std::uint64_t stringsSize = module.value(DT_STRSZ);
    add("the string table at its segment's end in the file",
        module.withEntryValue(DT_STRTAB, first.p_vaddr + first.p_filesz - stringsSize),
        module.withEntryValue(DT_STRTAB, first.p_vaddr + first.p_filesz - stringsSize + 1),
        "damaged (the dynamic section places its string table outside the loaded segments)", false);
    add("the symbol table at its segment's last byte", module.withEntryValue(DT_SYMTAB, first.p_vaddr + first.p_memsz - 1),
        module.withEntryValue(DT_SYMTAB, first.p_vaddr + first.p_memsz),
        "damaged (the dynamic section places its symbol table outside the loaded segments)", false);
    const Elf64_Phdr code = [&] {
        for (std::size_t i = 0; i < loads.size(); ++i)
            if (load(i).p_flags & PF_X) return load(i);
        throw std::runtime_error("the module has no code segment");
    }();
    const Elf64_Sxword function = module.entry(DT_INIT) ? DT_INIT : DT_FINI;
    add("a function at the code's last byte", module.withEntryValue(function, code.p_vaddr + code.p_memsz - 1),
        module.withEntryValue(function, code.p_vaddr + code.p_memsz), "outside the code)");
    if (rodataSegment.p_flags & PF_X) throw std::runtime_error("the module's read-only data is executable");
    add("a function at the code's last byte, and in the read-only data", module.withEntryValue(function, code.p_vaddr + code.p_memsz - 1),
        module.withEntryValue(function, rodataSegment.p_vaddr), "outside the code)");
    add("relocations as large as the file", module.withEntryValue(DT_RELASZ, size), module.withEntryValue(DT_RELASZ, size + 1),
        "damaged (the dynamic section's relocations' size is larger than the file)", false);
    const std::size_t stringsOffset = module.fileOffset(module.value(DT_STRTAB));
    const std::uint64_t lastZero = image.substr(stringsOffset, stringsSize).rfind('\0');
    add("a needed library's name at the strings' last zero", module.withEntryValue(DT_NEEDED, lastZero),
        module.withEntryValue(DT_NEEDED, lastZero + 1),
        "damaged (the dynamic section places its needed library outside its string table)");
    const auto symbolTable = at<Elf64_Shdr>(image, *module.section([](const Elf64_Shdr& s) { return s.sh_type == SHT_DYNSYM; }));
    {
        // The string table a byte shorter in both tables, so that it ends
        // in a name: one there has no end inside it.
        const std::size_t stringsSection = module.layout().sectionHeaders.at(symbolTable.sh_link);
        std::string shorter = module.withEntryValue(DT_STRSZ, stringsSize - 1);
        damaged_module::put(shorter, stringsSection + offsetof(Elf64_Shdr, sh_size), Elf64_Xword(stringsSize - 1));
        const std::uint64_t zero = image.substr(stringsOffset, stringsSize - 1).rfind('\0');
        const damaged_module::Module shortened(shorter);
        add("a needed library's name after the last zero of strings that end in a name",
            shortened.withEntryValue(DT_NEEDED, zero), shortened.withEntryValue(DT_NEEDED, zero + 1),
            "damaged (the dynamic section places its needed library outside its string table)", false);
    }
    const std::size_t symbolName = symbolTable.sh_offset + sizeof(Elf64_Sym) + offsetof(Elf64_Sym, st_name);
    add("a symbol's name at the strings' last zero", module.with(symbolName, Elf64_Word(lastZero)),
        module.with(symbolName, Elf64_Word(lastZero + 1)), "damaged (a symbol's name lies outside the string table)");

    // Relocations at the end of what they may write and point to.
    const std::size_t relative = module.relocation(
        [](const Elf64_Rela& r, bool isRelative) { return isRelative || ELF64_R_TYPE(r.r_info) == damaged_module::kRelative; });
    add("a relocation's word ending with the segment", module.with(relative + offsetof(Elf64_Rela, r_offset), dataEnd - 8),
        module.with(relative + offsetof(Elf64_Rela, r_offset), dataEnd - 7),
        "damaged (a relocation writes outside the loaded segments)");
    add("a relocation pointing just past the image", module.with(relative + offsetof(Elf64_Rela, r_addend), Elf64_Sxword(imageEnd)),
        module.with(relative + offsetof(Elf64_Rela, r_addend), Elf64_Sxword(imageEnd + 1)),
        "damaged (a relocation points outside the loaded image)");
    const std::size_t named = module.relocation([](const Elf64_Rela& r, bool isRelative) {
        return !isRelative && ELF64_R_TYPE(r.r_info) != damaged_module::kRelative && ELF64_R_SYM(r.r_info) != 0;
    });
    const auto type = ELF64_R_TYPE(at<Elf64_Rela>(image, named).r_info);
    const std::uint64_t symbols = symbolTable.sh_size / sizeof(Elf64_Sym);
    add("a relocation naming the last symbol", module.with(named + offsetof(Elf64_Rela, r_info), Elf64_Xword(ELF64_R_INFO(symbols - 1, type))),
        module.with(named + offsetof(Elf64_Rela, r_info), Elf64_Xword(ELF64_R_INFO(symbols, type))),
        "damaged (a relocation names a symbol past the symbol table)");

    // Loaded sections ending with their segment, in memory and in the file.
    const std::size_t bss = *module.section([](const Elf64_Shdr& s) {
        return s.sh_type == SHT_NOBITS && (s.sh_flags & SHF_ALLOC) && !(s.sh_flags & SHF_TLS);
    });
    const auto bssTo = [&](std::uint64_t over) {
        return module.with(bss + offsetof(Elf64_Shdr, sh_size), Elf64_Xword(dataEnd - at<Elf64_Shdr>(image, bss).sh_addr + over));
    };
    add("zeros up to the segment's end", bssTo(0), bssTo(1), "damaged (a loaded section lies outside the loadable segments)");
    const std::uint64_t rodataEnd = rodataSegment.p_vaddr + rodataSegment.p_filesz;
    const std::size_t lastInRodata = *module.section([&](const Elf64_Shdr& s) {
        return (s.sh_flags & SHF_ALLOC) && s.sh_type != SHT_NOBITS && s.sh_size > 0 && s.sh_addr + s.sh_size == rodataEnd;
    });
    const auto sectionTo = [&](std::uint64_t over) {
        return module.with(lastInRodata + offsetof(Elf64_Shdr, sh_size),
                           Elf64_Xword(rodataEnd - at<Elf64_Shdr>(image, lastInRodata).sh_addr + over));
    };
    add("a section's contents up to the segment's end", sectionTo(0), sectionTo(1),
        "damaged (a loaded section lies outside the loadable segments)");
    return edges;
}

// count program headers: one loadable segment over the file, its dynamic
// section, and empty ones.
std::string withProgramHeaders(std::size_t count)
{
    const std::uint64_t dynamic = afterHeaders(count), strings = dynamic + 5 * sizeof(Elf64_Dyn);
    std::string rest;
    for (const Elf64_Dyn entry : {Elf64_Dyn{DT_STRTAB, {strings}}, Elf64_Dyn{DT_STRSZ, {1}}, Elf64_Dyn{DT_SYMTAB, {strings}},
                                  Elf64_Dyn{DT_GNU_HASH, {strings}}, Elf64_Dyn{DT_NULL, {0}}})
        append(rest, entry);
    rest += '\0';
    std::vector<Elf64_Phdr> segments = {segment(PT_LOAD, 0, strings + 1),
                                        segment(PT_DYNAMIC, dynamic, 5 * sizeof(Elf64_Dyn))};
    segments.resize(count, Elf64_Phdr{});
    return sharedObject(segments, rest);
}

// Why the image must not be loaded, as the module's loader says it.
std::string problemOf(const std::string& image)
{
    try {
        return loadProblem(ElfFile::ofImage(image));
    } catch (const ElfError& error) {
        return error.what();
    }
}

}  // namespace

// Each check before loading, at its edge: weakened there, a test fails.
TEST(ElfFile, EachCheckHoldsAtItsEdge)
{
    std::vector<Edge> edges = edgesOf(damaged_module::readImage(frame_test::kFixtureModule));
    edges.push_back({"1,024 program headers", withProgramHeaders(1024), withProgramHeaders(1025),
                     "damaged (more than 1024 program headers)"});
    for (const Edge& edge : edges) {
        const std::string inside = problemOf(edge.inside);
        if (edge.insidePasses)
            EXPECT_EQ(inside, "") << edge.what;
        else
            EXPECT_EQ(inside.find(edge.cause), std::string::npos) << edge.what << ": " << inside;
        const std::string outside = problemOf(edge.outside);
        EXPECT_NE(outside.find(edge.cause), std::string::npos) << edge.what << ": " << outside;
    }
}
