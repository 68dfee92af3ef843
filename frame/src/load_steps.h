// The steps of loading a module that the tests come between, to change the
// file as another process might. Not part of the installed headers.
#pragma once

#include <filesystem>

namespace dtmframe::load_steps {

enum class Step {
    Checked,  // the file was checked (not when it was known unchanged); its trial comes next
    Loading,  // it was tried and found unchanged; the loader maps it next
};

// Called at each step with the module's path; nothing by default.
extern void (*g_between)(Step step, const std::filesystem::path& module);

}  // namespace dtmframe::load_steps
