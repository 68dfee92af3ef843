// Damaged copies of a built module, each with one field changed that used to
// crash the dynamic loader (or the program when it unloaded the module): the
// fields are found by reading the copy's ELF headers here, apart from the
// frame's own reader.
#pragma once

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace damaged_module {

struct Copy {
    std::string what;
    std::string bytes;
    bool crashedTheLoader = false;  // else the change may be harmless: loaded or refused
};

inline std::string readImage(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T>
T at(const std::string& image, std::size_t offset)
{
    if (offset + sizeof(T) > image.size()) throw std::runtime_error("not a module image");
    T value;
    std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}

template <class T>
void put(std::string& image, std::size_t offset, const T& value)
{
    std::memcpy(image.data() + offset, &value, sizeof value);
}

struct Layout {
    std::vector<std::size_t> programHeaders;  // offsets of the headers
    std::size_t dynamic = 0;                  // offset of the dynamic section
    std::size_t dynamicEntries = 0;           // entries before DT_NULL
};

inline Layout layoutOf(const std::string& image)
{
    const auto header = at<Elf64_Ehdr>(image, 0);
    Layout layout;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const std::size_t offset = header.e_phoff + i * sizeof(Elf64_Phdr);
        layout.programHeaders.push_back(offset);
        if (at<Elf64_Phdr>(image, offset).p_type == PT_DYNAMIC) layout.dynamic = at<Elf64_Phdr>(image, offset).p_offset;
    }
    while (at<Elf64_Dyn>(image, layout.dynamic + layout.dynamicEntries * sizeof(Elf64_Dyn)).d_tag != DT_NULL)
        ++layout.dynamicEntries;
    return layout;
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

// The copies: each dynamic entry's tag with its lowest bit flipped; each
// loadable segment 2 GiB larger in memory; the region made read-only after
// relocation moved or made longer; the relocations dropped from the dynamic
// section, which passes every check made before loading.
inline std::vector<Copy> copies(const std::string& image)
{
    // Tags whose flip crashed the loader of a module built here.
    const std::set<Elf64_Sxword> crashing = {DT_NEEDED,     DT_STRTAB,  DT_SYMTAB,   DT_STRSZ,        DT_RELA,
                                             DT_RELASZ,     DT_RELAENT, DT_JMPREL,   DT_PLTRELSZ,     DT_INIT_ARRAYSZ,
                                             DT_FINI_ARRAY, DT_VERSYM,  DT_VERNEED, DT_FINI_ARRAYSZ};
    const Layout layout = layoutOf(image);
    std::vector<Copy> out;
    for (std::size_t i = 0; i < layout.dynamicEntries; ++i) {
        const std::size_t offset = layout.dynamic + i * sizeof(Elf64_Dyn);
        const Elf64_Sxword tag = at<Elf64_Dyn>(image, offset).d_tag;
        Copy copy{"dynamic entry " + std::to_string(i) + " (tag " + std::to_string(tag) + ") flipped", image,
                  crashing.count(tag) > 0};
        put(copy.bytes, offset, Elf64_Sxword(tag ^ 1));
        out.push_back(std::move(copy));
    }
    for (std::size_t offset : layout.programHeaders) {
        Elf64_Phdr segment = at<Elf64_Phdr>(image, offset);
        if (segment.p_type == PT_LOAD) {
            Copy copy{"segment at " + std::to_string(segment.p_vaddr) + " 2 GiB larger in memory", image, true};
            segment.p_memsz |= 0x80000000u;
            put(copy.bytes, offset, segment);
            out.push_back(std::move(copy));
        } else if (segment.p_type == PT_GNU_RELRO) {
            Copy moved{"relro region moved past the module", image, true};
            put(moved.bytes, offset + offsetof(Elf64_Phdr, p_vaddr), segment.p_vaddr + image.size());
            out.push_back(std::move(moved));
            Copy longer{"relro region 16 MiB longer", image, true};
            put(longer.bytes, offset + offsetof(Elf64_Phdr, p_memsz), segment.p_memsz + 0x1000000);
            out.push_back(std::move(longer));
        }
    }
    out.push_back({"relocations dropped", withoutRelocations(image, layout), true});
    return out;
}

}  // namespace damaged_module
