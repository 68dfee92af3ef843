// The module's globals, built at load in this order and destroyed in reverse:
// the identity strings, the two path strings, then the application object,
// whose start-up fills the path strings.
#include "engine/information/attr_calc_app.h"
#include "engine/information/device_information.h"
#include "engine/information/identity.h"

CStrPP g_manufacturerName(TVQ_MANUFACTURER_NAME);
CStrPP g_deviceName(TVQ_DEVICE_NAME);
CStrPP g_description(TVQ_DESCRIPTION);
CStrPP g_helpFileName(TVQ_HELP_FILE_NAME);
CStrPP g_versionLabel(TVQ_VERSION_LABEL);
CStrPP g_version(TVQ_VERSION_DOTTED);
CStrPP g_secondVersion(TVQ_SECOND_VERSION);
CStrPP g_technicalDescription(TVQ_TECHNICAL_DESCRIPTION);
CStrPP g_buildDate(TVQ_BUILD_DATE);

CStrPP g_moduleBasePath;
CStrPP g_modulePath;

CAttrCalcApp theApp;
AfxModuleStartup g_startup(theApp, &theApp);
