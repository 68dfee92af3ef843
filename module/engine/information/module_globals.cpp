// The module's globals: the application object, then its start-up, which
// runs once it is built. Nothing here takes memory.
#include "engine/information/attr_calc_app.h"

CAttrCalcApp theApp;
AfxModuleStartup g_startup(theApp, &theApp);
