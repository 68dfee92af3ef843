// A loaded module: the shared object and its five exported functions.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/module.h"
#include "win/windows.h"

namespace dtmframe {

// Deletes an object the module made, through its virtual destructor, and
// keeps the module loaded until then.
template <class T>
struct ModuleObjectDeleter {
    std::shared_ptr<void> library;
    void operator()(T* object) const;
};
// Defined beside the loader.
template <>
void ModuleObjectDeleter<IAttributeCalculation>::operator()(IAttributeCalculation* object) const;
template <>
void ModuleObjectDeleter<IDeviceInformation>::operator()(IDeviceInformation* object) const;

template <class T>
using ModulePtr = std::unique_ptr<T, ModuleObjectDeleter<T>>;

// How a module is tried in a separate process before it is loaded.
struct TrialSettings {
    // The trial program (an absolute path); empty: the one DTMFRAME_TRIAL
    // names, else dtmframe-trial beside the running program, where an
    // installed tree puts it seen from the running program's folder, beside
    // the module, where an installed tree puts it seen from the module's
    // folder: the first one there that no other user than root and this
    // process's can replace (frame/README.md).
    std::filesystem::path program;
    // The CPU time the process that tries the module may use (whole
    // seconds, at least one, and a second under the hard limit this process
    // has, where that is lower); a module that spins is refused when it is
    // used up.
    std::chrono::seconds cpuLimit = std::chrono::seconds(30);
    // The memory the process that tries the module may use, in MiB; a
    // module that allocates without end is refused when it is used up. The
    // largest value is none, and so is one above the hard limit of address
    // space or of data this process has: that process keeps those then, as
    // it inherits them.
    std::uint64_t memoryLimitMiB = 1024;
    // How long the trial may take, for a module that blocks; generous, so
    // that a busy machine does not trip it. A negative limit refuses every
    // module (milliseconds::max() is none).
    std::chrono::milliseconds timeLimit = std::chrono::minutes(5);
};

class ModuleLibrary {
public:
    // Loads the shared object at path (made absolute, so that the loader
    // never searches its library paths for it) and finds its exports:
    // GetAttributeCalculation, GetAttributeCalcDataCategory, GetInformation,
    // DllRegisterServer, DllUnregisterServer. The file is checked and tried
    // in the trial program first (once per process for a file unchanged),
    // and refused when the path names another file or a changed one after
    // the trial, or the loader mapped another. Throws ModuleLoadError with a
    // message that names the file and the cause.
    explicit ModuleLibrary(const std::filesystem::path& path, const TrialSettings& trial = {});
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // A new calculation object; FrameError when the module answers none,
    // which it does when memory runs out ("GetAttributeCalculation failed:
    // out of memory").
    ModulePtr<IAttributeCalculation> createCalculation() const;
    // A new device information object; FrameError when the module answers
    // none ("GetInformation failed: out of memory").
    ModulePtr<IDeviceInformation> createInformation() const;
    // A copy of the data-category table, indexed by item ID.
    std::vector<std::uint16_t> dataCategories() const;
    HRESULT registerServer() const;
    HRESULT unregisterServer() const;

private:
    using CalculationFactory = decltype(&GetAttributeCalculation);
    using CategoryQuery = decltype(&GetAttributeCalcDataCategory);
    using InformationFactory = decltype(&GetInformation);
    using RegistrationCall = decltype(&DllRegisterServer);

    std::filesystem::path m_path;
    std::shared_ptr<void> m_handle;  // unloads when the last module object is gone
    CalculationFactory m_getAttributeCalculation = nullptr;
    CategoryQuery m_getDataCategory = nullptr;
    InformationFactory m_getInformation = nullptr;
    RegistrationCall m_registerServer = nullptr;
    RegistrationCall m_unregisterServer = nullptr;
};

}  // namespace dtmframe
