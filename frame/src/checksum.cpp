#include "frame/checksum.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace dtmframe {
namespace {

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (value & 1 ? 0xEDB88320u : 0);
        table[byte] = value;
    }
    return table;
}();

// The ELF header's fields that place the section table: the loader reads
// none of them, and stripping the file changes them.
struct Range {
    std::uint64_t begin, end;
};
constexpr Range kSectionTableFields[] = {
    {offsetof(Elf64_Ehdr, e_shoff), offsetof(Elf64_Ehdr, e_shoff) + sizeof(Elf64_Off)},
    {offsetof(Elf64_Ehdr, e_shentsize), sizeof(Elf64_Ehdr)},
};

// The file's bytes [offset, offset + count) as the checksum sees them: the
// section table's fields read as zeros, wherever they are read.
std::string checkedBytes(const ElfFile& file, std::uint64_t offset, std::uint64_t count, const std::string& what)
{
    std::string bytes = file.bytes(offset, count, what);
    for (const Range& field : kSectionTableFields) {
        const std::uint64_t begin = std::max(field.begin, offset);
        const std::uint64_t end = std::min(field.end, offset + count);
        if (begin < end) bytes.replace(begin - offset, end - begin, end - begin, '\0');
    }
    return bytes;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc)
{
    crc = ~crc;
    for (const char byte : bytes) crc = kCrcTable[(crc ^ std::uint8_t(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string loadedChecksum(const ElfFile& file)
{
    const Elf64_Ehdr& header = file.header();
    std::uint32_t crc = crc32(checkedBytes(file, 0, sizeof(Elf64_Ehdr), "the ELF header"));
    crc = crc32(checkedBytes(file, header.e_phoff, std::uint64_t(header.e_phnum) * header.e_phentsize,
                             "the program headers"),
                crc);
    for (const Elf64_Phdr& segment : file.programHeaders())
        if (segment.p_type == PT_LOAD)
            crc = crc32(checkedBytes(file, segment.p_offset, segment.p_filesz, "a segment"), crc);
    char digits[kChecksumDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", unsigned(crc));
    return digits;
}

std::optional<std::uint64_t> checksumOffset(const ElfFile& file)
{
    const std::optional<Elf64_Shdr> section = file.sectionHeader(kChecksumSection);
    if (!section) return std::nullopt;
    if (section->sh_type == SHT_NOBITS || section->sh_size != kChecksumDigits)
        throw ElfError("its " + std::string(kChecksumSection) + " section is not of eight digits");
    return section->sh_offset;
}

std::string checksumProblem(const ElfFile& file)
{
    try {
        const std::optional<std::uint64_t> offset = checksumOffset(file);
        if (!offset) return "carries no checksum (no " + std::string(kChecksumSection) + " section): not a module, or a damaged one";
        if (file.bytes(*offset, kChecksumDigits, "the checksum") != loadedChecksum(file))
            return "damaged (what it loads does not match its checksum)";
        return {};
    } catch (const ElfError& error) {
        return std::string("damaged (") + error.what() + ")";
    }
}

}  // namespace dtmframe
