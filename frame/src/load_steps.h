// The steps of loading a module: the trial program's own load, and the
// steps the tests come between, to change the file as another process
// might. Not part of the installed headers, so that no host reaches either.
#pragma once

#include <filesystem>

#include "frame/frame.h"
#include "frame/module.h"

namespace dtmframe::load_steps {

// The trial program's own load: the module as it is, neither checked nor
// tried, as the library that started the trial has checked it (checked
// again, a file replaced meanwhile would pass its trial unloaded).
struct TrialLoad {
    static ModuleLibrary library(const std::filesystem::path& module);
    static Frame frame(const std::filesystem::path& module);
};

enum class Step {
    Checked,  // the file was checked (not when it was known unchanged); its trial comes next
    Loading,  // it was tried and found unchanged; the loader maps it next
};

// Called at each step with the module's path; nothing by default.
extern void (*g_between)(Step step, const std::filesystem::path& module);

}  // namespace dtmframe::load_steps
