// An ELF file (64-bit, little endian) read in pieces: its header when it is
// opened, then only what is asked for, each piece checked against the
// file's size. The module check before loading and the resource reader both
// read the file through it.
#pragma once

#include <elf.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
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

// The system refused to open or read the file (too many open files, no
// permission, an input/output error): what it holds is not known.
class ElfReadError : public ElfError {
public:
    using ElfError::ElfError;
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
    // Hands the bytes [offset, offset + count) to take in blocks, in order,
    // each with its offset in the file (a view valid during the call),
    // without holding them all at once; refused as bytes refuses them.
    void forEachBlock(std::uint64_t offset, std::uint64_t count, const std::string& what,
                      const std::function<void(std::uint64_t, std::string_view)>& take) const;
    // The opened file's status now (which stays the file opened, whatever
    // its path names since); false when reading from memory or when the
    // system answers an error.
    bool status(struct stat& out) const;
    std::vector<Elf64_Phdr> programHeaders() const;
    std::vector<Elf64_Shdr> sectionHeaders() const;
    // The header of the named section, read from the section table and the
    // section name table alone; none when no section has that name.
    std::optional<Elf64_Shdr> sectionHeader(std::string_view name) const;
    // The contents of the named section, found as sectionHeader finds it.
    std::string section(std::string_view name) const;

private:
    // The library's load maps a page of the file it checked from this
    // object's descriptor (frame/src/checks/checked_load.cpp).
    friend class MappedPage;

    ElfFile() = default;
    // The opened file's descriptor, owned by this object; -1 when reading
    // from memory.
    int descriptor() const;
    void readHeader();
    // Refuses, naming what, bytes [offset, offset + count) not all inside the file.
    void checkInFile(std::uint64_t offset, std::uint64_t count, const std::string& what) const;
    // Reads [offset, offset + count) of the opened file, known to lie in it, into out.
    void readInto(char* out, std::uint64_t offset, std::uint64_t count, const std::string& what) const;

    struct Descriptor;
    std::unique_ptr<Descriptor> m_file;  // null when reading from memory
    std::string_view m_image;
    std::uint64_t m_size = 0;
    Elf64_Ehdr m_header{};
};

// Whether the file is of this machine: 64-bit, little endian, of the
// processor this program runs on.
bool ofThisMachine(const ElfFile& file);

// The interpreter the kernel maps to run the program (its first PT_INTERP,
// as the kernel reads it, up to its first zero byte); none where it names
// none.
std::optional<std::string> interpreterOf(const ElfFile& file);

// Why the dynamic loader must not be given this file, or empty when the
// checks find no fault: a shared object of this machine whose program
// headers (at most 1,024) and segments lie in the file; loadable segments
// of at most 1 GiB in memory, aligned, in address order and in file order
// without overlap, holding the region made read-only after relocation and
// one dynamic section that ends, names each
// of its tables once, inside them, with the sizes of this layout, and
// where the section table places them too; names that end inside the
// string table; relocations that write inside the segments and point
// inside the image; sections that lie where their segments map them.
// docs/dtmframe.md lists every cause. Each table is read once: the time
// grows with the file in step.
std::string loadProblem(const ElfFile& file);

}  // namespace dtmframe
