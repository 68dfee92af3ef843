#include "frame/module.h"

#include <dlfcn.h>

#include <system_error>

#include "frame/checksum.h"
#include "frame/elf_file.h"
#include "frame/error.h"
#include "trial.h"

namespace dtmframe {
namespace {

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
std::string elfProblem(const std::filesystem::path& path)
{
    try {
        const ElfFile file(path);
        if (std::string problem = loadProblem(file); !problem.empty()) return problem;
        return checksumProblem(file);
    } catch (const ElfError& error) {
        return error.what();
    }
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

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path, const TrialSettings& trial)
{
    std::error_code error;
    m_path = std::filesystem::absolute(path, error);
    if (error) m_path = path;
    const std::string shown = m_path.string();
    // The trial program loads what the frame that started it has checked:
    // checked again, a file replaced meanwhile would pass its trial unloaded.
    if (!trial.checkedAlready) {
        if (const std::string problem = fileProblem(m_path); !problem.empty())
            throw ModuleLoadError("cannot load module '" + shown + "': " + problem);
        if (const std::string problem = elfProblem(m_path); !problem.empty())
            throw ModuleLoadError("cannot load module '" + shown + "': " + problem);
        if (const std::string problem = trial::problem(m_path, trial); !problem.empty())
            throw ModuleLoadError("cannot load module '" + shown + "': " + problem);
    }

    dlerror();
    void* handle = dlopen(shown.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw ModuleLoadError("cannot load module '" + shown + "': " + loaderMessage());
    m_handle = std::shared_ptr<void>(handle, [](void* h) { dlclose(h); });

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
