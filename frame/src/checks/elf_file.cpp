#include "frame/elf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "checks/elf_steps.h"
#include "posix/file_descriptor.h"

namespace dtmframe {

static_assert(std::endian::native == std::endian::little, "the reader maps the file's little-endian headers as they are");

using posixio::pathCause;
using posixio::systemCause;
using posixio::typeProblem;

struct ElfFile::Descriptor : posixio::FileDescriptor {};

namespace {

template <class T>
T fromBytes(const std::string& bytes, std::size_t at = 0)
{
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

thread_local std::uint64_t t_stepsTaken = 0;

void addSteps(std::uint64_t count) { t_stepsTaken += count; }

// The steps of a table or search, added to this thread's count when it ends.
struct Steps {
    std::uint64_t count = 0;
    Steps() = default;
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    ~Steps() { addSteps(count); }
};

}  // namespace

std::uint64_t elf_steps::taken() { return t_stepsTaken; }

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
    m_file->reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (m_file->get() < 0) throw ElfReadError("cannot open the file: " + systemCause(errno));
    struct stat status {};
    if (::fstat(m_file->get(), &status) != 0) throw ElfReadError("cannot read the file: " + systemCause(errno));
    if (const std::string problem = typeProblem(status.st_mode); !problem.empty()) throw ElfError(problem);
    m_size = std::uint64_t(status.st_size);
    readHeader();
}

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
    if (m_size < sizeof m_header) throw ElfError("too short for an ELF header");
    m_header = fromBytes<Elf64_Ehdr>(bytes(0, sizeof m_header, "the ELF header"));
    if (std::memcmp(m_header.e_ident, ELFMAG, SELFMAG) != 0) throw ElfError("not an ELF file (no ELF header)");
}

ElfFile::~ElfFile() = default;
ElfFile::ElfFile(ElfFile&&) noexcept = default;
ElfFile& ElfFile::operator=(ElfFile&&) noexcept = default;

bool ElfFile::isElf64LittleEndian() const
{
    return m_header.e_ident[EI_CLASS] == ELFCLASS64 && m_header.e_ident[EI_DATA] == ELFDATA2LSB;
}

std::string ElfFile::bytes(std::uint64_t offset, std::uint64_t count, const std::string& what) const
{
    checkInFile(offset, count, what);
    if (!m_file) return std::string(m_image.substr(std::size_t(offset), std::size_t(count)));
    std::string out(std::size_t(count), '\0');
    readInto(out.data(), offset, count, what);
    return out;
}

void ElfFile::checkInFile(std::uint64_t offset, std::uint64_t count, const std::string& what) const
{
    if (offset > m_size || count > m_size - offset) throw ElfError(what + " runs past the end of the file");
}

void ElfFile::readInto(char* out, std::uint64_t offset, std::uint64_t count, const std::string& what) const
{
    for (std::uint64_t done = 0; done < count;) {
        const ssize_t got = ::pread(m_file->get(), out + done, std::size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw ElfReadError("cannot read " + what + ": " + systemCause(errno));
        if (got == 0) throw ElfError(what + " runs past the end of the file");  // the file shrank
        done += std::uint64_t(got);
    }
}

void ElfFile::forEachBlock(std::uint64_t offset, std::uint64_t count, const std::string& what,
                           const std::function<void(std::uint64_t, std::string_view)>& take) const
{
    checkInFile(offset, count, what);
    if (!m_file) {
        take(offset, m_image.substr(std::size_t(offset), std::size_t(count)));
        return;
    }
    constexpr std::uint64_t kBlock = std::uint64_t(1) << 18;
    const std::unique_ptr<char[]> buffer(new char[std::size_t(std::min(count, kBlock))]);
    for (std::uint64_t done = 0; done < count;) {
        const std::uint64_t block = std::min(count - done, kBlock);
        readInto(buffer.get(), offset + done, block, what);
        take(offset + done, std::string_view(buffer.get(), std::size_t(block)));
        done += block;
    }
}

bool ElfFile::status(struct stat& out) const { return m_file && ::fstat(m_file->get(), &out) == 0; }

int ElfFile::descriptor() const { return m_file ? m_file->get() : -1; }

std::vector<Elf64_Phdr> ElfFile::programHeaders() const
{
    if (m_header.e_phnum == 0) return {};
    if (m_header.e_phentsize != sizeof(Elf64_Phdr)) throw ElfError("program headers of an unknown size");
    const std::string raw = bytes(m_header.e_phoff, std::uint64_t(m_header.e_phnum) * sizeof(Elf64_Phdr),
                                  "the program headers");
    std::vector<Elf64_Phdr> headers(m_header.e_phnum);
    std::memcpy(headers.data(), raw.data(), raw.size());
    addSteps(headers.size());
    return headers;
}

std::vector<Elf64_Shdr> ElfFile::sectionHeaders() const
{
    if (!isElf64LittleEndian()) throw ElfError("not a 64-bit little-endian ELF file");
    const std::uint16_t count = m_header.e_shnum;
    const std::uint16_t entrySize = m_header.e_shentsize;
    if (count == 0) throw ElfError("has no section table");
    if (entrySize < sizeof(Elf64_Shdr))
        throw ElfError("section entries of " + std::to_string(entrySize) + " bytes are too short");
    const std::string table = bytes(m_header.e_shoff, std::uint64_t(entrySize) * count, "the section table");
    std::vector<Elf64_Shdr> headers(count);
    for (std::uint16_t i = 0; i < count; ++i) headers[i] = fromBytes<Elf64_Shdr>(table, std::size_t(entrySize) * i);
    addSteps(count);
    return headers;
}

std::optional<Elf64_Shdr> ElfFile::sectionHeader(std::string_view name) const
{
    const std::vector<Elf64_Shdr> headers = sectionHeaders();
    if (m_header.e_shstrndx >= headers.size()) throw ElfError("the section name table's index is past the section table");
    const Elf64_Shdr& namesEntry = headers[m_header.e_shstrndx];
    const std::string names = bytes(namesEntry.sh_offset, namesEntry.sh_size, "the section name table");
    // Each header's name is compared with the one asked for, never searched
    // for its end: a name table without ends costs no more than one with.
    Steps steps;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const Elf64_Shdr& header = headers[i];
        steps.count += 1 + name.size();
        if (header.sh_name >= names.size())
            throw ElfError("section " + std::to_string(i) + " has its name past the name table");
        if (std::string_view(names).substr(header.sh_name, name.size()) != name) continue;
        const std::size_t end = header.sh_name + name.size();
        if (end == names.size()) throw ElfError("the section name table has no end");
        if (names[end] == '\0') return header;
    }
    return std::nullopt;
}

std::string ElfFile::section(std::string_view name) const
{
    const std::optional<Elf64_Shdr> header = sectionHeader(name);
    if (!header) throw ElfError("has no " + std::string(name) + " section");
    if (header->sh_type == SHT_NOBITS) throw ElfError("section " + std::string(name) + " has no contents in the file");
    return bytes(header->sh_offset, header->sh_size, "the section's contents");
}

namespace {

// The ELF machine of this program, to which a module must be built, and the
// relocation that adds the load address to an addend.
#if defined(__x86_64__)
constexpr Elf64_Half kMachine = EM_X86_64;
constexpr Elf64_Word kRelativeRelocation = R_X86_64_RELATIVE;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
constexpr Elf64_Word kRelativeRelocation = R_AARCH64_RELATIVE;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr Elf64_Half kMachine = EM_RISCV;
constexpr Elf64_Word kRelativeRelocation = R_RISCV_RELATIVE;
#else
#error "the frame loads 64-bit modules of a known ELF machine only"
#endif

// Linkers write about ten program headers; the loader keeps as many on its
// stack.
constexpr std::uint16_t kMaxProgramHeaders = 1024;

// No module needs a segment of more memory than this; a large .bss is well
// below it, a damaged size far above.
constexpr std::uint64_t kMaxSegmentMemory = std::uint64_t(1) << 30;

// The loaded segments, as the dynamic loader maps them, in address order.
class Segments {
public:
    Segments() = default;
    Segments(const Segments&) = delete;
    Segments& operator=(const Segments&) = delete;
    ~Segments() { addSteps(m_comparisons); }

    void add(const Elf64_Phdr& segment) { m_loads.push_back(segment); }
    bool empty() const { return m_loads.empty(); }
    const Elf64_Phdr& last() const { return m_loads.back(); }

    // The segment whose memory holds [address, address + count), or null.
    const Elf64_Phdr* inMemory(std::uint64_t address, std::uint64_t count) const
    {
        const Elf64_Phdr* load = around(address);
        if (load && count <= load->p_memsz && address - load->p_vaddr <= load->p_memsz - count) return load;
        return nullptr;
    }
    // The file offset of [address, address + count) when the file holds it
    // all within one segment.
    std::optional<std::uint64_t> fileOffset(std::uint64_t address, std::uint64_t count) const
    {
        const Elf64_Phdr* load = around(address);
        if (load && count <= load->p_filesz && address - load->p_vaddr <= load->p_filesz - count)
            return load->p_offset + (address - load->p_vaddr);
        return std::nullopt;
    }
    // Whether address lies within the loaded image or just past its end.
    bool inImage(std::uint64_t address) const
    {
        return address >= m_loads.front().p_vaddr && address <= last().p_vaddr + last().p_memsz;
    }

private:
    // The last segment that starts at or before address: the one found last
    // while it still is (relocations come in the order of their addresses),
    // else by a binary search.
    const Elf64_Phdr* around(std::uint64_t address) const
    {
        ++m_comparisons;
        if (m_found < m_loads.size() && m_loads[m_found].p_vaddr <= address &&
            (m_found + 1 == m_loads.size() || address < m_loads[m_found + 1].p_vaddr))
            return &m_loads[m_found];
        // The segments before low start at or before address, those from high on after it.
        std::size_t low = 0, high = m_loads.size();
        while (low < high) {
            ++m_comparisons;
            const std::size_t middle = low + (high - low) / 2;
            if (m_loads[middle].p_vaddr <= address)
                low = middle + 1;
            else
                high = middle;
        }
        if (low == 0) return nullptr;
        m_found = low - 1;
        return &m_loads[m_found];
    }

    std::vector<Elf64_Phdr> m_loads;
    mutable std::size_t m_found = std::numeric_limits<std::size_t>::max();  // where around found its last segment
    mutable std::uint64_t m_comparisons = 0;  // of the look-ups, counted as steps
};

// What an entry of the dynamic section holds, as far as the checks go.
enum class DynamicKind {
    Table,        // the address of a table whose size another entry gives
    Address,      // the address of something of unstated size
    Code,         // the address of a function
    Size,         // a table's size
    EntrySize,    // the size of one entry of a table: this layout's only
    StringIndex,  // a name: an offset into the string table
    Other,
};

struct DynamicRule {
    Elf64_Sxword tag;
    DynamicKind kind;
    const char* what;
    Elf64_Sxword sizeTag = DT_NULL;  // a table's size, or the entry size a table's entries must have
    std::uint64_t entrySize = 0;     // EntrySize: the only size; Size: what it must be a multiple of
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

// The tables that the section table places as well: the dynamic section
// must put them at the same address (and with the same size, where it
// gives one). A table moved runs other bytes as functions or reads other
// bytes as symbols and versions.
struct PlacedTable {
    Elf64_Word sectionType;
    Elf64_Sxword tableTag;
    Elf64_Sxword sizeTag;
    const char* what;
};
constexpr PlacedTable kPlacedTables[] = {
    {SHT_INIT_ARRAY, DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "initialisation functions"},
    {SHT_FINI_ARRAY, DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "finalisation functions"},
    {SHT_PREINIT_ARRAY, DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, "pre-initialisation functions"},
    {SHT_DYNSYM, DT_SYMTAB, DT_NULL, "symbol table"},
    {SHT_HASH, DT_HASH, DT_NULL, "hash table"},
    {SHT_GNU_HASH, DT_GNU_HASH, DT_NULL, "hash table"},
    {SHT_GNU_versym, DT_VERSYM, DT_NULL, "symbol versions"},
    {SHT_GNU_verneed, DT_VERNEED, DT_NULL, "needed versions"},
    {SHT_GNU_verdef, DT_VERDEF, DT_NULL, "version definitions"},
};

// The rule of a tag: the low tags by a table, the few others by a search.
const DynamicRule* ruleOf(Elf64_Sxword tag)
{
    constexpr Elf64_Sxword kLowTags = 64;
    static const auto lowTags = [] {
        std::array<const DynamicRule*, kLowTags> rules{};
        for (const DynamicRule& rule : kDynamicRules)
            if (rule.tag < kLowTags) rules[std::size_t(rule.tag)] = &rule;
        return rules;
    }();
    if (tag >= 0 && tag < kLowTags) return lowTags[std::size_t(tag)];
    for (const DynamicRule& rule : kDynamicRules)
        if (rule.tag == tag) return &rule;
    return nullptr;
}

// The section table, or none when the file has none that can be read (the
// loader does not need one; nothing then contradicts the rest).
std::vector<Elf64_Shdr> sectionsOf(const ElfFile& file)
{
    try {
        return file.sectionHeaders();
    } catch (const ElfError&) {
        return {};
    }
}

const Elf64_Shdr* firstOfType(const std::vector<Elf64_Shdr>& sections, Elf64_Word type)
{
    Steps steps;
    for (const Elf64_Shdr& section : sections) {
        ++steps.count;
        if (section.sh_type == type) return &section;
    }
    return nullptr;
}

// The dynamic section's entries before its end, each with its rule, and
// the first value of each tag that has a rule (no other is asked for),
// kept by rule.
struct DynamicSection {
    std::vector<Elf64_Dyn> entries;
    std::vector<const DynamicRule*> rules;
    std::array<std::optional<std::uint64_t>, std::size(kDynamicRules)> firstValues;

    void add(const Elf64_Dyn& entry)
    {
        const DynamicRule* rule = ruleOf(entry.d_tag);
        entries.push_back(entry);
        rules.push_back(rule);
        if (!rule) return;
        std::optional<std::uint64_t>& first = firstValues[std::size_t(rule - kDynamicRules)];
        if (!first) first = entry.d_un.d_val;
    }
    std::optional<std::uint64_t> value(Elf64_Sxword tag) const
    {
        const DynamicRule* rule = ruleOf(tag);
        return rule ? firstValues[std::size_t(rule - kDynamicRules)] : std::nullopt;
    }
};

constexpr std::string_view kDynamicDamage = "damaged (the dynamic section";

// The entries one by one, against the rules of their tags.
std::string entriesProblem(const ElfFile& file, const Segments& segments, const DynamicSection& dynamic)
{
    const std::string where(kDynamicDamage);
    const std::vector<Elf64_Dyn>& entries = dynamic.entries;
    // Tables last, once their sizes are known to be sound.
    Steps steps;
    for (const bool tables : {false, true}) {
        steps.count += entries.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const DynamicRule* rule = dynamic.rules[i];
            if (!rule || (rule->kind == DynamicKind::Table) != tables) continue;
            const std::uint64_t v = entries[i].d_un.d_val;
            // Refused at its first repeat, so this costs each tag one pass at most.
            if (!rule->repeats) {
                steps.count += i;
                for (std::size_t j = 0; j < i; ++j)
                    if (entries[j].d_tag == rule->tag) return where + " names its " + rule->what + " twice)";
            }
            switch (rule->kind) {
            case DynamicKind::Table: {
                const std::optional<std::uint64_t> size = dynamic.value(rule->sizeTag);
                if (!size) return where + " gives no size for its " + rule->what + ")";
                if (!segments.fileOffset(v, *size)) return where + " places its " + rule->what + " outside the loaded segments)";
                break;
            }
            case DynamicKind::Address:
                if (!segments.inMemory(v, 1)) return where + " places its " + rule->what + " outside the loaded segments)";
                break;
            case DynamicKind::Code: {
                const Elf64_Phdr* load = segments.inMemory(v, 1);
                if (!load || !(load->p_flags & PF_X)) return where + " places its " + rule->what + " outside the code)";
                break;
            }
            case DynamicKind::Size:
                // A size without its table: the table's entry was changed into another.
                if (std::none_of(std::begin(kDynamicRules), std::end(kDynamicRules), [&](const DynamicRule& table) {
                        return table.kind == DynamicKind::Table && table.sizeTag == rule->tag && dynamic.value(table.tag);
                    }))
                    return where + " gives the " + rule->what + " of a table it does not name)";
                if (v > file.size()) return where + "'s " + rule->what + " is larger than the file)";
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
    if (!dynamic.value(DT_STRTAB) || !dynamic.value(DT_SYMTAB)) return where + " lacks its string or symbol table)";
    if (!dynamic.value(DT_HASH) && !dynamic.value(DT_GNU_HASH)) return where + " lacks its hash table)";
    if (const auto type = dynamic.value(DT_PLTREL); type && *type != DT_RELA && *type != DT_REL)
        return where + " gives an unknown relocation type)";
    return {};
}

// The tables where the section table, where the file keeps one, places them.
std::string placementProblem(const std::vector<Elf64_Shdr>& sections, const DynamicSection& dynamic)
{
    for (const auto& [type, tableTag, sizeTag, what] : kPlacedTables) {
        const Elf64_Shdr* section = firstOfType(sections, type);
        if (!section) continue;
        if (dynamic.value(tableTag) != section->sh_addr ||
            (sizeTag != DT_NULL && dynamic.value(sizeTag) != section->sh_size))
            return std::string(kDynamicDamage) + " places its " + what + " elsewhere than the section table)";
    }
    // The symbol table's names are in the section it links to.
    if (const Elf64_Shdr* symbols = firstOfType(sections, SHT_DYNSYM)) {
        const Elf64_Shdr* strings = symbols->sh_link < sections.size() ? &sections[symbols->sh_link] : nullptr;
        if (!strings || dynamic.value(DT_STRTAB) != strings->sh_addr || dynamic.value(DT_STRSZ) != strings->sh_size)
            return std::string(kDynamicDamage) + " places its string table elsewhere than the section table)";
    }
    return {};
}

// Where a name at offset ends inside the string table: there is a zero at
// or after it. lastZero is found once for all names.
bool endsInside(std::uint64_t offset, std::size_t size, std::size_t lastZero)
{
    return offset < size && lastZero != std::string::npos && offset <= lastZero;
}

// Every name the dynamic section and the symbols give ends inside the
// string table; every relocation's symbol is in the symbol table.
std::string namesProblem(const ElfFile& file, const Segments& segments, const DynamicSection& dynamic,
                         const std::string& strings, std::optional<std::uint64_t> symbolCount)
{
    const std::size_t lastZero = strings.rfind('\0');
    Steps steps;
    steps.count = strings.size() - (lastZero == std::string::npos ? 0 : lastZero) + dynamic.entries.size();
    for (std::size_t i = 0; i < dynamic.entries.size(); ++i) {
        const DynamicRule* rule = dynamic.rules[i];
        if (rule && rule->kind == DynamicKind::StringIndex && !endsInside(dynamic.entries[i].d_un.d_val, strings.size(), lastZero))
            return std::string(kDynamicDamage) + " places its " + rule->what + " outside its string table)";
    }
    if (!symbolCount) return {};
    const std::uint64_t address = *dynamic.value(DT_SYMTAB);
    const std::optional<std::uint64_t> offset = segments.fileOffset(address, *symbolCount * sizeof(Elf64_Sym));
    if (!offset) return std::string(kDynamicDamage) + " places its symbol table outside the loaded segments)";
    const std::string table = file.bytes(*offset, *symbolCount * sizeof(Elf64_Sym), "the symbol table");
    steps.count += *symbolCount;
    for (std::size_t at = 0; at < table.size(); at += sizeof(Elf64_Sym))
        if (!endsInside(fromBytes<Elf64_Sym>(table, at).st_name, strings.size(), lastZero))
            return "damaged (a symbol's name lies outside the string table)";
    return {};
}

// Each relocation writes a word inside the loaded segments; a relative one
// points inside the loaded image; one that names a symbol names one of the
// symbol table, when the section table says how many there are.
std::string relocationsProblem(const ElfFile& file, const Segments& segments, const DynamicSection& dynamic,
                               std::optional<std::uint64_t> symbolCount)
{
    struct Table {
        Elf64_Sxword tableTag, sizeTag;
        bool withAddends;
        std::uint64_t relativeCount;  // the loader takes this many first entries as relative, whatever their type
    };
    const bool plainPlt = dynamic.value(DT_PLTREL) == std::uint64_t(DT_REL);
    const Table tables[] = {
        {DT_RELA, DT_RELASZ, true, dynamic.value(DT_RELACOUNT).value_or(0)},
        {DT_REL, DT_RELSZ, false, dynamic.value(DT_RELCOUNT).value_or(0)},
        {DT_JMPREL, DT_PLTRELSZ, !plainPlt, 0},
    };
    for (const Table& table : tables) {
        const std::optional<std::uint64_t> address = dynamic.value(table.tableTag);
        if (!address) continue;
        const std::uint64_t size = *dynamic.value(table.sizeTag);
        const std::uint64_t offset = *segments.fileOffset(*address, size);
        const std::size_t entrySize = table.withAddends ? sizeof(Elf64_Rela) : sizeof(Elf64_Rel);
        const std::uint64_t count = size / entrySize;
        // Read a few thousand at a time: a table may be as large as the file.
        constexpr std::uint64_t kChunk = 4096;
        for (std::uint64_t first = 0; first < count; first += kChunk) {
            const std::uint64_t inChunk = std::min(kChunk, count - first);
            const std::string raw = file.bytes(offset + first * entrySize, inChunk * entrySize, "the relocations");
            addSteps(inChunk);
            for (std::uint64_t i = 0; i < inChunk; ++i) {
                const Elf64_Rel entry = fromBytes<Elf64_Rel>(raw, i * entrySize);
                const Elf64_Word type = ELF64_R_TYPE(entry.r_info);
                const bool relative = first + i < table.relativeCount || type == kRelativeRelocation;
                if (!relative && type == 0) continue;  // does nothing
                if (!segments.inMemory(entry.r_offset, sizeof(Elf64_Addr)))
                    return "damaged (a relocation writes outside the loaded segments)";
                if (relative && table.withAddends &&
                    !segments.inImage(std::uint64_t(fromBytes<Elf64_Rela>(raw, i * entrySize).r_addend)))
                    return "damaged (a relocation points outside the loaded image)";
                if (!relative && symbolCount && ELF64_R_SYM(entry.r_info) >= *symbolCount)
                    return "damaged (a relocation names a symbol past the symbol table)";
            }
        }
    }
    return {};
}

// Each loaded section where the segments put it: inside them, and, for a
// section with contents, at the file offset its segment maps there. A
// segment moved in the file maps other bytes than the sections it holds.
std::string sectionsProblem(const std::vector<Elf64_Shdr>& sections, const Segments& segments)
{
    addSteps(sections.size());
    for (const Elf64_Shdr& section : sections) {
        if (!(section.sh_flags & SHF_ALLOC) || section.sh_size == 0) continue;
        if (section.sh_type == SHT_NOBITS) {
            // Thread-local zeros take no room in their segment.
            if (!(section.sh_flags & SHF_TLS) && !segments.inMemory(section.sh_addr, section.sh_size))
                return "damaged (a loaded section lies outside the loadable segments)";
            continue;
        }
        const std::optional<std::uint64_t> offset = segments.fileOffset(section.sh_addr, section.sh_size);
        if (!offset) return "damaged (a loaded section lies outside the loadable segments)";
        if (*offset != section.sh_offset)
            return "damaged (a loadable segment's place in the file disagrees with the sections it holds)";
    }
    return {};
}

// The dynamic section's entries up to its end, which lies within size bytes
// from offset; none when it has no end. Read a few hundred entries at a
// time, as the loader reads it: what follows may be as large as the file.
std::optional<DynamicSection> dynamicEntries(const ElfFile& file, std::uint64_t offset, std::uint64_t size)
{
    const std::uint64_t slots = size / sizeof(Elf64_Dyn);
    constexpr std::uint64_t kChunk = 256;
    DynamicSection dynamic;
    for (std::uint64_t first = 0; first < slots; first += kChunk) {
        const std::uint64_t inChunk = std::min(kChunk, slots - first);
        const std::string raw = file.bytes(offset + first * sizeof(Elf64_Dyn), inChunk * sizeof(Elf64_Dyn),
                                           "the dynamic section");
        addSteps(inChunk);
        for (std::size_t at = 0; at < raw.size(); at += sizeof(Elf64_Dyn)) {
            const Elf64_Dyn entry = fromBytes<Elf64_Dyn>(raw, at);
            if (entry.d_tag == DT_NULL) return dynamic;
            dynamic.add(entry);
        }
    }
    return std::nullopt;
}

std::string dynamicProblem(const ElfFile& file, const Segments& segments, const Elf64_Phdr& header,
                           const std::vector<Elf64_Shdr>& sections)
{
    const std::optional<std::uint64_t> offset = segments.fileOffset(header.p_vaddr, header.p_filesz);
    if (!offset) return std::string(kDynamicDamage) + " lies outside the loaded segments)";
    const std::optional<DynamicSection> read = dynamicEntries(file, *offset, header.p_filesz);
    if (!read) return std::string(kDynamicDamage) + " has no end)";
    const DynamicSection& dynamic = *read;

    if (std::string problem = entriesProblem(file, segments, dynamic); !problem.empty()) return problem;
    if (std::string problem = placementProblem(sections, dynamic); !problem.empty()) return problem;

    // The symbol table's size, which only the section table gives.
    std::optional<std::uint64_t> symbolCount;
    if (const Elf64_Shdr* symbols = firstOfType(sections, SHT_DYNSYM)) {
        if (symbols->sh_size > file.size()) return std::string(kDynamicDamage) + " places its symbol table outside the loaded segments)";
        symbolCount = symbols->sh_size / sizeof(Elf64_Sym);
    }
    const std::uint64_t stringsSize = *dynamic.value(DT_STRSZ);
    const std::string strings = file.bytes(*segments.fileOffset(*dynamic.value(DT_STRTAB), stringsSize), stringsSize,
                                           "the dynamic string table");
    if (std::string problem = namesProblem(file, segments, dynamic, strings, symbolCount); !problem.empty())
        return problem;
    return relocationsProblem(file, segments, dynamic, symbolCount);
}

}  // namespace

bool ofThisMachine(const ElfFile& file) { return file.isElf64LittleEndian() && file.header().e_machine == kMachine; }

std::optional<std::string> interpreterOf(const ElfFile& file)
{
    if (!file.isElf64LittleEndian()) throw ElfError("not a 64-bit little-endian ELF file");
    // The kernel runs no program whose interpreter's name is longer.
    constexpr std::uint64_t kLongestName = 4096;
    for (const Elf64_Phdr& segment : file.programHeaders())
        if (segment.p_type == PT_INTERP) {
            const std::string name =
                file.bytes(segment.p_offset, std::min(segment.p_filesz, kLongestName), "its interpreter's name");
            return name.substr(0, name.find('\0'));
        }
    return std::nullopt;
}

std::string loadProblem(const ElfFile& file)
{
    const Elf64_Ehdr& header = file.header();
    if (!ofThisMachine(file)) return "built for another machine";
    if (header.e_type != ET_DYN) return "not a shared object (ELF type " + std::to_string(header.e_type) + ")";
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0) return "damaged (no valid program headers)";
    if (header.e_phnum > kMaxProgramHeaders)
        return "damaged (more than " + std::to_string(kMaxProgramHeaders) + " program headers)";
    try {
        std::vector<Elf64_Phdr> headers;
        try {
            headers = file.programHeaders();
        } catch (const ElfError&) {
            return "damaged (program headers beyond the end of the file)";
        }
        Segments segments;
        const Elf64_Phdr* dynamic = nullptr;
        std::uint64_t loadedFileEnd = 0;  // where the file bytes of the loadable segments so far end
        for (const Elf64_Phdr& segment : headers) {
            if (segment.p_filesz > 0 &&
                (segment.p_offset > file.size() || segment.p_filesz > file.size() - segment.p_offset))
                return "damaged or cut short (a segment lies beyond the end of the file)";
            if (segment.p_type == PT_DYNAMIC) {
                if (dynamic) return "damaged (more than one dynamic section)";
                dynamic = &segment;
            }
            if (segment.p_type != PT_LOAD) continue;
            if (segment.p_filesz > segment.p_memsz) return "damaged (a loadable segment is smaller in memory than in the file)";
            if (segment.p_memsz > kMaxSegmentMemory) return "damaged (a loadable segment is larger in memory than 1 GiB)";
            if (segment.p_vaddr > std::numeric_limits<std::uint64_t>::max() - segment.p_memsz)
                return "damaged (a loadable segment lies past the end of the address space)";
            if (segment.p_align > 1 &&
                (!std::has_single_bit(segment.p_align) || segment.p_vaddr % segment.p_align != segment.p_offset % segment.p_align))
                return "damaged (a loadable segment is not aligned)";
            // In memory and in the file alike, so that the checksum reads
            // each byte of the file once at most.
            if ((!segments.empty() && segment.p_vaddr < segments.last().p_vaddr + segments.last().p_memsz) ||
                (segment.p_filesz > 0 && segment.p_offset < loadedFileEnd))
                return "damaged (loadable segments overlap or are out of order)";
            if (segment.p_filesz > 0) loadedFileEnd = segment.p_offset + segment.p_filesz;
            segments.add(segment);
        }
        if (segments.empty()) return "damaged (no loadable segment)";

        for (const Elf64_Phdr& segment : headers)
            if (segment.p_type == PT_GNU_RELRO && !segments.inMemory(segment.p_vaddr, segment.p_memsz))
                return "damaged (the region made read-only after relocation lies outside the loaded segments)";
        if (!dynamic) return "damaged (no dynamic section)";
        const std::vector<Elf64_Shdr> sections = sectionsOf(file);
        if (std::string problem = dynamicProblem(file, segments, *dynamic, sections); !problem.empty()) return problem;
        return sectionsProblem(sections, segments);
    } catch (const ElfError& error) {
        return std::string("damaged (") + error.what() + ")";
    }
}

}  // namespace dtmframe
