// The module's application object: its start-up gives the module its
// instance handle (AfxGetInstanceHandle), by which the module finds its own
// path where it is asked for (engine/information/module_path.h), so that
// loading the module takes no memory that may run out.
#pragma once

#include "win/windows.h"

class CAttrCalcApp : public CWinApp {
public:
    CAttrCalcApp() : CWinApp(nullptr) {}
};

extern CAttrCalcApp theApp;
