// The trial of a module before this process loads it: the trial program,
// started afresh, does with the module what a host does first, and answers
// on a pipe once all of it is done. A module that makes it crash, end early
// or take too long is refused; this process never runs its code for that.
#pragma once

#include <filesystem>
#include <string>

#include "frame/module.h"

namespace dtmframe::trial {

// The trial program's file name.
inline constexpr const char* kProgramName = "dtmframe-trial";
// The environment variable that names another trial program.
inline constexpr const char* kProgramVariable = "DTMFRAME_TRIAL";

// Why the module at path (absolute) must not be loaded, or empty when its
// trial passed.
std::string problem(const std::filesystem::path& module, const TrialSettings& settings);

// Whether this process is the trial program, which loads what it tries as
// it is.
bool inTrialProgram();

// The trial program: dtmframe-trial MODULE PARENT_PID, its answer on
// descriptor 3. Exit code 2 when it was not started by a frame.
int programMain(int argc, char** argv);

}  // namespace dtmframe::trial
