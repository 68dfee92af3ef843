/*
 * Reads a registry key's values through the winshim store and renders single values as text.
 */
#include "frame/registry.h"

#include <cstdio>
#include <new>

#include "frame/error.h"
#include "win/registry_store_access.h"

namespace dtmframe {

std::string RegistryValue::text() const
{
    if (type == REG_SZ) {
        std::string s(data.begin(), data.end());
        // Cuts at the first zero byte, which drops the terminator and anything after it.
        if (const auto end = s.find('\0'); end != std::string::npos) s.resize(end);
        return s;
    }
    if (type == REG_DWORD && data.size() == 4) {
        // Lowest byte first: 01 02 00 00 gives 1 + 512 = 513. The top byte is widened before its
        // shift, as a shift by 24 could reach the sign bit of an int.
        const DWORD v = data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24;
        return std::to_string(v);
    }
    // Other types, and a REG_DWORD that is not 4 bytes long, become hex pairs such as "0A FF".
    std::string hex;
    for (BYTE b : data) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", b);
        if (!hex.empty()) hex += ' ';
        hex += digits;
    }
    return hex;
}

std::optional<std::vector<RegistryValue>> readRegistryKey(HKEY root, const std::string& subKey)
{
    std::vector<winshim::RegistryKeyValue> read;
    const LONG status = winshim::readRegistryKey(root, subKey.c_str(), read);
    // A missing key gives nullopt, whereas a key without values gives an empty list.
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
    if (status != ERROR_SUCCESS)
        throw FrameError("cannot read registry key '" + subKey + "' (error " + std::to_string(status) + ")");
    std::vector<RegistryValue> values;
    for (const winshim::RegistryKeyValue& value : read)
        values.push_back({value.name, value.type, std::vector<BYTE>(value.data.begin(), value.data.end())});
    return values;
}

}  // namespace dtmframe
