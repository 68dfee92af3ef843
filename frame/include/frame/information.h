// The module's device information object, with its answers as std::string
// (the module's bytes, Windows-1252; see cp1252ToUtf8).
#pragma once

#include <string>

#include "frame/module.h"

namespace dtmframe {

class DeviceInformation {
public:
    explicit DeviceInformation(ModulePtr<IDeviceInformation> object);
    ~DeviceInformation();
    DeviceInformation(DeviceInformation&&) noexcept;
    DeviceInformation& operator=(DeviceInformation&&) noexcept;

    int constant1() const;
    int manufacturerId() const;
    int constant101() const;
    int bitmapId() const;
    std::string manufacturerName() const;
    int identNumber() const;
    int iconId() const;
    int largeBitmapId() const;
    std::string deviceName() const;
    std::string description() const;
    int constant21() const;
    std::string helpFileName() const;
    std::string roleItemName(int role) const;
    std::string languageList() const;
    std::string languageText(const std::string& language) const;
    std::string specialItemName(int code) const;
    std::string moduleBasePath() const;
    std::string modulePath() const;
    std::string versionLabel() const;
    std::string version() const;
    std::string secondVersion() const;
    std::string technicalDescription() const;
    std::string buildDate() const;

    // The module's own object.
    IDeviceInformation& object() const { return *m_object; }

private:
    ModulePtr<IDeviceInformation> m_object;
};

}  // namespace dtmframe
