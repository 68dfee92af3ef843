// dtmframe resources: the resources the module file carries, read without
// running the module.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "values.h"

namespace dtmframe::app {

// Prints the resources' listing (JSON, without a line end) to out, written
// as it is made; with extractTo, also writes each numbered bitmap as
// <id>.bmp and each numbered icon group as <id>.ico into that directory.
// A damaged resource throws before anything is written.
void resourcesCommand(const std::filesystem::path& module, const std::optional<std::filesystem::path>& extractTo,
                      std::ostream& out);

}  // namespace dtmframe::app
