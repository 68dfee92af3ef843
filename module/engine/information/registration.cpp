// Registration under HKEY_LOCAL_MACHINE\SOFTWARE\Tessvar\PB\DTMs\E15\<device name>.
#include "engine/information/registration.h"

#include "engine/attribute_calculation.h"
#include "engine/information/device_information.h"
#include "engine/information/module_path.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr const char* kParentKey = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15";
constexpr const char* kKeyPath = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\" TVQ_DEVICE_NAME;

// Closes the key it holds on every way out.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() { close(); }
    // Closes the key now: the registry's answer, which for the key that a
    // registration made or opened is that of the registration's write.
    LONG close()
    {
        const LONG closed = m_key != nullptr ? RegCloseKey(m_key) : ERROR_SUCCESS;
        m_key = nullptr;
        return closed;
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    PHKEY receive() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// A value of the registration: its name, type and bytes.
struct Value {
    const char* name;
    DWORD type;
    std::string data;
};

// A text with its ending zero.
std::string textData(std::string_view text)
{
    std::string data(text);
    data += '\0';
    return data;
}

std::string numberData(DWORD number) { return std::string(reinterpret_cast<const char*>(&number), sizeof number); }

// A value as it was before the registration wrote it.
struct Previous {
    bool existed = false;
    DWORD type = REG_NONE;
    std::string data;
};

// Reads what the value named is now; false when it cannot be read.
bool readPrevious(HKEY key, const char* name, Previous& previous)
{
    std::string data(256, '\0');
    // A value that grows between the answer of its size and the next read
    // is read again.
    for (int tries = 0; tries < 3; ++tries) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        const LONG read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        if (read == ERROR_FILE_NOT_FOUND) {
            previous = Previous{};
            return true;
        }
        if (read == ERROR_SUCCESS) {
            data.resize(size);
            previous = Previous{true, type, std::move(data)};
            return true;
        }
        if (read != ERROR_MORE_DATA) return false;
        data.resize(size);
    }
    return false;
}

bool setValue(HKEY key, const char* name, DWORD type, const std::string& data)
{
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

// Puts a value back as it was before the registration wrote it.
bool restore(HKEY key, const char* name, const Previous& previous)
{
    if (previous.existed) return setValue(key, name, previous.type, previous.data);
    const LONG deleted = RegDeleteValueA(key, name);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

}  // namespace

HRESULT registerModule()
{
    // A path that cannot be had is a failed registration, not an empty one.
    const CStrPP path = modulePath();
    if (path.IsEmpty()) return SELFREG_E_CLASS;
    const std::array<Value, 5> values{{
        {"DLLPATH", REG_SZ, textData(path.bytes())},
        {"Description", REG_SZ, textData(kDescription)},
        {"TechnicalDescription", REG_SZ, textData(kTechnicalDescription)},
        {"BottomBarStyle", REG_DWORD, numberData(1)},
        {"WriteNotAvailableVariablesToDevice", REG_DWORD, numberData(1)},
    }};

    OpenKey machine;
    if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.receive()) != ERROR_SUCCESS) return SELFREG_E_CLASS;

    OpenKey key;
    DWORD disposition = 0;
    const LONG created = RegCreateKeyExA(machine.get(), kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_READ | KEY_WRITE, nullptr, key.receive(), &disposition);
    if (created != ERROR_SUCCESS) return SELFREG_E_CLASS;
    const bool made = disposition == REG_CREATED_NEW_KEY;

    // The values of a key that was there, as they are, to put back should a
    // write fail.
    std::array<Previous, values.size()> previous;
    if (!made) {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!readPrevious(key.get(), values[i].name, previous[i])) return SELFREG_E_CLASS;
    }

    // The key and its values are one change of the registry, written when
    // the key is closed; its close answers whether the registration holds.
    std::size_t written = 0;
    while (written < values.size() && setValue(key.get(), values[written].name, values[written].type,
                                               values[written].data))
        ++written;
    if (written == values.size()) return key.close() == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;

    // A write failed: what was written is taken back, the key made or, in
    // a key that was there, the values written, last first, until one of
    // these writes fails too. The registration has failed either way. The
    // key made is deleted once its close has written it: the close writes
    // the change its handle holds whatever else is done meanwhile.
    if (made) {
        if (key.close() == ERROR_SUCCESS) {
            const LONG deleted = RegDeleteKeyA(machine.get(), kKeyPath);
            static_cast<void>(deleted);
        }
    } else {
        while (written > 0 && restore(key.get(), values[written - 1].name, previous[written - 1])) --written;
    }
    return SELFREG_E_CLASS;
}

HRESULT unregisterModule()
{
    OpenKey machine;
    if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.receive()) != ERROR_SUCCESS) return SELFREG_E_CLASS;

    OpenKey parent;
    const LONG opened = RegOpenKeyExA(machine.get(), kParentKey, 0, KEY_WRITE, parent.receive());
    if (opened == ERROR_FILE_NOT_FOUND) return S_OK;
    if (opened != ERROR_SUCCESS) return SELFREG_E_CLASS;

    const LONG deleted = RegDeleteKeyA(parent.get(), kDeviceName);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
