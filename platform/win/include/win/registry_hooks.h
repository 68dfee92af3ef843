// Hooks into the registry store's write path, for tests that need to stop a
// write half-way (a crash between writing the new store and renaming it).
#pragma once

namespace winshim {

// Called with the temporary file's path once it is complete and synced, just
// before it replaces the store. Null (the default) means no hook.
using RegistryWriteHook = void (*)(const char* temporaryPath);
void setRegistryWriteHook(RegistryWriteHook hook);

}  // namespace winshim
