// The library's load of a module: checked, tried in the trial program, and
// compared with what the loader mapped (load_steps.h).
#include "checks/load_steps.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "frame/checksum.h"
#include "frame/elf_file.h"
#include "frame/error.h"
#include "posix/file_descriptor.h"
#include "posix/trust.h"
#include "processes/trial.h"

namespace dtmframe {

// The first page of a file opened, mapped for reading and unmapped with its
// owner (ElfFile's friend: the descriptor stays the file's own).
class MappedPage {
public:
    explicit MappedPage(const ElfFile& file)
        : m_address(::mmap(nullptr, 1, PROT_READ, MAP_PRIVATE, file.descriptor(), 0)), m_error(mapped() ? 0 : errno)
    {
    }
    ~MappedPage()
    {
        if (mapped()) ::munmap(m_address, 1);
    }
    MappedPage(const MappedPage&) = delete;
    MappedPage& operator=(const MappedPage&) = delete;

    bool mapped() const { return m_address != MAP_FAILED; }
    int error() const { return m_error; }
    std::uintptr_t address() const { return reinterpret_cast<std::uintptr_t>(m_address); }

private:
    void* m_address;
    int m_error;
};

namespace {

// A file as it is now: a file replaced or written to is another.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t changed;  // the change time, in nanoseconds
    auto operator<=>(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& status)
{
    return FileIdentity{status.st_dev, status.st_ino, status.st_size,
                        std::int64_t(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec};
}

// Whether what was found of a file may be remembered: not for a file
// changed in the last seconds, as the file system's clock is coarse and a
// change made in the same tick would leave its identity as it is.
bool settled(const struct stat& status)
{
    const std::time_t settledBefore = ::time(nullptr) - 2;
    return status.st_mtim.tv_sec < settledBefore && status.st_ctim.tv_sec < settledBefore;
}

// The files this process has checked, and tried, unchanged since.
class KnownFiles {
public:
    enum Step : unsigned { Checked = 1, Tried = 2 };
    bool has(const FileIdentity& file, Step step)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_steps.find(file);
        return found != m_steps.end() && (found->second & step);
    }
    void add(const FileIdentity& file, Step step)
    {
        const std::lock_guard lock(m_mutex);
        m_steps[file] |= step;
    }

private:
    std::mutex m_mutex;
    std::map<FileIdentity, unsigned> m_steps;
};

KnownFiles& knownFiles()
{
    static KnownFiles known;
    return known;
}

// What /proc/self/maps lists for a file's mapping: its device and inode,
// and its path. The device is the file system's, which a btrfs subvolume
// shares with the others, each numbering its inodes apart: the path tells
// such files apart.
struct ListedFile {
    dev_t device;
    ino_t inode;
    std::string path;
    bool operator==(const ListedFile&) const = default;
};

// The file listed for the mapping that holds each address, from one
// reading of /proc/self/maps; none where no mapping or no line is read.
std::vector<std::optional<ListedFile>> listedFiles(std::initializer_list<std::uintptr_t> addresses)
{
    std::vector<std::optional<ListedFile>> files(addresses.size());
    errno = 0;
    std::ifstream maps("/proc/self/maps");
    if (!maps.is_open() && errno == ENOMEM) throw std::bad_alloc();
    maps.exceptions(std::ios::badbit);  // memory that runs out is thrown on, not kept as the stream's state
    try {
        // Each line: BEGIN-END PERMISSIONS OFFSET MAJOR:MINOR INODE [PATH], in hex but the inode.
        for (std::string line; std::getline(maps, line);) {
            std::uintptr_t begin = 0, end = 0;
            const char* const last = line.data() + line.size();
            const auto [dash, beginError] = std::from_chars(line.data(), last, begin, 16);
            if (beginError != std::errc() || dash == last || *dash != '-') continue;
            const auto [after, endError] = std::from_chars(dash + 1, last, end, 16);
            if (endError != std::errc()) continue;
            std::size_t index = 0;
            for (const std::uintptr_t address : addresses) {
                std::optional<ListedFile>& file = files[index++];
                if (file || address < begin || address >= end) continue;
                unsigned major = 0, minor = 0;
                unsigned long long inode = 0;
                int pathAt = 0;
                if (std::sscanf(after, " %*s %*x %x:%x %llu %n", &major, &minor, &inode, &pathAt) == 3)
                    file = ListedFile{makedev(major, minor), ino_t(inode), std::string(after + pathAt)};
            }
        }
    } catch (const std::ios_base::failure&) {
        // A read that failed: what was listed before it.
    }
    return files;
}

// The address of the dynamic section of what the loader mapped for handle.
std::optional<std::uintptr_t> dynamicSection(void* handle)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return std::nullopt;
    return reinterpret_cast<std::uintptr_t>(map->l_ld);
}

// Why the file cannot be given to the dynamic loader, or empty when it can.
// The loader maps what a file's headers say without checking much of it; a
// file cut short or with a damaged header faults in the loader itself. Past
// the headers, a loaded byte changed anywhere runs as the module's code or
// data: the checksum finds it before any of it runs.
std::string elfProblem(const ElfFile& file)
{
    if (std::string problem = loadProblem(file); !problem.empty()) return problem;
    return checksumProblem(file);
}

}  // namespace

std::shared_ptr<void> load_steps::load(const std::filesystem::path& module, const TrialSettings& trial)
{
    const auto refuse = [&](const std::string& problem) { return refusal(module, problem); };
    if (const std::string problem = fileProblem(module); !problem.empty()) throw refuse(problem);
    // It runs as the host's code: no other user may replace it, nor any
    // folder or link on its way (posix/trust.h).
    if (const posixio::PathWalk walked = posixio::walkPath(module.string()); !walked.cause.empty()) throw refuse(walked.cause);
    // The file opened for the checks stays open until the loader has mapped
    // it, so that what the checks saw is known to the end.
    std::optional<ElfFile> file;
    struct stat status {};
    try {
        file.emplace(module);
        if (!file->status(status)) throw ElfError("cannot read the file: " + posixio::systemCause(errno));
    } catch (const ElfError& error) {
        throw refuse(error.what());
    }
    const FileIdentity checked = identityOf(status);
    // What passed for this file unchanged before passes again.
    const bool remember = settled(status);
    if (!knownFiles().has(checked, KnownFiles::Checked)) {
        if (const std::string problem = elfProblem(*file); !problem.empty()) throw refuse(problem);
        if (remember) knownFiles().add(checked, KnownFiles::Checked);
        between(Step::Checked, module);
    }
    if (!knownFiles().has(checked, KnownFiles::Tried)) {
        if (const std::string problem = trial::problem(module, trial); !problem.empty()) throw refuse(problem);
        if (remember) knownFiles().add(checked, KnownFiles::Tried);
    }
    // The trial and the loader open the path again: it must still name
    // the file checked, unchanged.
    if (::stat(module.c_str(), &status) != 0 || identityOf(status) != checked)
        throw refuse("the file changed while it was checked and tried");
    between(Step::Loading, module);

    std::shared_ptr<void> handle = openWithLoader(module);
    // What the loader mapped is the file checked when the system lists its
    // mapping as it lists the page mapped from the descriptor kept since the
    // checks (which keeps the file's inode from being reused), and that file
    // is unchanged; else the module is unloaded (with handle) with the
    // refusal. Both mappings are seen the same way: the device the listing
    // shows is not stat's on every file system (btrfs; an overlay, whose
    // mappings name the file underneath on older kernels).
    const MappedPage checkedPage(*file);
    if (!checkedPage.mapped()) throw refuse("cannot map the file checked: " + posixio::systemCause(checkedPage.error()));
    const std::optional<std::uintptr_t> dynamic = dynamicSection(handle.get());
    const auto listed = listedFiles({dynamic.value_or(0), checkedPage.address()});
    if (!dynamic || !listed[0] || !listed[1]) throw refuse("cannot see which file the loader mapped (in /proc/self/maps)");
    if (*listed[0] != *listed[1] || !file->status(status) || identityOf(status) != checked)
        throw refuse("the file changed while it was loaded");
    return handle;
}

}  // namespace dtmframe
