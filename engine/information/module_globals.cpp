// The module's globals, built at load in this order and destroyed in reverse:
// the identity strings, the two path strings, then the application object,
// whose start-up fills the path strings.
#include "engine/information/attr_calc_app.h"
#include "engine/information/device_information.h"

CStrPP g_manufacturerName("Orvelline");
CStrPP g_deviceName("Kalmora S / QTx x7x / PA / V2.0...V2.2");
CStrPP g_description("Pressure");
CStrPP g_helpFileName("TVQOVPB15010201.html");
CStrPP g_versionLabel("Version:");
CStrPP g_version("1.5.153.348");
CStrPP g_secondVersion("1.0.1");
CStrPP g_technicalDescription("1:17;5377,2,1");
CStrPP g_buildDate("Tue Oct 20 20:26:39 2015");

CStrPP g_moduleBasePath;
CStrPP g_modulePath;

CAttrCalcApp theApp;
AfxModuleStartup g_startup(theApp, &theApp);
