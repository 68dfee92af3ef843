#include "frame/checksum.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "checks/crc32_path.h"

namespace dtmframe {
namespace {

// The ELF header's fields that place the section table: the loader reads
// none of them, and stripping the file changes them. In file order.
struct Range {
    std::uint64_t begin, end;
};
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
    std::vector<Range> ranges = {{0, sizeof(Elf64_Ehdr)},
                                 {header.e_phoff, header.e_phoff + std::uint64_t(header.e_phnum) * header.e_phentsize}};
    for (const Elf64_Phdr& segment : file.programHeaders())
        if (segment.p_type == PT_LOAD) ranges.push_back({segment.p_offset, segment.p_offset + segment.p_filesz});
    return ranges;
}

#if defined(__x86_64__)
#define DTM_CARRYLESS __attribute__((target("pclmul,sse4.1")))

DTM_CARRYLESS __m128i load16(const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// lane times x^width plus next, by the pair k of x^(width+64) and x^width mod P.
DTM_CARRYLESS __m128i fold(__m128i lane, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x11), _mm_clmulepi64_si128(lane, k, 0x00)), next);
}

// The CRC-32 of zlib, without its final and initial inversions, of size
// bytes (at least 64, a multiple of 16) by carry-less multiplication: four
// lanes of 16 bytes folded ahead 64 bytes at a time, folded into one, then
// reduced to 32 bits (Barrett). Some sixteen times fewer instructions than a
// table a byte. Compiled into each caller below, in its encoding.
DTM_CARRYLESS inline __attribute__((always_inline)) std::uint32_t foldedCrc32(const unsigned char* data, std::size_t size,
                                                                            std::uint32_t crc)
{
    // x^(512+64) and x^512, x^(128+64) and x^128, x^64 (each mod P, reflected),
    // P and the quotient x^64 / P.
    const __m128i fold4 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i fold1 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i fold64 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i polynomial = _mm_set_epi64x(0x01f7011641, 0x01db710641);

    // Four variables, not an array: a loop over an array of lanes kept them
    // in memory, at twice the instructions.
    __m128i lane0 = _mm_xor_si128(load16(data), _mm_cvtsi32_si128(int(crc)));
    __m128i lane1 = load16(data + 16), lane2 = load16(data + 32), lane3 = load16(data + 48);
    std::size_t at = 64;
    for (; at + 64 <= size; at += 64) {
        lane0 = fold(lane0, fold4, load16(data + at));
        lane1 = fold(lane1, fold4, load16(data + at + 16));
        lane2 = fold(lane2, fold4, load16(data + at + 32));
        lane3 = fold(lane3, fold4, load16(data + at + 48));
    }
    __m128i x = fold(fold(fold(lane0, fold1, lane1), fold1, lane2), fold1, lane3);
    for (; at + 16 <= size; at += 16) x = fold(x, fold1, load16(data + at));

    // 128 bits to 64, then to 32 by Barrett's reduction.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, fold1, 0x10));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), fold64, 0x00), _mm_srli_si128(x, 4));
    __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(x, low32), polynomial, 0x10);
    quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), polynomial, 0x00);
    return std::uint32_t(_mm_extract_epi32(_mm_xor_si128(x, quotient), 1));
}

DTM_CARRYLESS std::uint32_t foldedCrc32Sse(const unsigned char* data, std::size_t size, std::uint32_t crc)
{
    return foldedCrc32(data, size, crc);
}

// The same in the AVX encoding, whose instructions name a third operand and
// read the next bytes themselves: a third fewer instructions.
__attribute__((target("pclmul,sse4.1,avx"))) std::uint32_t foldedCrc32Avx(const unsigned char* data, std::size_t size,
                                                                           std::uint32_t crc)
{
    return foldedCrc32(data, size, crc);
}

#undef DTM_CARRYLESS
#endif

}  // namespace

Crc32Way crc32Way()
{
#if defined(__x86_64__)
    static const Crc32Way way = !__builtin_cpu_supports("pclmul") || !__builtin_cpu_supports("sse4.1") ? Crc32Way::Zlib
                                : __builtin_cpu_supports("avx")                                     ? Crc32Way::FoldedAvx
                                                                                                    : Crc32Way::Folded;
    return way;
#else
    return Crc32Way::Zlib;
#endif
}

std::uint32_t crc32By(Crc32Way way, std::string_view bytes, std::uint32_t crc)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
#if defined(__x86_64__)
    if (size >= 64 && way != Crc32Way::Zlib) {
        const std::size_t folded = size & ~std::size_t(15);
        crc = ~(way == Crc32Way::FoldedAvx ? foldedCrc32Avx : foldedCrc32Sse)(data, folded, ~crc);
        data += folded;
        size -= folded;
    }
#endif
    return std::uint32_t(::crc32_z(crc, data, size));
}

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) { return crc32By(crc32Way(), bytes, crc); }

std::string loadedChecksum(const ElfFile& file)
{
    std::uint32_t crc = 0;
    for (const Range& range : coveredRanges(file))
        file.forEachBlock(range.begin, range.end - range.begin, "a loaded range",
                          [&](std::uint64_t at, std::string_view block) { crc = withBlock(crc, at, block); });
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

std::string checksumSlotProblem(const ElfFile& file, std::uint64_t offset)
{
    if (offset > file.size() || kChecksumDigits > file.size() - offset)
        return "its " + std::string(kChecksumSection) + " section lies past the end of the file";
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
