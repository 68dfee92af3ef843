// Registration under HKEY_LOCAL_MACHINE\SOFTWARE\Tessvar\PB\DTMs\E15\<device name>.
#include "engine/information/registration.h"

#include "engine/attribute_calculation.h"
#include "engine/information/device_information.h"

namespace {

constexpr const char* kParentKey = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15";
constexpr const char* kKeyPrefix = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\";

// Closes the key it holds on every way out.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (m_key != nullptr) RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    PHKEY receive() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool setText(HKEY key, const char* name, const CStrPP& text)
{
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.ptr()),
                          static_cast<DWORD>(text.Length()) + 1) == ERROR_SUCCESS;
}

bool setNumber(HKEY key, const char* name, DWORD number)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number) ==
           ERROR_SUCCESS;
}

}  // namespace

HRESULT registerModule()
{
    OpenKey machine;
    if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.receive()) != ERROR_SUCCESS) return SELFREG_E_CLASS;

    OpenKey key;
    const LONG created = RegCreateKeyExA(machine.get(), (kKeyPrefix + g_deviceName).ptr(), 0, nullptr,
                                         REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.receive(), nullptr);
    if (created != ERROR_SUCCESS) return SELFREG_E_CLASS;

    // Every value is written even when one fails, as before; the answer tells.
    bool written = setText(key.get(), "DLLPATH", g_modulePath);
    written = setText(key.get(), "Description", g_description) && written;
    written = setText(key.get(), "TechnicalDescription", g_technicalDescription) && written;
    written = setNumber(key.get(), "BottomBarStyle", 1) && written;
    written = setNumber(key.get(), "WriteNotAvailableVariablesToDevice", 1) && written;
    return written ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterModule()
{
    OpenKey machine;
    if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.receive()) != ERROR_SUCCESS) return SELFREG_E_CLASS;

    OpenKey parent;
    const LONG opened = RegOpenKeyExA(machine.get(), kParentKey, 0, KEY_WRITE, parent.receive());
    if (opened == ERROR_FILE_NOT_FOUND) return S_OK;
    if (opened != ERROR_SUCCESS) return SELFREG_E_CLASS;

    const LONG deleted = RegDeleteKeyA(parent.get(), g_deviceName.ptr());
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
