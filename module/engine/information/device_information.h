// The device information object: who the module is, as the host asks it.
#pragma once

#include "ddlib/str.h"
#include "host/module.h"

class CDeviceInformation : public IDeviceInformation {
public:
    CDeviceInformation() = default;
    ~CDeviceInformation() override;
    int getConstant1() override;
    int getManufacturerId() override;
    int getConstant101() override;
    int getBitmapId() override;
    CStrPP getManufacturerName() override;
    int getIdentNumber() override;
    int getIconId() override;
    int getLargeBitmapId() override;
    CStrPP getDeviceName() override;
    CStrPP getDescription() override;
    int getConstant21() override;
    CStrPP getHelpFileName() override;
    CStrPP getRoleItemName(int role) override;
    CStrPP getLanguageList() override;
    CStrPP getLanguageText(const CStrPP& language) override;
    CStrPP getSpecialItemName(int code) override;
    CStrPP getModuleBasePath() override;
    CStrPP getModulePath() override;
    CStrPP getVersionLabel() override;
    CStrPP getVersion() override;
    CStrPP getSecondVersion() override;
    CStrPP getTechnicalDescription() override;
    CStrPP getBuildDate() override;
};

// The module's identity strings and its path strings, built at load.
extern CStrPP g_manufacturerName;
extern CStrPP g_deviceName;
extern CStrPP g_description;
extern CStrPP g_helpFileName;
extern CStrPP g_versionLabel;
extern CStrPP g_version;
extern CStrPP g_secondVersion;
extern CStrPP g_technicalDescription;
extern CStrPP g_buildDate;
extern CStrPP g_modulePath;
extern CStrPP g_moduleBasePath;
