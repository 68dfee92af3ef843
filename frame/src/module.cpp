#include "frame/module.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/information/device_information.h"
#include "module_interface.h"
#include "frame/error.h"

namespace dtmframe {
namespace {

std::string loaderMessage()
{
    const char* text = dlerror();
    return text ? text : "unknown loader error";
}

template <class Function>
Function lookUp(void* handle, const char* name, std::string& missing)
{
    void* symbol = dlsym(handle, name);
    if (!symbol) missing += missing.empty() ? name : std::string(", ") + name;
    return reinterpret_cast<Function>(symbol);
}

// The ELF machine of this program, to which a module must be built.
#if defined(__x86_64__)
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr Elf64_Half kMachine = EM_386;
#elif defined(__arm__)
constexpr Elf64_Half kMachine = EM_ARM;
#elif defined(__riscv)
constexpr Elf64_Half kMachine = EM_RISCV;
#else
#error "the ELF machine of this target is not known"
#endif

// Why the file cannot be a shared object of this machine, or empty when it
// can. The loader maps a file's loadable segments without checking that
// they lie inside it; a file cut short then faults in the loader itself.
std::string elfProblem(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot be read";
    file.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(file.tellg());
    file.seekg(0);
    ElfW(Ehdr) header{};
    if (size < sizeof header || !file.read(reinterpret_cast<char*>(&header), sizeof header))
        return "not a shared object (too short for an ELF header)";
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not a shared object (no ELF header)";
    constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    constexpr unsigned char kData = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != kData || header.e_machine != kMachine)
        return "built for another machine";
    if (header.e_type != ET_DYN) return "not a shared object (ELF type " + std::to_string(header.e_type) + ")";
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0)
        return "damaged (no valid program headers)";
    const std::uint64_t headersEnd =
        static_cast<std::uint64_t>(header.e_phoff) + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (header.e_phoff > size || headersEnd > size) return "damaged (program headers beyond the end of the file)";
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    file.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!file.read(reinterpret_cast<char*>(segments.data()),
                   static_cast<std::streamsize>(segments.size() * sizeof(ElfW(Phdr)))))
        return "damaged (program headers cannot be read)";
    for (const ElfW(Phdr)& segment : segments) {
        if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
            return "damaged or cut short (a segment lies beyond the end of the file)";
    }
    return {};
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

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path)
{
    std::error_code error;
    m_path = std::filesystem::absolute(path, error);
    if (error) m_path = path;
    const std::string shown = m_path.string();
    if (!std::filesystem::exists(m_path, error))
        throw ModuleLoadError("cannot load module '" + shown + "': no such file");
    if (!std::filesystem::is_regular_file(m_path, error))
        throw ModuleLoadError("cannot load module '" + shown + "': not a regular file");

    if (const std::string problem = elfProblem(m_path); !problem.empty())
        throw ModuleLoadError("cannot load module '" + shown + "': " + problem);

    dlerror();
    void* handle = dlopen(shown.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw ModuleLoadError("cannot load module '" + shown + "': " + loaderMessage());
    m_handle = std::shared_ptr<void>(handle, [](void* h) { dlclose(h); });

    std::string missing;
    m_getAttributeCalculation = lookUp<CalculationFactory>(handle, "GetAttributeCalculation", missing);
    m_getDataCategory = lookUp<CategoryQuery>(handle, "GetAttributeCalcDataCategory", missing);
    m_getInformation = lookUp<InformationFactory>(handle, "GetInformation", missing);
    m_registerServer = lookUp<RegistrationCall>(handle, "DllRegisterServer", missing);
    m_unregisterServer = lookUp<RegistrationCall>(handle, "DllUnregisterServer", missing);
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
