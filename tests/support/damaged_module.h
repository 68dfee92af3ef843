// Damaged copies of a built module. Every change is found by reading the
// copy's own ELF headers, dynamic section, section table and relocations
// here, apart from the frame's reader, so a module built by another tool
// chain gets the same damage; and each copy says what the frame must do
// with it, not what one loader happened to do.
#pragma once

#include <elf.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"

namespace damaged_module {

// What the frame must do with a copy.
enum class Must {
    BeRefused,  // refuse it, with cause in the message
    NotCrash,   // refuse it or run it, never crash
};

struct Copy {
    std::string what;
    std::string bytes;
    Must must = Must::NotCrash;
    std::string cause;  // part of the refusal, where it is known
};

inline std::string readImage(const std::filesystem::path& path) { return test_support::fileBytes(path); }

template <class T>
T at(const std::string& image, std::size_t offset)
{
    if (offset > image.size() || sizeof(T) > image.size() - offset) throw std::runtime_error("not a module image");
    T value;
    std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}

template <class T>
void put(std::string& image, std::size_t offset, const T& value)
{
    if (offset > image.size() || sizeof(T) > image.size() - offset) throw std::runtime_error("not a module image");
    std::memcpy(image.data() + offset, &value, sizeof value);
}

// Where the parts of a module image are: file offsets of its headers and
// entries, read from the image.
struct Layout {
    std::vector<std::size_t> programHeaders;
    std::vector<std::size_t> sectionHeaders;
    std::size_t dynamic = 0;         // the dynamic section
    std::size_t dynamicEntries = 0;  // entries before DT_NULL
    std::size_t dynamicSlots = 0;    // entries the segment holds
};

inline Layout layoutOf(const std::string& image)
{
    const auto header = at<Elf64_Ehdr>(image, 0);
    Layout layout;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const std::size_t offset = header.e_phoff + i * sizeof(Elf64_Phdr);
        layout.programHeaders.push_back(offset);
        const auto segment = at<Elf64_Phdr>(image, offset);
        if (segment.p_type == PT_DYNAMIC) {
            layout.dynamic = segment.p_offset;
            layout.dynamicSlots = segment.p_filesz / sizeof(Elf64_Dyn);
        }
    }
    for (std::size_t i = 0; i < header.e_shnum; ++i) layout.sectionHeaders.push_back(header.e_shoff + i * header.e_shentsize);
    while (at<Elf64_Dyn>(image, layout.dynamic + layout.dynamicEntries * sizeof(Elf64_Dyn)).d_tag != DT_NULL)
        ++layout.dynamicEntries;
    return layout;
}

// A module image with its layout, and the questions the copies ask of it.
class Module {
public:
    explicit Module(std::string image) : m_image(std::move(image)), m_layout(layoutOf(m_image)) {}

    const std::string& image() const { return m_image; }
    const Layout& layout() const { return m_layout; }

    // The file offsets of the program headers of this type, in order.
    std::vector<std::size_t> segments(Elf64_Word type) const
    {
        std::vector<std::size_t> found;
        for (std::size_t offset : m_layout.programHeaders)
            if (at<Elf64_Phdr>(m_image, offset).p_type == type) found.push_back(offset);
        return found;
    }
    Elf64_Phdr segment(std::size_t offset) const { return at<Elf64_Phdr>(m_image, offset); }

    // The file offset of the dynamic entry of this tag, if there is one.
    std::optional<std::size_t> entry(Elf64_Sxword tag) const
    {
        for (std::size_t i = 0; i < m_layout.dynamicEntries; ++i) {
            const std::size_t offset = m_layout.dynamic + i * sizeof(Elf64_Dyn);
            if (at<Elf64_Dyn>(m_image, offset).d_tag == tag) return offset;
        }
        return std::nullopt;
    }
    std::size_t requiredEntry(Elf64_Sxword tag) const
    {
        if (const auto found = entry(tag)) return *found;
        throw std::runtime_error("the module has no dynamic entry " + std::to_string(tag));
    }
    std::uint64_t value(Elf64_Sxword tag) const { return at<Elf64_Dyn>(m_image, requiredEntry(tag)).d_un.d_val; }

    // The file offset of a loaded address.
    std::size_t fileOffset(std::uint64_t address) const
    {
        for (std::size_t offset : segments(PT_LOAD)) {
            const Elf64_Phdr load = segment(offset);
            if (address >= load.p_vaddr && address - load.p_vaddr < load.p_filesz)
                return load.p_offset + (address - load.p_vaddr);
        }
        throw std::runtime_error("address " + std::to_string(address) + " is not in the file");
    }
    // The end of the loaded image.
    std::uint64_t imageEnd() const
    {
        const Elf64_Phdr last = segment(segments(PT_LOAD).back());
        return last.p_vaddr + last.p_memsz;
    }

    // The file offset of the first section header that fits, if any.
    template <class Fits>
    std::optional<std::size_t> section(Fits fits) const
    {
        for (std::size_t offset : m_layout.sectionHeaders)
            if (fits(at<Elf64_Shdr>(m_image, offset))) return offset;
        return std::nullopt;
    }

    // The file offset of the section header of that name.
    std::size_t namedSection(const std::string& name) const
    {
        const auto header = at<Elf64_Ehdr>(m_image, 0);
        const auto names = at<Elf64_Shdr>(m_image, m_layout.sectionHeaders.at(header.e_shstrndx));
        if (const auto found = section([&](const Elf64_Shdr& s) {
                return m_image.compare(names.sh_offset + s.sh_name, name.size() + 1, name.c_str(), name.size() + 1) == 0;
            }))
            return *found;
        throw std::runtime_error("the module has no section " + name);
    }

    // The file offset of a relocation (with addend) that fits, from the
    // general table or the procedure linkage table.
    template <class Fits>
    std::size_t relocation(Fits fits) const
    {
        const std::pair<Elf64_Sxword, Elf64_Sxword> tables[] = {{DT_RELA, DT_RELASZ}, {DT_JMPREL, DT_PLTRELSZ}};
        const std::uint64_t relativeCount = entry(DT_RELACOUNT) ? value(DT_RELACOUNT) : 0;
        for (const auto& [tableTag, sizeTag] : tables) {
            if (!entry(tableTag)) continue;
            const std::size_t start = fileOffset(value(tableTag));
            for (std::size_t index = 0; index < value(sizeTag) / sizeof(Elf64_Rela); ++index) {
                const std::size_t offset = start + index * sizeof(Elf64_Rela);
                const bool relative = tableTag == DT_RELA && index < relativeCount;
                if (fits(at<Elf64_Rela>(m_image, offset), relative)) return offset;
            }
        }
        throw std::runtime_error("the module has no such relocation");
    }

    // A copy with the value at offset replaced.
    template <class T>
    std::string with(std::size_t offset, const T& value) const
    {
        std::string copy = m_image;
        put(copy, offset, value);
        return copy;
    }
    std::string withEntryValue(Elf64_Sxword tag, std::uint64_t value) const
    {
        return with(requiredEntry(tag) + offsetof(Elf64_Dyn, d_un), value);
    }
    std::string withEntryTag(Elf64_Sxword tag, Elf64_Sxword other) const
    {
        return with(requiredEntry(tag) + offsetof(Elf64_Dyn, d_tag), other);
    }

private:
    std::string m_image;
    Layout m_layout;
};

// A tag the frame's checks and the loader pass over.
constexpr Elf64_Sxword kIgnoredTag = DT_DEBUG;

// The relocation type that adds the load address to the addend.
#if defined(__x86_64__)
constexpr Elf64_Word kRelative = R_X86_64_RELATIVE;
#elif defined(__aarch64__)
constexpr Elf64_Word kRelative = R_AARCH64_RELATIVE;
#elif defined(__riscv)
constexpr Elf64_Word kRelative = R_RISCV_RELATIVE;
#endif

// The checksum the frame compares before loading (frame/checksum.h),
// computed here apart from it: the CRC-32 of the ELF header, the program
// headers and each loadable segment's bytes, with the header's fields that
// place the section table read as zeros.
inline std::string loadedChecksum(const std::string& image)
{
    std::string view = image;
    std::memset(view.data() + offsetof(Elf64_Ehdr, e_shoff), 0, sizeof(Elf64_Off));
    std::memset(view.data() + offsetof(Elf64_Ehdr, e_shentsize), 0, sizeof(Elf64_Ehdr) - offsetof(Elf64_Ehdr, e_shentsize));
    std::uint32_t crc = ~std::uint32_t(0);
    const auto add = [&](std::size_t offset, std::size_t size) {
        for (const char byte : std::string_view(view).substr(offset, size)) {
            crc ^= std::uint8_t(byte);
            for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    };
    const auto header = at<Elf64_Ehdr>(image, 0);
    add(0, sizeof header);
    add(header.e_phoff, header.e_phnum * sizeof(Elf64_Phdr));
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const auto segment = at<Elf64_Phdr>(image, header.e_phoff + i * sizeof(Elf64_Phdr));
        if (segment.p_type == PT_LOAD) add(segment.p_offset, segment.p_filesz);
    }
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", unsigned(~crc));
    return digits;
}

// The image with its checksum written again, as the build writes it: only
// its damage stands between it and loading.
inline std::string sealed(std::string image)
{
    const auto checksum = at<Elf64_Shdr>(image, Module(image).namedSection(".dtm_checksum"));
    image.replace(checksum.sh_offset, 8, loadedChecksum(image));
    return image;
}

// One copy for each check the frame makes before loading, each damaged so
// that this check, and no earlier one, refuses it with the cause given.
inline std::vector<Copy> checkedCopies(const std::string& image)
{
    const Module module(image);
    std::vector<Copy> copies;
    const auto add = [&](std::string what, std::string bytes, std::string cause) {
        copies.push_back(Copy{std::move(what), std::move(bytes), Must::BeRefused, std::move(cause)});
    };
    const auto header = [&](std::size_t field, auto value) { return module.with(field, value); };
    const std::vector<std::size_t> loads = module.segments(PT_LOAD);
    const auto load = [&](std::size_t index) { return module.segment(loads.at(index)); };
    const auto withLoad = [&](std::size_t index, auto change) {
        Elf64_Phdr segment = load(index);
        change(segment);
        return module.with(loads.at(index), segment);
    };
    const std::size_t code = [&] {
        for (std::size_t i = 0; i < loads.size(); ++i)
            if (load(i).p_flags & PF_X) return i;
        throw std::runtime_error("the module has no code segment");
    }();
    const std::size_t relro = module.segments(PT_GNU_RELRO).at(0);
    const std::size_t dynamic = module.segments(PT_DYNAMIC).at(0);
    const std::uint64_t away = module.imageEnd() + 0x1000000;

    add("cut to an ELF header's half", image.substr(0, 32), "too short for an ELF header");
    add("no ELF mark", header(1, 'X'), "not an ELF file (no ELF header)");
    add("32-bit class", header(EI_CLASS, char(ELFCLASS32)), "built for another machine");
    add("big endian", header(EI_DATA, char(ELFDATA2MSB)), "built for another machine");
    add("another machine", header(offsetof(Elf64_Ehdr, e_machine), Elf64_Half(EM_ARM)), "built for another machine");
    add("an executable", header(offsetof(Elf64_Ehdr, e_type), Elf64_Half(ET_EXEC)), "not a shared object (ELF type 2)");
    add("program headers of no size", header(offsetof(Elf64_Ehdr, e_phentsize), Elf64_Half(0)),
        "damaged (no valid program headers)");
    add("program headers past the end", header(offsetof(Elf64_Ehdr, e_phoff), Elf64_Off(image.size())),
        "damaged (program headers beyond the end of the file)");
    add("1,025 program headers", header(offsetof(Elf64_Ehdr, e_phnum), Elf64_Half(1025)),
        "damaged (more than 1024 program headers)");
    const Elf64_Phdr lastLoad = load(loads.size() - 1);
    add("cut in its last loadable segment", image.substr(0, lastLoad.p_offset + lastLoad.p_filesz / 2),
        "damaged or cut short (a segment lies beyond the end of the file)");
    add("a segment smaller in memory", withLoad(0, [](Elf64_Phdr& s) { s.p_memsz = s.p_filesz - 1; }),
        "damaged (a loadable segment is smaller in memory than in the file)");
    add("a segment 2 GiB larger in memory", withLoad(0, [](Elf64_Phdr& s) { s.p_memsz |= 0x80000000u; }),
        "damaged (a loadable segment is larger in memory than 1 GiB)");
    add("a segment at the end of the address space",
        withLoad(loads.size() - 1, [](Elf64_Phdr& s) { s.p_vaddr = ~std::uint64_t(0) - s.p_memsz / 2; }),
        "damaged (a loadable segment lies past the end of the address space)");
    add("a segment moved by a byte in the file", withLoad(0, [](Elf64_Phdr& s) { s.p_offset += 1; }),
        "damaged (a loadable segment is not aligned)");
    add("two segments swapped",
        [&] {
            std::string copy = module.with(loads.at(0), load(1));
            put(copy, loads.at(1), load(0));
            return copy;
        }(),
        "damaged (loadable segments overlap or are out of order)");
    add("the code segment moved a page back in the file, onto the one before",
        withLoad(code, [](Elf64_Phdr& s) { s.p_offset -= s.p_align; }),
        "damaged (loadable segments overlap or are out of order)");
    add("a second dynamic section", module.with(module.segments(PT_GNU_STACK).at(0), module.segment(dynamic)),
        "damaged (more than one dynamic section)");
    add("no loadable segment",
        [&] {
            std::string copy = image;
            for (std::size_t offset : loads) put(copy, offset + offsetof(Elf64_Phdr, p_type), Elf64_Word(PT_NULL));
            return copy;
        }(),
        "damaged (no loadable segment)");
    add("read-only region past the module",
        module.with(relro + offsetof(Elf64_Phdr, p_vaddr), away),
        "damaged (the region made read-only after relocation lies outside the loaded segments)");
    add("read-only region 16 MiB longer",
        module.with(relro + offsetof(Elf64_Phdr, p_memsz), module.segment(relro).p_memsz + 0x1000000),
        "damaged (the region made read-only after relocation lies outside the loaded segments)");
    add("no dynamic section", module.with(dynamic + offsetof(Elf64_Phdr, p_type), Elf64_Word(PT_NULL)),
        "damaged (no dynamic section)");
    add("dynamic section past the module", module.with(dynamic + offsetof(Elf64_Phdr, p_vaddr), away),
        "damaged (the dynamic section lies outside the loaded segments)");
    add("dynamic section without its end",
        [&] {
            std::string copy = image;
            for (std::size_t i = module.layout().dynamicEntries; i < module.layout().dynamicSlots; ++i)
                put(copy, module.layout().dynamic + i * sizeof(Elf64_Dyn), Elf64_Dyn{kIgnoredTag, {0}});
            return copy;
        }(),
        "damaged (the dynamic section has no end)");
    add("a table named twice", module.withEntryTag(DT_SYMENT, DT_STRSZ), "names its string table size twice");
    add("a table without its size", module.withEntryTag(DT_STRSZ, kIgnoredTag), "gives no size for its string table");
    add("string table far away", module.withEntryValue(DT_STRTAB, away),
        "places its string table outside the loaded segments");
    add("symbol table far away", module.withEntryValue(DT_SYMTAB, away),
        "places its symbol table outside the loaded segments");
    add("initialisation outside the code",
        module.withEntryValue(module.entry(DT_INIT) ? DT_INIT : DT_FINI, load(code).p_vaddr + load(code).p_memsz),
        module.entry(DT_INIT) ? "places its initialisation function outside the code"
                              : "places its finalisation function outside the code");
    add("a size without its table", module.withEntryTag(DT_FINI_ARRAY, kIgnoredTag),
        "gives the finalisation functions' size of a table it does not name");
    add("relocations larger than the file", module.withEntryValue(DT_RELASZ, image.size() * 24),
        "relocations' size is larger than the file");
    add("relocations' size no whole number", module.withEntryValue(DT_RELASZ, module.value(DT_RELASZ) - 1),
        "relocations' size is no whole number of entries");
    add("symbol size of 23 bytes", module.withEntryValue(DT_SYMENT, 23), "symbol size of 23 bytes is not this layout's");
    add("no symbol table", module.withEntryTag(DT_SYMTAB, kIgnoredTag), "lacks its string or symbol table");
    add("no hash table",
        [&] {
            std::string copy = image;
            for (Elf64_Sxword tag : {DT_HASH, DT_GNU_HASH})
                if (const auto found = module.entry(tag)) put(copy, *found, kIgnoredTag);
            return copy;
        }(),
        "lacks its hash table");
    add("unknown relocation type", module.withEntryValue(DT_PLTREL, 99), "gives an unknown relocation type");
    add("function table moved", module.withEntryValue(DT_FINI_ARRAY, module.value(DT_INIT_ARRAY)),
        "places its finalisation functions elsewhere than the section table");
    add("symbol versions moved", module.withEntryValue(DT_VERSYM, module.value(DT_VERSYM) + 2),
        "places its symbol versions elsewhere than the section table");
    add("string table shorter", module.withEntryValue(DT_STRSZ, module.value(DT_STRSZ) - 1),
        "places its string table elsewhere than the section table");
    add("a needed library's name past the strings", module.withEntryValue(DT_NEEDED, module.value(DT_STRSZ)),
        "places its needed library outside its string table");

    const std::size_t symbols = *module.section([](const Elf64_Shdr& s) { return s.sh_type == SHT_DYNSYM; });
    const auto symbolTable = at<Elf64_Shdr>(image, symbols);
    add("a symbol's name past the strings",
        module.with(symbolTable.sh_offset + sizeof(Elf64_Sym) + offsetof(Elf64_Sym, st_name), Elf64_Word(module.value(DT_STRSZ))),
        "damaged (a symbol's name lies outside the string table)");

    const auto relativeOne = [](const Elf64_Rela& r, bool relative) { return relative || ELF64_R_TYPE(r.r_info) == kRelative; };
    const auto withSymbol = [](const Elf64_Rela& r, bool relative) {
        return !relative && ELF64_R_TYPE(r.r_info) != kRelative && ELF64_R_SYM(r.r_info) != 0;
    };
    add("a relocation writing far away", module.with(module.relocation(relativeOne) + offsetof(Elf64_Rela, r_offset), away),
        "damaged (a relocation writes outside the loaded segments)");
    add("a relocation pointing far away",
        module.with(module.relocation(relativeOne) + offsetof(Elf64_Rela, r_addend), Elf64_Sxword(away)),
        "damaged (a relocation points outside the loaded image)");
    const std::size_t named = module.relocation(withSymbol);
    const auto type = ELF64_R_TYPE(at<Elf64_Rela>(image, named).r_info);
    add("a relocation naming a symbol past the table",
        module.with(named + offsetof(Elf64_Rela, r_info), Elf64_Xword(ELF64_R_INFO(symbolTable.sh_size / sizeof(Elf64_Sym), type))),
        "damaged (a relocation names a symbol past the symbol table)");

    const std::size_t loaded =
        *module.section([](const Elf64_Shdr& s) { return (s.sh_flags & SHF_ALLOC) && s.sh_type == SHT_PROGBITS && s.sh_size > 0; });
    add("a loaded section far away", module.with(loaded + offsetof(Elf64_Shdr, sh_addr), away),
        "damaged (a loaded section lies outside the loadable segments)");
    add("a loaded section's place in the file a byte later",
        module.with(loaded + offsetof(Elf64_Shdr, sh_offset), at<Elf64_Shdr>(image, loaded).sh_offset + 1),
        "damaged (a loadable segment's place in the file disagrees with the sections it holds)");

    // Past every check of the headers and tables: the checksum.
    const auto fileHeader = at<Elf64_Ehdr>(image, 0);
    add("cut by its section table's last byte",
        image.substr(0, fileHeader.e_shoff + std::size_t(fileHeader.e_shnum) * fileHeader.e_shentsize - 1),
        "damaged (the section table runs past the end of the file)");
    const std::size_t checksum = module.namedSection(".dtm_checksum");
    const auto names = at<Elf64_Shdr>(image, module.layout().sectionHeaders.at(fileHeader.e_shstrndx));
    add("the checksum's section renamed",
        module.with(names.sh_offset + at<Elf64_Shdr>(image, checksum).sh_name + 1, 'x'),
        "carries no checksum (no .dtm_checksum section): not a module, or a damaged one");
    add("the checksum's section a byte shorter", module.with(checksum + offsetof(Elf64_Shdr, sh_size), Elf64_Xword(7)),
        "damaged (its .dtm_checksum section is not of eight digits)");
    add("a byte of the code changed",
        module.with(load(code).p_offset + load(code).p_filesz / 2,
                    char(image.at(load(code).p_offset + load(code).p_filesz / 2) ^ 0x55)),
        "damaged (what it loads does not match its checksum)");
    return copies;
}

// The dynamic section without its relocation entries, ended by DT_NULL.
inline std::string withoutRelocations(const std::string& image, const Layout& layout)
{
    const std::set<Elf64_Sxword> relocations = {DT_RELA, DT_RELASZ, DT_RELAENT, DT_RELACOUNT,
                                                DT_JMPREL, DT_PLTRELSZ, DT_PLTREL};
    std::string copy = image;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < layout.dynamicEntries; ++i) {
        const auto entry = at<Elf64_Dyn>(image, layout.dynamic + i * sizeof(Elf64_Dyn));
        if (!relocations.count(entry.d_tag)) put(copy, layout.dynamic + kept++ * sizeof(Elf64_Dyn), entry);
    }
    for (; kept < layout.dynamicEntries; ++kept) put(copy, layout.dynamic + kept * sizeof(Elf64_Dyn), Elf64_Dyn{});
    return copy;
}

// Copies with damage that crashed the loader or the program before there
// were checks, each sealed with its checksum so that the checks behind it
// meet the damage: each dynamic entry's tag with its lowest bit flipped,
// which may be harmless (a tag the loader passes over); and the relocations
// dropped from the dynamic section, which passes every check made before
// loading and leaves the module's pointers unrelocated, so that its own
// code faults: the trial must refuse it.
inline std::vector<Copy> copies(const std::string& image)
{
    const Layout layout = layoutOf(image);
    std::vector<Copy> out;
    for (std::size_t i = 0; i < layout.dynamicEntries; ++i) {
        const std::size_t offset = layout.dynamic + i * sizeof(Elf64_Dyn);
        const Elf64_Sxword tag = at<Elf64_Dyn>(image, offset).d_tag;
        Copy copy{"dynamic entry " + std::to_string(i) + " (tag " + std::to_string(tag) + ") flipped", image, Must::NotCrash, ""};
        put(copy.bytes, offset, Elf64_Sxword(tag ^ 1));
        copy.bytes = sealed(std::move(copy.bytes));
        out.push_back(std::move(copy));
    }
    out.push_back({"relocations dropped", sealed(withoutRelocations(image, layout)), Must::BeRefused, "damaged module: "});
    return out;
}

// One byte anywhere of an image changed to another value: where, and what
// it is xor'ed with.
struct Flip {
    std::size_t offset = 0;
    char mask = 0;

    std::string what() const { return "byte " + std::to_string(offset) + " xor " + std::to_string(std::uint8_t(mask)); }
    // Made in a copy, and made again to undo it.
    void applyTo(std::string& bytes) const { bytes[offset] = char(bytes[offset] ^ mask); }
};

inline Flip randomFlip(const std::string& image, std::mt19937_64& random)
{
    const std::size_t offset = std::uniform_int_distribution<std::size_t>(0, image.size() - 1)(random);
    const auto mask = char(std::uniform_int_distribution<int>(1, 255)(random));
    return {offset, mask};
}

}  // namespace damaged_module
