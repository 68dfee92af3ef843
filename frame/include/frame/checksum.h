// The module file's checksum: a CRC-32 of every byte of the file that the
// system's loader reads (the ELF header, the program headers, then each
// loadable segment's bytes in the order of the program headers), with the
// header's fields that place the section table read as zeros; written after
// linking as eight lower-case hex digits into the file's section
// .dtm_checksum, which is never loaded. Stripping the file keeps it; a
// change to any byte the loader reads does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/elf_file.h"

namespace dtmframe {

inline constexpr std::string_view kChecksumSection = ".dtm_checksum";
inline constexpr std::size_t kChecksumDigits = 8;

// zlib's CRC-32 of the bytes, going on from crc.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

// The checksum of the file's loaded bytes as the section holds it.
std::string loadedChecksum(const ElfFile& file);

// Where the file keeps its checksum: the section's place in the file; none
// when it has no such section. Refused (ElfError) when the section is not
// of eight bytes in the file.
std::optional<std::uint64_t> checksumOffset(const ElfFile& file);

// Why the checksum cannot be written at offset, the section's place: its
// eight bytes must lie inside the file and outside every byte the checksum
// covers; empty when they do. Made after loadProblem found no fault.
std::string checksumSlotProblem(const ElfFile& file, std::uint64_t offset);

// Why the file's checksum does not vouch for what it loads, or empty when
// it does. Made after loadProblem found no fault: the headers it reads are
// known to lie in the file.
std::string checksumProblem(const ElfFile& file);

}  // namespace dtmframe
