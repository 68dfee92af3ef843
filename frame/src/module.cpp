#include "frame/module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "frame/checksum.h"
#include "frame/elf_file.h"
#include "frame/error.h"
#include "load_steps.h"
#include "posix/file_descriptor.h"
#include "trial.h"

namespace dtmframe {

namespace load_steps {
void (*g_between)(Step, const std::filesystem::path&) = nullptr;
}  // namespace load_steps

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

// The device and inode of the file the loader mapped for handle: of the
// mapping that holds its dynamic section, as the system lists it.
std::optional<std::pair<dev_t, ino_t>> mappedFile(void* handle)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return std::nullopt;
    const auto address = reinterpret_cast<std::uintptr_t>(map->l_ld);
    // Each line: BEGIN-END PERMISSIONS OFFSET MAJOR:MINOR INODE [PATH], in hex but the inode.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t begin = 0, end = 0;
        const char* const last = line.data() + line.size();
        const auto [dash, beginError] = std::from_chars(line.data(), last, begin, 16);
        if (beginError != std::errc() || dash == last || *dash != '-') continue;
        const auto [after, endError] = std::from_chars(dash + 1, last, end, 16);
        if (endError != std::errc() || address < begin || address >= end) continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(after, " %*s %*x %x:%x %llu", &major, &minor, &inode) != 3) return std::nullopt;
        return std::pair{makedev(major, minor), ino_t(inode)};
    }
    return std::nullopt;
}

std::string loaderMessage()
{
    const char* text = dlerror();
    return text ? text : "unknown loader error";
}

// The module's exports, in the order a missing one is listed.
constexpr const char* kExports[] = {"GetAttributeCalculation", "GetAttributeCalcDataCategory", "GetInformation",
                                    "DllRegisterServer", "DllUnregisterServer"};

template <class Function>
Function lookUp(void* handle, const char* name, std::string& missing)
{
    void* symbol = dlsym(handle, name);
    if (!symbol) missing += missing.empty() ? name : std::string(", ") + name;
    return reinterpret_cast<Function>(symbol);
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

void between(load_steps::Step step, const std::filesystem::path& path)
{
    if (load_steps::g_between) load_steps::g_between(step, path);
}

}  // namespace

template <>
void ModuleObjectDeleter<IAttributeCalculation>::operator()(IAttributeCalculation* object) const
{
    delete object;
}

template <>
void ModuleObjectDeleter<IDeviceInformation>::operator()(IDeviceInformation* object) const
{
    delete object;
}

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path, const TrialSettings& trial) : ModuleLibrary(path, &trial) {}

ModuleLibrary load_steps::TrialLoad::library(const std::filesystem::path& module) { return ModuleLibrary(module, nullptr); }

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path, const TrialSettings* trial)
{
    std::error_code error;
    m_path = std::filesystem::absolute(path, error);
    if (error) m_path = path;
    const std::string shown = m_path.string();
    const auto refuse = [&](const std::string& problem) { return ModuleLoadError("cannot load module '" + shown + "': " + problem); };
    // The file opened for the checks stays open until the loader has mapped
    // it, so that what the checks saw is known to the end; the trial
    // program's own load (no trial) takes the file as it is.
    std::optional<ElfFile> file;
    FileIdentity checked{};
    if (trial) {
        if (const std::string problem = fileProblem(m_path); !problem.empty()) throw refuse(problem);
        struct stat status {};
        try {
            file.emplace(m_path);
            if (!file->status(status)) throw ElfError("cannot read the file: " + posixio::systemCause(errno));
        } catch (const ElfError& error) {
            throw refuse(error.what());
        }
        checked = identityOf(status);
        // What passed for this file unchanged before passes again.
        const bool remember = settled(status);
        if (!knownFiles().has(checked, KnownFiles::Checked)) {
            if (const std::string problem = elfProblem(*file); !problem.empty()) throw refuse(problem);
            if (remember) knownFiles().add(checked, KnownFiles::Checked);
            between(load_steps::Step::Checked, m_path);
        }
        if (!knownFiles().has(checked, KnownFiles::Tried)) {
            if (const std::string problem = trial::problem(m_path, *trial); !problem.empty()) throw refuse(problem);
            if (remember) knownFiles().add(checked, KnownFiles::Tried);
        }
        // The trial and the loader open the path again: it must still name
        // the file checked, unchanged.
        if (::stat(m_path.c_str(), &status) != 0 || identityOf(status) != checked)
            throw refuse("the file changed while it was checked and tried");
        between(load_steps::Step::Loading, m_path);
    }

    dlerror();
    void* handle = dlopen(shown.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw refuse(loaderMessage());
    m_handle = std::shared_ptr<void>(handle, [](void* h) { dlclose(h); });
    if (file) {
        // What the loader mapped is the file checked, still unchanged;
        // else it is unloaded (by m_handle) with the refusal.
        const std::optional<std::pair<dev_t, ino_t>> mapped = mappedFile(handle);
        if (!mapped) throw refuse("cannot see which file the loader mapped (in /proc/self/maps)");
        struct stat status {};
        if (*mapped != std::pair{checked.device, checked.inode} || !file->status(status) || identityOf(status) != checked)
            throw refuse("the file changed while it was loaded");
    }

    std::string missing;
    m_getAttributeCalculation = lookUp<CalculationFactory>(handle, kExports[0], missing);
    m_getDataCategory = lookUp<CategoryQuery>(handle, kExports[1], missing);
    m_getInformation = lookUp<InformationFactory>(handle, kExports[2], missing);
    m_registerServer = lookUp<RegistrationCall>(handle, kExports[3], missing);
    m_unregisterServer = lookUp<RegistrationCall>(handle, kExports[4], missing);
    if (!missing.empty())
        throw ModuleLoadError("cannot load module '" + shown + "': missing export(s) " + missing);
}

ModuleLibrary::~ModuleLibrary() = default;

ModulePtr<IAttributeCalculation> ModuleLibrary::createCalculation() const
{
    ModulePtr<IAttributeCalculation> object(m_getAttributeCalculation(), {m_handle});
    if (!object) throw FrameError("GetAttributeCalculation answered no object");
    return object;
}

ModulePtr<IDeviceInformation> ModuleLibrary::createInformation() const
{
    ModulePtr<IDeviceInformation> object(m_getInformation(), {m_handle});
    if (!object) throw FrameError("GetInformation answered no object");
    return object;
}

std::vector<std::uint16_t> ModuleLibrary::dataCategories() const
{
    const std::uint16_t* table = nullptr;
    int count = 0;
    m_getDataCategory(&table, &count);
    if (!table || count <= 0) return {};
    return {table, table + count};
}

HRESULT ModuleLibrary::registerServer() const { return m_registerServer(); }

HRESULT ModuleLibrary::unregisterServer() const { return m_unregisterServer(); }

}  // namespace dtmframe
