// The device information object: who the module is, as the host asks it.
#pragma once

#include "ddlib/str.h"
#include "engine/information/identity.h"
#include "host/module.h"

// Answers the host from constants compiled in from identity.h and from fixed tables. It has no
// data members, so the methods can be called in any order and one object answers like another;
// only the two path methods do work outside the module, at each call.
class CDeviceInformation : public IDeviceInformation {
public:
    CDeviceInformation() = default;
    // Overrides a virtual destructor, so the host can delete the object through its
    // IDeviceInformation pointer.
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

// The module's identity strings (engine/information/identity.h).
inline constexpr const char* kManufacturerName = TVQ_MANUFACTURER_NAME;
// Also the last part of the registration key. After a change here, unregisterModule looks for the
// new name and leaves a key registered under the old one in place.
inline constexpr const char* kDeviceName = TVQ_DEVICE_NAME;
inline constexpr const char* kDescription = TVQ_DESCRIPTION;
inline constexpr const char* kHelpFileName = TVQ_HELP_FILE_NAME;
inline constexpr const char* kVersionLabel = TVQ_VERSION_LABEL;
inline constexpr const char* kVersion = TVQ_VERSION_DOTTED;
inline constexpr const char* kSecondVersion = TVQ_SECOND_VERSION;
// Put together from the manufacturer and ident numbers as "1:17;5377,2,1"; registerModule writes
// the same text to the registry.
inline constexpr const char* kTechnicalDescription = TVQ_TECHNICAL_DESCRIPTION;
inline constexpr const char* kBuildDate = TVQ_BUILD_DATE;
