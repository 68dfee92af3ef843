// The device information object: constants, copies of the identity strings
// and names picked from fixed tables, and the module's path as the loader
// has it.
#include "engine/information/device_information.h"

#include <iterator>

#include "engine/attribute_calculation.h"
#include "engine/information/module_path.h"
#include "engine/information/module_resources.h"

namespace {

using namespace module_resources;

// One row of the role table. The role numbers have gaps, from 15 to 10003 for instance, so the
// table is searched by number and not indexed.
struct RoleName {
    int role;
    const char* name;
};

// Roles not listed answer the empty name.
constexpr RoleName kRoleNames[] = {
    {0, "download_variables"},
    {1, "upload_variables"},
    {2, "DTM_online_root_menu"},
    {4, "DTM_offline_root_menu"},
    {6, "DTM_Observe"},
    {8, "DTM_Simulation_menu"},
    {9, "DTM_Diagnosis_menu"},
    {14, "__menu_Observe"},
    {15, "__TVQ__CommunicationMenu"},
    {10003, "DTM_Reset"},
    {10004, "DTM_LockUnlock"},
    {10007, "__menu_Observe"},
};

// The position is the code getSpecialItemName takes, so the order is part of the answer: code 1
// gives "__TVQ__BusAddress". New names belong at the end.
constexpr const char* kSpecialItemNames[] = {"__TVQ__CommunicationMenu", "__TVQ__BusAddress", "phys_tag_desc"};

// The languages the module lists: keys and texts side by side, ended by the
// first empty key. This module lists none.
const char* const g_languageKeys[] = {""};
// Both language methods bound their index by the keys alone, so this array needs at least as many
// entries as g_languageKeys.
const char* const g_languageTexts[] = {""};

bool operator!=(const CStrPP& text, const char* other)
{
    return CStrPP::strCompare(text.ptr(), other) != 0;
}

// Takes the plain text on the left, as getLanguageText writes its comparison of a table key with
// the language asked for.
bool operator==(const char* other, const CStrPP& text)
{
    return CStrPP::strCompare(other, text.ptr()) == 0;
}

}  // namespace

CDeviceInformation::~CDeviceInformation() = default;

int CDeviceInformation::getConstant1() { return 1; }
int CDeviceInformation::getManufacturerId() { return kManufacturerId; }
int CDeviceInformation::getConstant101() { return 101; }
int CDeviceInformation::getBitmapId() { return kBitmapId; }
CStrPP CDeviceInformation::getManufacturerName() { return kManufacturerName; }
// A static_assert in module_resources.h ties this number, 5377, to 0x1501; a new number in
// identity.h must be changed there too or the build stops.
int CDeviceInformation::getIdentNumber() { return kIdentNumber; }
int CDeviceInformation::getIconId() { return kIconGroupId; }
int CDeviceInformation::getLargeBitmapId() { return kLargeBitmapId; }
CStrPP CDeviceInformation::getDeviceName() { return kDeviceName; }
CStrPP CDeviceInformation::getDescription() { return kDescription; }
int CDeviceInformation::getConstant21() { return 21; }
CStrPP CDeviceInformation::getHelpFileName() { return kHelpFileName; }

CStrPP CDeviceInformation::getRoleItemName(int role)
{
    CStrPP name;
    // The search runs to the end of the table without a break, so if a role were listed twice the
    // later row would win. Role 4 gives "DTM_offline_root_menu"; role 3 has no row and leaves the
    // name as constructed.
    for (const RoleName& entry : kRoleNames) {
        if (entry.role == role) name = entry.name;
    }
    return name;
}

CStrPP CDeviceInformation::getLanguageList()
{
    CStrPP list;
    // The size test must come before the look at the key: it keeps the index inside the array even
    // when no empty key ends the table.
    for (std::size_t i = 0; i < std::size(g_languageKeys) && *g_languageKeys[i] != '\0'; ++i) {
        // A key without a text is passed over, but the keys after it are still listed.
        if (*g_languageTexts[i] == '\0') continue;
        // The comma goes in only once the list holds a key, so there is none at either end: keys
        // "de" and "en" would give "de,en".
        if (list != "") list = list + CStrPP(",");
        list = list + CStrPP(g_languageKeys[i]);
    }
    return list;
}

CStrPP CDeviceInformation::getLanguageText(const CStrPP& language)
{
    CStrPP text;
    for (std::size_t i = 0; i < std::size(g_languageKeys) && *g_languageKeys[i] != '\0'; ++i) {
        // The first matching key decides. An unknown language and a key with an empty text give
        // the same answer, so the caller cannot tell them apart.
        if (g_languageKeys[i] == language) {
            text = g_languageTexts[i];
            break;
        }
    }
    return text;
}

CStrPP CDeviceInformation::getSpecialItemName(int code)
{
    CStrPP name;
    // The table size is cast to int so that the comparison stays signed. Codes 0 to 2 pass; a
    // negative or larger code never reaches the array.
    if (code >= 0 && code < static_cast<int>(std::size(kSpecialItemNames))) name = kSpecialItemNames[code];
    return name;
}

CStrPP CDeviceInformation::getModuleBasePath() { return moduleBasePath(); }
CStrPP CDeviceInformation::getModulePath() { return modulePath(); }
CStrPP CDeviceInformation::getVersionLabel() { return kVersionLabel; }
CStrPP CDeviceInformation::getVersion() { return kVersion; }
CStrPP CDeviceInformation::getSecondVersion() { return kSecondVersion; }
CStrPP CDeviceInformation::getTechnicalDescription() { return kTechnicalDescription; }
CStrPP CDeviceInformation::getBuildDate() { return kBuildDate; }
