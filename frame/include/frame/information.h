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

// Asks the information object every question that takes no argument, in
// the order `dtmframe info` shows them, and hands each answer to visit with
// the question's name: visit(const char*, int) or visit(const char*, const
// std::string&).
template <class Visit>
void forEachAnswer(const DeviceInformation& information, Visit&& visit)
{
    visit("constant1", information.constant1());
    visit("manufacturerId", information.manufacturerId());
    visit("constant101", information.constant101());
    visit("bitmapId", information.bitmapId());
    visit("manufacturerName", information.manufacturerName());
    visit("identNumber", information.identNumber());
    visit("iconId", information.iconId());
    visit("largeBitmapId", information.largeBitmapId());
    visit("deviceName", information.deviceName());
    visit("description", information.description());
    visit("constant21", information.constant21());
    visit("helpFileName", information.helpFileName());
    visit("languageList", information.languageList());
    visit("moduleBasePath", information.moduleBasePath());
    visit("modulePath", information.modulePath());
    visit("versionLabel", information.versionLabel());
    visit("version", information.version());
    visit("secondVersion", information.secondVersion());
    visit("technicalDescription", information.technicalDescription());
    visit("buildDate", information.buildDate());
}

}  // namespace dtmframe
