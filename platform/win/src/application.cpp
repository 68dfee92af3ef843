// The application object and its start-up when a loaded object comes up.
#include "win/windows.h"

#include <atomic>

#include <dlfcn.h>

namespace {
std::atomic<HINSTANCE> g_instance{nullptr};
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {}

CWinApp::~CWinApp() = default;

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

AfxModuleStartup::AfxModuleStartup(CWinApp& app, const void* anchor) : m_app(app) {
    Dl_info info{};
    if (anchor && ::dladdr(anchor, &info)) app.m_hInstance = info.dli_fbase;
    g_instance.store(app.m_hInstance);
    // A loaded object cannot refuse to load here, and an exception must not
    // leave a global constructor: the answer and any throw end here.
    try {
        app.InitInstance();
    } catch (...) {
    }
}

AfxModuleStartup::~AfxModuleStartup() {
    try {
        m_app.ExitInstance();
    } catch (...) {
    }
}

HINSTANCE AfxGetInstanceHandle() { return g_instance.load(); }
