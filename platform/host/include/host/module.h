// What a module implements and the host calls: the calculation object, the
// device information object, and the five functions the host finds by name
// in the loaded module (dlsym), typed for it by decltype:
//
//     auto create = reinterpret_cast<decltype(&GetAttributeCalculation)>(
//         dlsym(handle, "GetAttributeCalculation"));
//
// Texts are Windows-1252 bytes. Objects the module makes belong to the
// caller, who deletes them through their virtual destructors while the module
// is still loaded.
#pragma once

#include <cstdint>

#include "ddlib/objects.h"
#include "host/interfaces.h"
#include "win/windows.h"

// The calculation object: initialize it with a host, let it build its
// definitions (registered through the host's services), then ask it for the
// attributes and validity of the items it registered, and run its methods.
// Each request takes the host's opaque context and an item object that the
// host owns, a copy of a registered item: a calculateAttributesNN call fills
// in its attributes and answers it.
class IAttributeCalculation {
public:
    virtual ~IAttributeCalculation() = default;
    virtual void initialize(IAttributeCalculationHost* host) = 0;
    virtual bool isReady() = 0;
    virtual void detachHost() = 0;
    virtual void buildDefinitions() = 0;
    virtual CDDObject* calculateAttributes01(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes02(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes03(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes04(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes05(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes06(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes07(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes08(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes09(int context, CDDObject* object) = 0;
    virtual bool calculateMenuValidity(int context, CDDObject* menu) = 0;
    virtual CDDObject* calculateAttributes10(int context, CDDObject* object) = 0;
    virtual bool calculateMethodValidity(int context, CDDObject* method) = 0;
    virtual int executeMethod(int context, CDDObject* method, int hostArgument, bool continueOnError) = 0;
    virtual CDDObject* calculateAttributes11(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes12(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes13(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes14(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes15(int context, CDDObject* object) = 0;
    virtual bool calculateVariableValidity(int context, CDDObject* variable) = 0;
    virtual CDDObject* calculateAttributes16(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes17(int context, CDDObject* object) = 0;
    virtual CDDObject* calculateAttributes18(int context, CDDObject* object) = 0;
};

// Who the module is, as the host asks it.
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

// The module's exports; a module defines them, a host looks them up.
extern "C" {
// A new calculation object, owned by the caller; null when memory runs out.
__attribute__((visibility("default"))) IAttributeCalculation* GetAttributeCalculation();
// The data category of every item ID, indexed by ID: a table the module
// keeps and its length. Either pointer may be null.
__attribute__((visibility("default"))) void GetAttributeCalcDataCategory(const std::uint16_t** table, int* count);
// A new device information object, owned by the caller; null when memory runs out.
__attribute__((visibility("default"))) IDeviceInformation* GetInformation();
// Writes and removes the module's registration entry.
__attribute__((visibility("default"))) HRESULT DllRegisterServer();
__attribute__((visibility("default"))) HRESULT DllUnregisterServer();
}
