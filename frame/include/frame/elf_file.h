// An ELF file (64-bit, little endian) read in pieces: its header when it is
// opened, then only what is asked for, each piece checked against the
// file's size. The module check before loading and the resource reader both
// read the file through it.
#pragma once

#include <elf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/error.h"

namespace dtmframe {

// The file cannot be read, is no ELF file, or a piece asked for is damaged.
// The message is the cause alone; the caller names the file.
class ElfError : public FrameError {
public:
    using FrameError::FrameError;
};

// Why the file at path cannot be read as a regular file, found without
// opening it: the path's cause ("no such file", "its name is too long", a
// loop of symbolic links, a directory on the path that cannot be searched)
// or the file's type ("is a directory", "is a FIFO, not a regular file");
// empty for a regular file.
std::string fileProblem(const std::filesystem::path& path);

class ElfFile {
public:
    // Opens the file, refused as fileProblem refuses it, and reads its ELF
    // header. Never waits on the file (a FIFO, a device).
    explicit ElfFile(const std::filesystem::path& path);
    // Reads an image held in memory, which must outlive the answer.
    static ElfFile ofImage(std::string_view image);
    ~ElfFile();
    ElfFile(ElfFile&&) noexcept;
    ElfFile& operator=(ElfFile&&) noexcept;

    std::uint64_t size() const { return m_size; }
    const Elf64_Ehdr& header() const { return m_header; }
    // Whether the header is of the layout this reader reads: 64-bit, little
    // endian. The header's other fields mean nothing otherwise.
    bool isElf64LittleEndian() const;

    // The bytes [offset, offset + count); refused, naming what, when they
    // are not all inside the file.
    std::string bytes(std::uint64_t offset, std::uint64_t count, const std::string& what) const;
    std::vector<Elf64_Phdr> programHeaders() const;
    std::vector<Elf64_Shdr> sectionHeaders() const;
    // The contents of the named section, read from the section table and
    // the section name table alone.
    std::string section(std::string_view name) const;
    // The first section of this type, or none (also when the section table
    // cannot be read: the loader does not need one).
    std::optional<Elf64_Shdr> sectionOfType(Elf64_Word type) const;

private:
    ElfFile() = default;
    void readHeader();

    struct Descriptor;
    std::unique_ptr<Descriptor> m_file;  // null when reading from memory
    std::string_view m_image;
    std::uint64_t m_size = 0;
    Elf64_Ehdr m_header{};
};

// Why the dynamic loader must not be given this file, or empty when the
// checks that cost nothing find no fault: a shared object of this machine
// whose program headers and segments lie in the file, each loadable segment
// no larger in memory than the whole file, in address order, the region made
// read-only after relocation inside them; a dynamic section that ends,
// names each of its tables once, inside the loaded segments, with the sizes
// of this layout, its tables of functions where the section table has them,
// and whose names lie inside its string table.
std::string loadProblem(const ElfFile& file);

}  // namespace dtmframe
