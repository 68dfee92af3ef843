// The steps of loading a module: the load itself, which the library and the
// trial program each link their own of, and the steps the tests come
// between, to change the file as another process might. Not part of the
// installed headers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "frame/error.h"
#include "frame/module.h"

namespace dtmframe::load_steps {

// The module at path (absolute) mapped by the dynamic loader, unloaded when
// the last copy of the answer is dropped; ModuleLoadError with the cause.
// The library's (checked_load.cpp) checks and tries the file first, as
// ModuleLibrary says; the trial program's (frame/trial/unchecked_load.cpp)
// takes the file as it is, as the library that started the trial has
// checked it (checked again, a file replaced meanwhile would pass its trial
// unloaded). No library installed holds the second.
std::shared_ptr<void> load(const std::filesystem::path& module, const TrialSettings& trial);

// What both loads share: the refusal of the module at path with its cause,
// and the loader's mapping of it (dlopen, RTLD_NOW | RTLD_LOCAL), refused
// with the loader's message.
ModuleLoadError refusal(const std::filesystem::path& module, const std::string& cause);
std::shared_ptr<void> openWithLoader(const std::filesystem::path& module);

enum class Step {
    Checked,  // the file was checked (not when it was known unchanged); its trial comes next
    Started,  // the trial program was started; this process still holds its pipes' writing ends
    Loading,  // it was tried and found unchanged; the loader maps it next
};

#ifdef DTMFRAME_SEAMS
// Called at each step with the module's path; nothing by default.
//
// The tests' seams, this one and those of trial.h and trial/descendants.h,
// are only in the tests' build of the library (dtmframe_seams, defined in
// tests/fixtures/frame_seams.cpp, with DTMFRAME_SEAMS); in the library
// installed and the trial program they are nothing, or constants, inlined
// away.
extern void (*g_between)(Step step, const std::filesystem::path& module);
inline void between(Step step, const std::filesystem::path& module)
{
    if (g_between) g_between(step, module);
}
#else
inline void between(Step, const std::filesystem::path&) {}
#endif

}  // namespace dtmframe::load_steps
