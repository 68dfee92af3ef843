// dtmframe resources: the resources the module file carries, read without
// running the module.
#pragma once

#include <filesystem>
#include <optional>

#include "values.h"

namespace dtmframe::app {

// Lists the resources; with extractTo, also writes each numbered bitmap as
// <id>.bmp and each numbered icon group as <id>.ico into that directory.
Json resourcesCommand(const std::filesystem::path& module, const std::optional<std::filesystem::path>& extractTo);

}  // namespace dtmframe::app
