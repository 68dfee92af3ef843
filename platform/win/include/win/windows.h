// Stand-ins for the few Windows calls the module makes: the registry, the
// module file name, the directory search and the application object.
//
// The registry lives in one file (DTM_REGISTRY_FILE, by default
// $XDG_STATE_HOME/tvq-dtm/registry or ~/.local/state/tvq-dtm/registry),
// read whole by every call and rewritten atomically, under a lock, by every
// change. A store file without write permission (for anyone, or for this
// process), or that is a symbolic link, is not rewritten: changes answer
// ERROR_ACCESS_DENIED; a store that is rewritten keeps its mode. Key and
// value names are data, never file paths; key and value names compare
// case-insensitively (ASCII) and keep the case they were created with.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = unsigned char;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using HRESULT = std::int32_t;
using REGSAM = DWORD;
using LPBYTE = BYTE*;
using HANDLE = void*;
using HINSTANCE = void*;
using HMODULE = void*;

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr DWORD MAX_PATH = 260;

// Predefined root keys.
extern HKEY const HKEY_LOCAL_MACHINE;
extern HKEY const HKEY_CURRENT_USER;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_LOCK_VIOLATION = 33;
constexpr LONG ERROR_BAD_NETPATH = 53;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_KEY_HAS_CHILDREN = 1020;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
// Access rights of a key handle: reading values needs KEY_QUERY_VALUE,
// writing them KEY_SET_VALUE, creating a subkey KEY_CREATE_SUB_KEY.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr HRESULT S_OK = 0;
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

struct SECURITY_ATTRIBUTES;

// Connects to a root key of the local store (machineName null or empty); any
// other machine answers ERROR_BAD_NETPATH. The handle must be closed.
LONG RegConnectRegistryA(const char* machineName, HKEY key, PHKEY result);
// Creates the key with every missing key above it, or opens it when it exists.
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM access, SECURITY_ATTRIBUTES* security, PHKEY result, DWORD* disposition);
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
// Deletes a value of a key; ERROR_FILE_NOT_FOUND when it has none of that name.
LONG RegDeleteValueA(HKEY key, const char* valueName);
// Reads a value; with data null only its type and size are answered. A short
// buffer answers ERROR_MORE_DATA with the size needed.
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, LPBYTE data,
                      DWORD* size);
// Names the index-th value of a key (for listing a key's values).
LONG RegEnumValueA(HKEY key, DWORD index, char* valueName, DWORD* valueNameSize, DWORD* reserved,
                   DWORD* type, LPBYTE data, DWORD* size);
// Deletes a subkey that has no subkeys of its own, with its values.
LONG RegDeleteKeyA(HKEY key, const char* subKey);
LONG RegCloseKey(HKEY key);

// The code of the last failure of the calls below on this thread
// (ERROR_NOT_ENOUGH_MEMORY when memory ran out); they leave it as it is when
// they succeed.
DWORD GetLastError();
void SetLastError(DWORD code);

// Paths cross here between the file system's names (UTF-8 bytes) and the
// code page of the A calls, Windows-1252: a character the code page lacks
// (or a byte that is no UTF-8) becomes '?'.
//
// The full file name of the loaded object whose handle is given (see
// AfxGetInstanceHandle), or of the program for a null handle. Answers the
// number of characters copied without the ending zero; a name that does not
// fit is cut to size - 1 characters and answers size. 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size);

// Directory search for one path (no wildcards: '*' and '?' are plain
// characters): answers the file name of the last component in the form the
// file system keeps it. A component that does not exist as written stands for
// the one entry of its directory whose name matches it case-insensitively,
// if there is exactly one. INVALID_HANDLE_VALUE when nothing is found
// (ERROR_FILE_NOT_FOUND) or memory ran out.
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    char cFileName[MAX_PATH];
};
extern HANDLE const INVALID_HANDLE_VALUE;
HANDLE FindFirstFileA(const char* fileName, WIN32_FIND_DATAA* findData);
BOOL FindClose(HANDLE find);

// The application object. Each loaded object that defines one runs its
// InitInstance once, when AfxModuleStartup is constructed after it.
class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    const char* m_pszAppName = nullptr;
};

// Defined right after the application object, in the same file, so that it
// runs InitInstance once every global before it is built. anchor is any
// address inside the loaded object; it names the object's instance handle.
class AfxModuleStartup {
public:
    AfxModuleStartup(CWinApp& app, const void* anchor);
    ~AfxModuleStartup();
    AfxModuleStartup(const AfxModuleStartup&) = delete;
    AfxModuleStartup& operator=(const AfxModuleStartup&) = delete;

private:
    CWinApp& m_app;
};

// The instance handle of the object that the last started application belongs to.
HINSTANCE AfxGetInstanceHandle();
