/*
 * Reads ELF files from disk or from an image in memory, and looks for reasons why a shared object
 * could not be loaded. ElfFile fixes the size and the header when it is made; later reads go
 * through bytes(), which holds each range against that size. loadProblem walks the program headers
 * twice: the first walk collects the loadable segments in Segments, the second uses them to
 * resolve addresses and hands the dynamic section to dynamicProblem, which applies the rules in
 * kDynamicRules. ElfFile reports failure by throwing ElfError, apart from sectionOfType, while the
 * functions named for a problem return a text that is empty when they find none.
 */
#include "frame/elf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

namespace dtmframe {

static_assert(std::endian::native == std::endian::little, "the reader maps the file's little-endian headers as they are");

// Owns the open descriptor; -1 means nothing was opened. When the ElfFile constructor throws after
// the open, ~ElfFile does not run, but the finished member m_file is still destroyed and closes
// the descriptor here. A copy would close the same number twice, so it is kept behind a pointer.
struct ElfFile::Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// Copies the text at once, since a later strerror call may overwrite the buffer it returns.
std::string systemCause(int error) { return std::strerror(error); }

// Copies rather than casts, because the bytes at this position need not be aligned for T. T must
// be trivially copyable, and the caller must make sure that at + sizeof(T) stays within the
// string: nothing is checked here.
template <class T>
T fromBytes(const std::string& bytes, std::size_t at = 0)
{
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Why stat finds no file at a path, in words of its own for each cause (stat
// needs no right on the file itself, only on the directories on its way).
std::string pathCause(int error)
{
    switch (error) {
    case ENOENT: return "no such file";
    case ENOTDIR: return "no such file (a part of its path is not a directory)";
    case ELOOP: return "its symbolic links loop (or nest deeper than the system follows)";
    case EACCES: return "a directory on its path cannot be searched (permission denied)";
    case ENAMETOOLONG: return "its name is too long";
    default: return systemCause(error);
    }
}

// Why a file of this type is not read, or empty for a regular file.
std::string typeProblem(mode_t mode)
{
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode)) return "is a character device, not a regular file";
    if (S_ISBLK(mode)) return "is a block device, not a regular file";
    return "is not a regular file";
}

}  // namespace

// Returns an empty string for a regular file. stat follows symbolic links, so a link is judged by
// what it points to.
std::string fileProblem(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return pathCause(errno);
    return typeProblem(status.st_mode);
}

ElfFile::ElfFile(const std::filesystem::path& path) : m_file(std::make_unique<Descriptor>())
{
    // The type first: an open of a FIFO or a device may wait or act. The
    // open itself cannot wait, and the type is checked again on what it
    // opened, in case the file was replaced meanwhile.
    if (const std::string problem = fileProblem(path); !problem.empty()) throw ElfError(problem);
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, O_NOCTTY keeps a terminal
    // from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs
    // started later.
    m_file->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_file->fd < 0) throw ElfError("cannot open the file: " + systemCause(errno));
    struct stat status {};
    // fstat asks about the opened descriptor, not the path, so the type and the size below belong
    // to the very file that will be read.
    if (::fstat(m_file->fd, &status) != 0) throw ElfError("cannot read the file: " + systemCause(errno));
    if (const std::string problem = typeProblem(status.st_mode); !problem.empty()) throw ElfError(problem);
    // Must be set before readHeader, which reads through bytes() and would find every range past
    // the end of a size of zero.
    m_size = std::uint64_t(status.st_size);
    readHeader();
}

// Leaves m_file null, which is how bytes() knows to read from the image. The size has to be in
// place before the header is read, as in the constructor above.
ElfFile ElfFile::ofImage(std::string_view image)
{
    ElfFile file;
    file.m_image = image;
    file.m_size = image.size();
    file.readHeader();
    return file;
}

void ElfFile::readHeader()
{
    // Checked ahead of bytes(), which would refuse the range too, so that a very short file gets a
    // message of its own.
    if (m_size < sizeof m_header) throw ElfError("too short for an ELF header");
    m_header = fromBytes<Elf64_Ehdr>(bytes(0, sizeof m_header, "the ELF header"));
    // Only the magic bytes are compared. A 32-bit or big-endian file passes, and its header fields
    // after e_ident mean nothing until isElf64LittleEndian() has been asked.
    if (std::memcmp(m_header.e_ident, ELFMAG, SELFMAG) != 0) throw ElfError("not an ELF file (no ELF header)");
}

// The destructor and the moves are defaulted here, where Descriptor is a complete type; the owning
// pointer needs that to delete it.
ElfFile::~ElfFile() = default;
ElfFile::ElfFile(ElfFile&&) noexcept = default;
ElfFile& ElfFile::operator=(ElfFile&&) noexcept = default;

// Works for a file of either class or byte order, since e_ident is an array of single bytes at the
// very start of the header.
bool ElfFile::isElf64LittleEndian() const
{
    return m_header.e_ident[EI_CLASS] == ELFCLASS64 && m_header.e_ident[EI_DATA] == ELFDATA2LSB;
}

// Returns exactly count bytes or throws; what names the range in the message. A count of zero
// gives an empty string, even at an offset equal to the size.
std::string ElfFile::bytes(std::uint64_t offset, std::uint64_t count, const std::string& what) const
{
    // Subtracting instead of adding keeps huge values from wrapping round. With a size of 100,
    // offset 90 and count 20, 20 is more than the remaining 10 and the read is refused; offset +
    // count could overflow and seem small.
    if (offset > m_size || count > m_size - offset) throw ElfError(what + " runs past the end of the file");
    if (!m_file) return std::string(m_image.substr(std::size_t(offset), std::size_t(count)));
    std::string out(std::size_t(count), '\0');
    for (std::size_t done = 0; done < out.size();) {
        // pread takes its own offset and leaves the descriptor's position alone, so reads do not
        // depend on each other. It may return less than asked, hence the loop: after 4096 of 10000
        // bytes, the next call asks for 5904 at offset + 4096.
        const ssize_t got = ::pread(m_file->fd, out.data() + done, out.size() - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw ElfError("cannot read " + what + ": " + systemCause(errno));
        if (got == 0) throw ElfError(what + " runs past the end of the file");  // the file shrank
        done += std::size_t(got);
    }
    return out;
}

// Does not test the class or byte order itself, so the caller asks isElf64LittleEndian() first, as
// loadProblem does.
std::vector<Elf64_Phdr> ElfFile::programHeaders() const
{
    // Comes before the entry size test, so a header that counts no entries gives an empty list
    // whatever entry size it states.
    if (m_header.e_phnum == 0) return {};
    if (m_header.e_phentsize != sizeof(Elf64_Phdr)) throw ElfError("program headers of an unknown size");
    const std::string raw = bytes(m_header.e_phoff, std::uint64_t(m_header.e_phnum) * sizeof(Elf64_Phdr),
                                  "the program headers");
    std::vector<Elf64_Phdr> headers(m_header.e_phnum);
    // One copy is enough because the entry size was required to equal the structure's, so raw and
    // headers have the same length.
    std::memcpy(headers.data(), raw.data(), raw.size());
    return headers;
}

std::vector<Elf64_Shdr> ElfFile::sectionHeaders() const
{
    if (!isElf64LittleEndian()) throw ElfError("not a 64-bit little-endian ELF file");
    const std::uint16_t count = m_header.e_shnum;
    const std::uint16_t entrySize = m_header.e_shentsize;
    if (count == 0) throw ElfError("has no section table");
    // Longer entries are accepted: only the leading part that Elf64_Shdr describes is used, while
    // the stride stays the file's own. With entries of 80 bytes, entry 2 is read at 160. Shorter
    // ones would make the last read run past the table.
    if (entrySize < sizeof(Elf64_Shdr))
        throw ElfError("section entries of " + std::to_string(entrySize) + " bytes are too short");
    const std::string table = bytes(m_header.e_shoff, std::uint64_t(entrySize) * count, "the section table");
    std::vector<Elf64_Shdr> headers(count);
    for (std::uint16_t i = 0; i < count; ++i) headers[i] = fromBytes<Elf64_Shdr>(table, std::size_t(entrySize) * i);
    return headers;
}

// Returns the contents of the first section with this name, and throws if there is none. Sections
// are taken in table order, so a bad name offset in an entry before the match stops the search,
// while one after it goes unseen.
std::string ElfFile::section(std::string_view name) const
{
    const std::vector<Elf64_Shdr> headers = sectionHeaders();
    // The index comes from the file and is used as a subscript on the next line.
    if (m_header.e_shstrndx >= headers.size()) throw ElfError("the section name table's index is past the section table");
    const Elf64_Shdr& namesEntry = headers[m_header.e_shstrndx];
    const std::string names = bytes(namesEntry.sh_offset, namesEntry.sh_size, "the section name table");
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const Elf64_Shdr& header = headers[i];
        if (header.sh_name >= names.size())
            throw ElfError("section " + std::to_string(i) + " has its name past the name table");
        // A name runs from its offset to the next zero byte. In a table holding a zero, ".text", a
        // zero, ".data" and a zero, offset 7 finds its end at 12 and gives the five characters
        // ".data".
        const std::size_t end = names.find('\0', header.sh_name);
        if (std::string_view(names).substr(header.sh_name, end - header.sh_name) != name) continue;
        // Without a closing zero, substr above clamps the length and compares the rest of the
        // table, so a match can still get here and is refused.
        if (end == std::string::npos) throw ElfError("the section name table has no end");
        // The offset and size of such a section describe memory only, so reading them as a file
        // range would return unrelated bytes.
        if (header.sh_type == SHT_NOBITS) throw ElfError("section " + std::string(name) + " has no contents in the file");
        return bytes(header.sh_offset, header.sh_size, "the section's contents");
    }
    throw ElfError("has no " + std::string(name) + " section");
}

// Returns the first section of the type. Any ElfError from reading the table counts as no such
// section, so the caller cannot tell a missing table from an unreadable one. The table is read
// again at each call.
std::optional<Elf64_Shdr> ElfFile::sectionOfType(Elf64_Word type) const
{
    try {
        for (const Elf64_Shdr& header : sectionHeaders())
            if (header.sh_type == type) return header;
    } catch (const ElfError&) {
        // No section table to ask.
    }
    return std::nullopt;
}

namespace {

// The ELF machine of this program, to which a module must be built.
#if defined(__x86_64__)
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr Elf64_Half kMachine = EM_RISCV;
#else
#error "the frame loads 64-bit modules of a known ELF machine only"
#endif

// The loaded segments, as the dynamic loader maps them.
class Segments {
public:
    void add(const Elf64_Phdr& segment) { m_loads.push_back(segment); }
    bool empty() const { return m_loads.empty(); }
    // Needs at least one segment; loadProblem asks empty() first.
    const Elf64_Phdr& last() const { return m_loads.back(); }

    // The segment whose memory holds [address, address + count), or null.
    const Elf64_Phdr* inMemory(std::uint64_t address, std::uint64_t count) const
    {
        // The count is compared before it is subtracted, so nothing wraps. For a segment at 0x1000
        // of 0x200 bytes, address 0x11F0 with count 0x20 is 0x1F0 in, more than the allowed 0x1E0,
        // and fails. A range that crosses from one segment into the next is refused even if the
        // two touch.
        for (const Elf64_Phdr& load : m_loads)
            if (address >= load.p_vaddr && count <= load.p_memsz && address - load.p_vaddr <= load.p_memsz - count)
                return &load;
        return nullptr;
    }
    // The file offset of [address, address + count) when the file holds it
    // all within one segment.
    std::optional<std::uint64_t> fileOffset(std::uint64_t address, std::uint64_t count) const
    {
        // Uses p_filesz where inMemory uses p_memsz, so the zero-filled tail of a segment has no
        // offset. With p_vaddr 0x3000 and p_offset 0x2000, address 0x3040 lies at offset 0x2040.
        for (const Elf64_Phdr& load : m_loads)
            if (address >= load.p_vaddr && count <= load.p_filesz && address - load.p_vaddr <= load.p_filesz - count)
                return load.p_offset + (address - load.p_vaddr);
        return std::nullopt;
    }

private:
    std::vector<Elf64_Phdr> m_loads;
};

// What an entry of the dynamic section holds, as far as the checks go.
enum class DynamicKind {
    Table,        // the address of a table whose size another entry gives
    Address,      // the address of something of unstated size
    Code,         // the address of a function
    Size,         // a table's size
    EntrySize,    // the size of one entry of a table: this layout's only
    StringIndex,  // a name: an offset into the string table
    // Checked for repetition only; DT_PLTREL has a further test of its own in dynamicProblem.
    Other,
};

// One row for each known tag. A Table row names in sizeTag the entry that holds its size, and a
// Size row is valid only if the table that points back to it is present. DT_NULL can stand for no
// tag because reading of the section stops at DT_NULL, so no collected entry carries it. A new
// table needs both rows, or its size will be reported as missing or as belonging to nothing.
struct DynamicRule {
    Elf64_Sxword tag;
    DynamicKind kind;
    const char* what;
    Elf64_Sxword sizeTag = DT_NULL;  // a table's size, or the entry size a table's entries must have
    std::uint64_t entrySize = 0;     // EntrySize: the only size; Size: what it must be a multiple of
    // Set for DT_NEEDED alone, as a library may need several others; a second entry of another
    // listed tag is reported.
    bool repeats = false;
};

// The entries the dynamic loader reads. Any other tag is left to the trial
// load.
constexpr DynamicRule kDynamicRules[] = {
    {DT_NEEDED, DynamicKind::StringIndex, "needed library", DT_NULL, 0, true},
    {DT_SONAME, DynamicKind::StringIndex, "library name"},
    {DT_RPATH, DynamicKind::StringIndex, "library search path"},
    {DT_RUNPATH, DynamicKind::StringIndex, "library search path"},
    {DT_STRTAB, DynamicKind::Table, "string table", DT_STRSZ},
    {DT_STRSZ, DynamicKind::Size, "string table size"},
    {DT_SYMTAB, DynamicKind::Address, "symbol table"},
    {DT_SYMENT, DynamicKind::EntrySize, "symbol size", DT_NULL, sizeof(Elf64_Sym)},
    {DT_HASH, DynamicKind::Address, "hash table"},
    {DT_GNU_HASH, DynamicKind::Address, "hash table"},
    {DT_RELA, DynamicKind::Table, "relocations", DT_RELASZ},
    {DT_RELASZ, DynamicKind::Size, "relocations' size", DT_NULL, sizeof(Elf64_Rela)},
    {DT_RELAENT, DynamicKind::EntrySize, "relocation size", DT_NULL, sizeof(Elf64_Rela)},
    {DT_REL, DynamicKind::Table, "relocations", DT_RELSZ},
    {DT_RELSZ, DynamicKind::Size, "relocations' size", DT_NULL, sizeof(Elf64_Rel)},
    {DT_RELENT, DynamicKind::EntrySize, "relocation size", DT_NULL, sizeof(Elf64_Rel)},
    {DT_JMPREL, DynamicKind::Table, "procedure linkage relocations", DT_PLTRELSZ},
    {DT_PLTRELSZ, DynamicKind::Size, "procedure linkage relocations' size"},
    {DT_PLTREL, DynamicKind::Other, "procedure linkage relocation type"},
    {DT_PLTGOT, DynamicKind::Address, "global offset table"},
    {DT_INIT, DynamicKind::Code, "initialisation function"},
    {DT_FINI, DynamicKind::Code, "finalisation function"},
    {DT_INIT_ARRAY, DynamicKind::Table, "initialisation functions", DT_INIT_ARRAYSZ},
    {DT_INIT_ARRAYSZ, DynamicKind::Size, "initialisation functions' size", DT_NULL, sizeof(Elf64_Addr)},
    {DT_FINI_ARRAY, DynamicKind::Table, "finalisation functions", DT_FINI_ARRAYSZ},
    {DT_FINI_ARRAYSZ, DynamicKind::Size, "finalisation functions' size", DT_NULL, sizeof(Elf64_Addr)},
    {DT_PREINIT_ARRAY, DynamicKind::Table, "pre-initialisation functions", DT_PREINIT_ARRAYSZ},
    {DT_PREINIT_ARRAYSZ, DynamicKind::Size, "pre-initialisation functions' size", DT_NULL, sizeof(Elf64_Addr)},
    {DT_VERSYM, DynamicKind::Address, "symbol versions"},
    {DT_VERNEED, DynamicKind::Address, "needed versions"},
    {DT_VERNEEDNUM, DynamicKind::Other, "needed versions' count"},
    {DT_VERDEF, DynamicKind::Address, "version definitions"},
    {DT_VERDEFNUM, DynamicKind::Other, "version definitions' count"},
    {DT_FLAGS, DynamicKind::Other, "flags"},
    {DT_FLAGS_1, DynamicKind::Other, "flags"},
    {DT_RELACOUNT, DynamicKind::Other, "relative relocations' count"},
    {DT_RELCOUNT, DynamicKind::Other, "relative relocations' count"},
    {DT_TEXTREL, DynamicKind::Other, "text relocation mark"},
    {DT_BIND_NOW, DynamicKind::Other, "immediate binding mark"},
    {DT_SYMBOLIC, DynamicKind::Other, "symbolic binding mark"},
};

// The tables of functions that loading and unloading run.
struct FunctionTable {
    Elf64_Word sectionType;
    Elf64_Sxword tableTag;
    Elf64_Sxword sizeTag;
    const char* what;
};
constexpr FunctionTable kFunctionTables[] = {
    {SHT_INIT_ARRAY, DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "initialisation functions"},
    {SHT_FINI_ARRAY, DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "finalisation functions"},
    {SHT_PREINIT_ARRAY, DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, "pre-initialisation functions"},
};

// Null means the tag has no rule, and callers pass over the entry. The pointer is into the
// constant array and stays valid.
const DynamicRule* ruleOf(Elf64_Sxword tag)
{
    for (const DynamicRule& rule : kDynamicRules)
        if (rule.tag == tag) return &rule;
    return nullptr;
}

// Returns the first problem found, or an empty string. segments must already hold all the loadable
// segments. A failed read leaves as an ElfError, which loadProblem turns into text.
std::string dynamicProblem(const ElfFile& file, const Segments& segments, const Elf64_Phdr& dynamic)
{
    const std::string where = "damaged (the dynamic section";
    const std::optional<std::uint64_t> offset = segments.fileOffset(dynamic.p_vaddr, dynamic.p_filesz);
    if (!offset) return where + " lies outside the loaded segments)";
    // Rounds down to whole entries: 100 bytes become 6 entries of 16, or 96 bytes. A partial entry
    // at the end would otherwise make fromBytes read past the string.
    const std::string raw = file.bytes(*offset, dynamic.p_filesz / sizeof(Elf64_Dyn) * sizeof(Elf64_Dyn),
                                       "the dynamic section");
    std::vector<Elf64_Dyn> entries;
    for (std::size_t at = 0; at < raw.size(); at += sizeof(Elf64_Dyn)) {
        const Elf64_Dyn entry = fromBytes<Elf64_Dyn>(raw, at);
        if (entry.d_tag == DT_NULL) break;
        entries.push_back(entry);
    }
    // The end marker is not collected, so the sizes are equal only if the loop ran out without
    // meeting one. Six entries with the marker last give 80 against 96 and pass; an empty section
    // gives 0 against 0 and is refused.
    if (entries.size() * sizeof(Elf64_Dyn) == raw.size()) return where + " has no end)";

    // Gives the first entry with the tag. For the tags asked here that is also the only one once
    // the repetition check below has gone through.
    const auto value = [&](Elf64_Sxword tag) -> std::optional<std::uint64_t> {
        for (const Elf64_Dyn& entry : entries)
            if (entry.d_tag == tag) return entry.d_un.d_val;
        return std::nullopt;
    };
    // Tables last, once their sizes are known to be sound.
    for (const bool tables : {false, true}) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const DynamicRule* rule = ruleOf(entries[i].d_tag);
            // Entries without a rule are skipped, and each pass takes just its own kind:
            // everything but tables first, then tables.
            if (!rule || (rule->kind == DynamicKind::Table) != tables) continue;
            const std::uint64_t v = entries[i].d_un.d_val;
            // Only earlier entries are compared, so the second of a pair is the one that trips it.
            // Sizes are covered in the first pass, so value(rule->sizeTag) is unambiguous when
            // tables are checked.
            if (!rule->repeats)
                for (std::size_t j = 0; j < i; ++j)
                    if (entries[j].d_tag == rule->tag) return where + " names its " + rule->what + " twice)";
            switch (rule->kind) {
            case DynamicKind::Table: {
                const std::optional<std::uint64_t> size = value(rule->sizeTag);
                if (!size) return where + " gives no size for its " + rule->what + ")";
                // The whole table must be backed by file bytes within one segment. The lookup of
                // the string table further down relies on this.
                if (!segments.fileOffset(v, *size)) return where + " places its " + rule->what + " outside the loaded segments)";
                break;
            }
            case DynamicKind::Address:
                // With no size stated, only the first byte can be tested.
                if (!segments.inMemory(v, 1)) return where + " places its " + rule->what + " outside the loaded segments)";
                break;
            case DynamicKind::Code: {
                const Elf64_Phdr* load = segments.inMemory(v, 1);
                // Being inside a segment is not enough: the segment must also be executable, or
                // the loader would call into data.
                if (!load || !(load->p_flags & PF_X)) return where + " places its " + rule->what + " outside the code)";
                break;
            }
            case DynamicKind::Size:
                // A size without its table: the table's entry was changed into another.
                if (std::none_of(std::begin(kDynamicRules), std::end(kDynamicRules), [&](const DynamicRule& table) {
                        return table.kind == DynamicKind::Table && table.sizeTag == rule->tag && value(table.tag);
                    }))
                    return where + " gives the " + rule->what + " of a table it does not name)";
                if (v > file.size()) return where + "'s " + rule->what + " is larger than the file)";
                // An entrySize of zero means the rule sets no unit, and also guards the division.
                // Relocations with addends take 24 bytes each, so a size of 72 passes and 80, with
                // 8 left over, does not.
                if (rule->entrySize && v % rule->entrySize != 0)
                    return where + "'s " + rule->what + " is no whole number of entries)";
                break;
            case DynamicKind::EntrySize:
                if (v != rule->entrySize)
                    return where + "'s " + rule->what + " of " + std::to_string(v) + " bytes is not this layout's)";
                break;
            case DynamicKind::StringIndex:
            case DynamicKind::Other:
                break;
            }
        }
    }
    // The string table lookup below dereferences its optionals unchecked. This line ensures
    // DT_STRTAB is there, and the table pass has already returned if its size was missing or its
    // range lay outside the segments.
    if (!value(DT_STRTAB) || !value(DT_SYMTAB)) return where + " lacks its string or symbol table)";
    if (!value(DT_HASH) && !value(DT_GNU_HASH)) return where + " lacks its hash table)";
    // A missing DT_PLTREL is accepted; only a stated value other than the two relocation types is
    // refused.
    if (const auto type = value(DT_PLTREL); type && *type != DT_RELA && *type != DT_REL)
        return where + " gives an unknown relocation type)";

    // The function tables as the section table, where the file keeps one,
    // gives them: a table moved or resized runs other bytes as functions.
    for (const auto& [type, tableTag, sizeTag, what] : kFunctionTables) {
        const std::optional<Elf64_Shdr> section = file.sectionOfType(type);
        if (!section) continue;
        // An empty optional is unequal to any number, so a section whose table or size entry is
        // missing from the dynamic section is reported as well.
        if (value(tableTag) != section->sh_addr || value(sizeTag) != section->sh_size)
            return where + " places its " + what + " elsewhere than the section table)";
    }

    // Every name ends inside the string table.
    const std::string strings = file.bytes(*segments.fileOffset(*value(DT_STRTAB), *value(DT_STRSZ)),
                                           *value(DT_STRSZ), "the dynamic string table");
    for (const Elf64_Dyn& entry : entries) {
        const DynamicRule* rule = ruleOf(entry.d_tag);
        if (!rule || rule->kind != DynamicKind::StringIndex) continue;
        // The offset must fall inside the table and a zero byte must follow before the table's
        // end. In a table of 20 bytes, offset 20 is already outside.
        if (entry.d_un.d_val >= strings.size() || strings.find('\0', entry.d_un.d_val) == std::string::npos)
            return where + " places its " + rule->what + " outside its string table)";
    }
    return {};
}

}  // namespace

// Returns why the module cannot be loaded, or an empty string if these checks find nothing. The
// order matters: the class, byte order and program header size are settled before any program
// header is interpreted, and the first problem found is the one returned.
std::string loadProblem(const ElfFile& file)
{
    const Elf64_Ehdr& header = file.header();
    if (!file.isElf64LittleEndian() || header.e_machine != kMachine) return "built for another machine";
    if (header.e_type != ET_DYN) return "not a shared object (ELF type " + std::to_string(header.e_type) + ")";
    // programHeaders would return an empty list for a count of zero and throw for a foreign entry
    // size; testing both here gives them one message, apart from a failed read of the table.
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0) return "damaged (no valid program headers)";
    try {
        std::vector<Elf64_Phdr> headers;
        try {
            headers = file.programHeaders();
        } catch (const ElfError&) {
            return "damaged (program headers beyond the end of the file)";
        }
        Segments segments;
        for (const Elf64_Phdr& segment : headers) {
            // Applies to segments of every type, not only loadable ones. A segment without file
            // bytes is exempt, since its offset is never read.
            if (segment.p_filesz > 0 &&
                (segment.p_offset > file.size() || segment.p_filesz > file.size() - segment.p_offset))
                return "damaged or cut short (a segment lies beyond the end of the file)";
            if (segment.p_type != PT_LOAD) continue;
            if (segment.p_filesz > segment.p_memsz) return "damaged (a loadable segment is smaller in memory than in the file)";
            if (segment.p_memsz > file.size()) return "damaged (a loadable segment is larger in memory than the whole file)";
            // Makes p_vaddr + p_memsz free of wrap-around, which the overlap test below relies on
            // when this segment has become the last one.
            if (segment.p_vaddr > std::numeric_limits<std::uint64_t>::max() - segment.p_memsz)
                return "damaged (a loadable segment lies past the end of the address space)";
            // An alignment of 0 or 1 asks for nothing. Otherwise it must be a power of two, and
            // address and offset must leave the same remainder: 0x3E10 and 0x2E10 both leave 0xE10
            // at 0x1000, so file pages can be mapped straight to memory pages.
            if (segment.p_align > 1 &&
                (!std::has_single_bit(segment.p_align) || segment.p_vaddr % segment.p_align != segment.p_offset % segment.p_align))
                return "damaged (a loadable segment is not aligned)";
            // Comparing with the last segment alone is enough because each one is added only if it
            // starts at or after the end of the one before. After a segment at 0x1000 of 0x500
            // bytes, 0x1500 is accepted and 0x14F0 is not.
            if (!segments.empty() && segment.p_vaddr < segments.last().p_vaddr + segments.last().p_memsz)
                return "damaged (loadable segments overlap or are out of order)";
            segments.add(segment);
        }
        if (segments.empty()) return "damaged (no loadable segment)";

        // A second walk, because the headers may list the dynamic section before the loadable
        // segments that its addresses have to be looked up in.
        bool dynamic = false;
        for (const Elf64_Phdr& segment : headers) {
            if (segment.p_type == PT_GNU_RELRO && !segments.inMemory(segment.p_vaddr, segment.p_memsz))
                return "damaged (the region made read-only after relocation lies outside the loaded segments)";
            if (segment.p_type != PT_DYNAMIC) continue;
            // Records that one was seen; each further header of this type is checked in the same
            // way.
            dynamic = true;
            if (std::string problem = dynamicProblem(file, segments, segment); !problem.empty()) return problem;
        }
        if (!dynamic) return "damaged (no dynamic section)";
    } catch (const ElfError& error) {
        // Reads made while checking the dynamic section can still fail, for example if the file
        // shrinks meanwhile. Their ElfError becomes a returned text here, so callers have a single
        // way to learn of a problem.
        return std::string("damaged (") + error.what() + ")";
    }
    return {};
}

}  // namespace dtmframe
