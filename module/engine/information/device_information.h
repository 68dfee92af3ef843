// The device information object: who the module is, as the host asks it.
#pragma once

#include "ddlib/str.h"

class IDeviceInformation {
public:
    virtual ~IDeviceInformation() = default;
    virtual int getConstant1() = 0;
    virtual int getManufacturerId() = 0;
    virtual int getConstant101() = 0;
    virtual int getBitmapId() = 0;
    virtual CStrPP getManufacturerName() = 0;
    virtual int getIdentNumber() = 0;
    virtual int getIconId() = 0;
    virtual int getLargeBitmapId() = 0;
    virtual CStrPP getDeviceName() = 0;
    virtual CStrPP getDescription() = 0;
    virtual int getConstant21() = 0;
    virtual CStrPP getHelpFileName() = 0;
    virtual CStrPP getRoleItemName(int role) = 0;
    virtual CStrPP getLanguageList() = 0;
    virtual CStrPP getLanguageText(const CStrPP& language) = 0;
    virtual CStrPP getSpecialItemName(int code) = 0;
    virtual CStrPP getModuleBasePath() = 0;
    virtual CStrPP getModulePath() = 0;
    virtual CStrPP getVersionLabel() = 0;
    virtual CStrPP getVersion() = 0;
    virtual CStrPP getSecondVersion() = 0;
    virtual CStrPP getTechnicalDescription() = 0;
    virtual CStrPP getBuildDate() = 0;
};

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
