// The resource reader's fuzz target: the frame's reading of a module file
// without loading it. Each input is read as a resource section and as an ELF
// file in memory (the checks made before loading, then its .rsrc section);
// an input that begins with "EDIT" is a list of edits to the built module's
// headers, dynamic section, string table, section table and resource
// section, read the same way. A damaged input must be refused with a
// FrameError; any other exception aborts, so the fuzzer keeps the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/elf_file.h"
#include "frame/resources.h"

namespace {

using namespace dtmframe;

// Every decoding the resources command asks for, each refused on its own.
void readSection(std::string_view section)
{
    std::vector<Resource> resources;
    try {
        resources = parseResources(section);
    } catch (const ResourceError&) {
        return;
    }
    const ResourceIndex index(resources);
    for (const Resource& resource : resources) {
        try {
            if (resource.type.is(kResourceString)) stringEntries(resource);
            if (resource.type.is(kResourceVersion)) versionBlock(resource);
            if (resource.type.is(kResourceBitmap)) bitmapFile(resource);
            if (resource.type.is(kResourceIcon)) pictureHeader(resource, true);
            if (resource.type.is(kResourceIconGroup)) {
                for (const IconEntry& entry : iconGroupEntries(resource))
                    if (const Resource* icon = index.find(kResourceIcon, entry.id, resource.language))
                        pictureHeader(*icon, true);
                iconFile(resource, index);
            }
        } catch (const ResourceError&) {
        }
    }
    try {
        pictureFiles(resources);
    } catch (const ResourceError&) {
    }
}

void readFile(std::string_view image)
{
    try {
        const ElfFile file = ElfFile::ofImage(image);
        loadProblem(file);
        readSection(file.section(".rsrc"));
    } catch (const ElfError&) {
    } catch (const ResourceError&) {
    }
}

// The built module, and the parts of it that edits reach.
struct Module {
    std::string image;
    std::vector<std::pair<std::size_t, std::size_t>> regions;  // offset, size
};

Module& module()
{
    static Module built = [] {
        Module m;
        const char* path = std::getenv("DTM_FUZZ_MODULE");
        std::ifstream in(path && *path ? path : TVQ_MODULE_PATH, std::ios::binary);
        m.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (m.image.size() < sizeof(Elf64_Ehdr)) std::abort();
        Elf64_Ehdr header;
        std::memcpy(&header, m.image.data(), sizeof header);
        m.regions.emplace_back(0, header.e_phoff + std::size_t(header.e_phnum) * sizeof(Elf64_Phdr));
        for (std::size_t i = 0; i < header.e_phnum; ++i) {
            Elf64_Phdr segment;
            std::memcpy(&segment, m.image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
            if (segment.p_type == PT_DYNAMIC) m.regions.emplace_back(segment.p_offset, segment.p_filesz);
        }
        m.regions.emplace_back(header.e_shoff, std::size_t(header.e_shnum) * header.e_shentsize);
        const ElfFile file = ElfFile::ofImage(m.image);
        for (const Elf64_Shdr& section : file.sectionHeaders())
            if (section.sh_type == SHT_STRTAB || section.sh_type == SHT_DYNSYM || section.sh_type == SHT_GNU_HASH)
                m.regions.emplace_back(section.sh_offset, section.sh_size);
        const std::string resources = file.section(".rsrc");
        m.regions.emplace_back(m.image.find(resources), resources.size());
        return m;
    }();
    return built;
}

// Edits: region (a byte), offset in it (4 bytes), count (a byte) and the
// bytes; applied to the module, read, then undone.
void readEditedModule(std::string_view edits)
{
    Module& m = module();
    std::vector<std::pair<std::size_t, std::string>> undo;
    for (std::size_t at = 0; at + 6 <= edits.size();) {
        const auto& [start, size] = m.regions[std::uint8_t(edits[at]) % m.regions.size()];
        std::uint32_t offset = 0;
        std::memcpy(&offset, edits.data() + at + 1, 4);
        const std::size_t count = std::min<std::size_t>(std::uint8_t(edits[at + 5]), edits.size() - at - 6);
        at += 6;
        if (size == 0) continue;
        const std::size_t from = start + offset % size;
        const std::size_t length = std::min(count, m.image.size() - from);
        undo.emplace_back(from, m.image.substr(from, length));
        m.image.replace(from, length, edits.substr(at, length));
        at += count;
    }
    readFile(m.image);
    for (auto edit = undo.rbegin(); edit != undo.rend(); ++edit) m.image.replace(edit->first, edit->second.size(), edit->second);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    module();  // read before the fork server starts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.substr(0, 4) == "EDIT") {
        readEditedModule(input.substr(4));
        return 0;
    }
    readSection(input);
    readFile(input);
    return 0;
}
