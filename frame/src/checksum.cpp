/*
 * Computes a CRC-32 over the ELF header, the program headers and the loadable segments of an ELF
 * file, and compares it with the digits stored in a section of the same file. loadedChecksum feeds
 * the ranges of coveredRanges through withBlock, which blanks the section table's fields.
 * checksumProblem finds the stored digits with checksumOffset and reports a mismatch as text.
 * checksumSlotProblem tells whether digits at an offset would lie within the file and outside
 * those ranges.
 */
#include "frame/checksum.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace dtmframe {
namespace {

// The ELF header's fields that place the section table: the loader reads
// none of them, and stripping the file changes them. In file order.
struct Range {
    // Half-open: end is the first byte past the range.
    std::uint64_t begin, end;
};
// Must stay in ascending order without overlap, as withBlock only moves forward through its block.
constexpr Range kSectionTableFields[] = {
    {offsetof(Elf64_Ehdr, e_shoff), offsetof(Elf64_Ehdr, e_shoff) + sizeof(Elf64_Off)},
    {offsetof(Elf64_Ehdr, e_shentsize), sizeof(Elf64_Ehdr)},
};

// Goes on with the checksum over a block of the file read at offset: the
// section table's fields read as zeros, wherever they are read.
std::uint32_t withBlock(std::uint32_t crc, std::uint64_t offset, std::string_view block)
{
    static constexpr char kZeros[sizeof(Elf64_Ehdr)] = {};
    for (const Range& field : kSectionTableFields) {
        // Offsets here are the file's, so a field split between two blocks is blanked in both. For
        // a block of 64 bytes at 0, the checksum takes 40 bytes as they are, 8 zeros for e_shoff,
        // 10 bytes as they are and 6 zeros.
        const std::uint64_t begin = std::max(field.begin, offset);
        const std::uint64_t end = std::min(field.end, offset + block.size());
        if (begin >= end) continue;
        crc = crc32(block.substr(0, std::size_t(begin - offset)), crc);
        crc = crc32(std::string_view(kZeros, std::size_t(end - begin)), crc);
        block.remove_prefix(std::size_t(end - offset));
        offset = end;
    }
    return crc32(block, crc);
}

// The file's bytes the checksum covers, in its order.
std::vector<Range> coveredRanges(const ElfFile& file)
{
    const Elf64_Ehdr& header = file.header();
    // Ranges may overlap, as when the first segment holds the header; such bytes are counted
    // twice, which does no harm as long as the order stays the same.
    std::vector<Range> ranges = {{0, sizeof(Elf64_Ehdr)},
                                 {header.e_phoff, header.e_phoff + std::uint64_t(header.e_phnum) * header.e_phentsize}};
    for (const Elf64_Phdr& segment : file.programHeaders())
        if (segment.p_type == PT_LOAD) ranges.push_back({segment.p_offset, segment.p_offset + segment.p_filesz});
    return ranges;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc)
{
    return std::uint32_t(::crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string loadedChecksum(const ElfFile& file)
{
    std::uint32_t crc = 0;
    for (const Range& range : coveredRanges(file))
        file.forEachBlock(range.begin, range.end - range.begin, "a loaded range",
                          [&](std::uint64_t at, std::string_view block) { crc = withBlock(crc, at, block); });
    // Leading zeros are kept, so that the text has the fixed width of the section; the last byte
    // is for the terminating null.
    char digits[kChecksumDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", unsigned(crc));
    return digits;
}

std::optional<std::uint64_t> checksumOffset(const ElfFile& file)
{
    const std::optional<Elf64_Shdr> section = file.sectionHeader(kChecksumSection);
    if (!section) return std::nullopt;
    // A SHT_NOBITS section takes no space in the file, so its offset leads to no digits.
    if (section->sh_type == SHT_NOBITS || section->sh_size != kChecksumDigits)
        throw ElfError("its " + std::string(kChecksumSection) + " section is not of eight digits");
    return section->sh_offset;
}

std::string checksumSlotProblem(const ElfFile& file, std::uint64_t offset)
{
    // Subtracting from the size, once offset is known not to exceed it, avoids the overflow that
    // offset + kChecksumDigits could have.
    if (offset > file.size() || kChecksumDigits > file.size() - offset)
        return "its " + std::string(kChecksumSection) + " section lies past the end of the file";
    // Digits within a covered range would change the very checksum they state.
    for (const Range& range : coveredRanges(file))
        if (offset < range.end && range.begin < offset + kChecksumDigits)
            return "its " + std::string(kChecksumSection) + " section lies in bytes that the checksum covers";
    return {};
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
