// The module's application object: on start-up it works out the module's
// own path.
#pragma once

#include "win/windows.h"

class CAttrCalcApp : public CWinApp {
public:
    CAttrCalcApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
};

extern CAttrCalcApp theApp;
