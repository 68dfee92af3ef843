/*
 * Lists the values of one registry key and turns a value's raw bytes into readable text.
 * readRegistryKey opens the key, hands the handle to an OpenKey that closes it, and calls
 * readValue with rising indexes until that reports the end. A key that does not exist gives an
 * empty optional, while other failures throw FrameError. RegistryValue::text works on the stored
 * type and bytes alone and needs no open key.
 */
#include "frame/registry.h"

#include <algorithm>
#include <cstdio>

#include "frame/error.h"

namespace dtmframe {
namespace {

class OpenKey {
public:
    explicit OpenKey(HKEY key) : m_key(key) {}
    ~OpenKey() { RegCloseKey(m_key); }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return m_key; }

private:
    HKEY m_key;
};

// Sizes past which a value is taken as broken rather than grown for.
constexpr DWORD kMaxNameSize = 16 * 1024;
constexpr DWORD kMaxDataSize = 1024 * 1024;

// Reads the index-th value; false when the key has no more.
bool readValue(HKEY key, DWORD index, RegistryValue& value)
{
    std::vector<char> name(256);
    std::vector<BYTE> data(1024);
    for (;;) {
        // Both sizes are in-out parameters that the call overwrites, so they are set again from
        // the buffers on each pass.
        DWORD nameSize = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        const LONG status = RegEnumValueA(key, index, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) return false;
        if (status == ERROR_MORE_DATA) {
            // The status does not tell which buffer was short, so both grow until both have
            // reached their limits. A 5000-byte value takes data from 1024 straight to 5000, the
            // size the call reported.
            if (name.size() >= kMaxNameSize && data.size() >= kMaxDataSize)
                throw FrameError("registry value " + std::to_string(index) + " is too large to read");
            if (name.size() < kMaxNameSize) name.resize(name.size() * 2);
            if (data.size() < kMaxDataSize) data.resize(std::max<std::size_t>(data.size() * 2, dataSize));
            continue;
        }
        if (status != ERROR_SUCCESS)
            throw FrameError("cannot read registry value " + std::to_string(index) + " (error " +
                             std::to_string(status) + ")");
        value.name.assign(name.data(), std::min<std::size_t>(nameSize, name.size()));
        value.type = type;
        value.data.assign(data.begin(), data.begin() + std::min<std::size_t>(dataSize, data.size()));
        return true;
    }
}

}  // namespace

std::string RegistryValue::text() const
{
    if (type == REG_SZ) {
        std::string s(data.begin(), data.end());
        if (const auto end = s.find('\0'); end != std::string::npos) s.resize(end);
        return s;
    }
    if (type == REG_DWORD && data.size() == 4) {
        // Little-endian: 2A 00 00 00 gives "42". The top byte is widened before its shift, which
        // could otherwise reach an int's sign bit.
        const DWORD v = data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24;
        return std::to_string(v);
    }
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
    HKEY handle = nullptr;
    const LONG status = RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ, &handle);
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS)
        throw FrameError("cannot open registry key '" + subKey + "' (error " + std::to_string(status) + ")");
    // Takes the handle over once the open has succeeded, so it is closed even when readValue
    // throws.
    const OpenKey key(handle);
    std::vector<RegistryValue> values;
    RegistryValue value;
    for (DWORD index = 0; readValue(key.get(), index, value); ++index) values.push_back(value);
    return values;
}

}  // namespace dtmframe
