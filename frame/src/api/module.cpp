/*
 * Loads a module as a shared library, resolves its five exports and wraps its factory functions.
 * The constructor either ends with all entry points set or throws, so the other methods call them
 * unchecked. Objects made by the factories are returned in smart pointers whose deleters receive
 * the library handle.
 */
#include "frame/module.h"

#include <dlfcn.h>

#include <system_error>

#include "checks/load_steps.h"
#include "frame/error.h"
#include "posix/file_descriptor.h"

namespace dtmframe {

namespace load_steps {

ModuleLoadError refusal(const std::filesystem::path& module, const std::string& cause)
{
    return ModuleLoadError("cannot load module '" + module.string() + "': " + cause);
}

std::shared_ptr<void> openWithLoader(const std::filesystem::path& module)
{
    // Clears any older error, so the text read after a failed dlopen belongs to that call.
    dlerror();
    // RTLD_NOW makes unresolved symbols fail here and not at a later call; RTLD_LOCAL keeps the
    // module's symbols out of the lookup for libraries loaded afterwards.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        throw refusal(module, text ? text : "unknown loader error");
    }
    // The library is closed when the last copy of this pointer goes.
    return std::shared_ptr<void>(handle, [](void* h) { dlclose(h); });
}

}  // namespace load_steps

namespace {

// The module's exports, in the order a missing one is listed.
constexpr const char* kExports[] = {"GetAttributeCalculation", "GetAttributeCalcDataCategory", "GetInformation",
                                    "DllRegisterServer", "DllUnregisterServer"};

template <class Function>
Function lookUp(void* handle, const char* name, std::string& missing)
{
    void* symbol = dlsym(handle, name);
    // Collects the name instead of throwing, so one error can list all gaps, as in
    // "GetInformation, DllRegisterServer".
    if (!symbol) missing += missing.empty() ? name : std::string(", ") + name;
    return reinterpret_cast<Function>(symbol);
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
    // dlopen searches its library path for a name without a slash; an absolute path has one. If
    // none can be formed, the path is used as given, except that running out of memory is thrown.
    m_path = std::filesystem::absolute(path, error);
    posixio::throwIfOutOfMemory(error);
    if (error) m_path = path;
    m_handle = load_steps::load(m_path, trial);

    void* handle = m_handle.get();
    std::string missing;
    m_getAttributeCalculation = lookUp<CalculationFactory>(handle, kExports[0], missing);
    m_getDataCategory = lookUp<CategoryQuery>(handle, kExports[1], missing);
    m_getInformation = lookUp<InformationFactory>(handle, kExports[2], missing);
    m_registerServer = lookUp<RegistrationCall>(handle, kExports[3], missing);
    m_unregisterServer = lookUp<RegistrationCall>(handle, kExports[4], missing);
    // Checked once after all lookups; until then the pointers may be null.
    if (!missing.empty()) throw load_steps::refusal(m_path, "missing export(s) " + missing);
}

ModuleLibrary::~ModuleLibrary() = default;

ModulePtr<IAttributeCalculation> ModuleLibrary::createCalculation() const
{
    ModulePtr<IAttributeCalculation> object(m_getAttributeCalculation(), {m_handle});
    if (!object) throw FrameError("GetAttributeCalculation failed: out of memory");  // none: the module ran out
    return object;
}

ModulePtr<IDeviceInformation> ModuleLibrary::createInformation() const
{
    ModulePtr<IDeviceInformation> object(m_getInformation(), {m_handle});
    if (!object) throw FrameError("GetInformation failed: out of memory");  // none: the module ran out
    return object;
}

std::vector<std::uint16_t> ModuleLibrary::dataCategories() const
{
    const std::uint16_t* table = nullptr;
    int count = 0;
    m_getDataCategory(&table, &count);
    // A null table or a count of zero or less gives an empty list; otherwise the entries are
    // copied out of the module's table.
    if (!table || count <= 0) return {};
    return {table, table + count};
}

HRESULT ModuleLibrary::registerServer() const { return m_registerServer(); }

HRESULT ModuleLibrary::unregisterServer() const { return m_unregisterServer(); }

}  // namespace dtmframe
