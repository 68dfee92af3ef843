// The registry's error code for a step on one of the store's files that the
// system failed.
#pragma once

#include "win/windows.h"

#include <string>

namespace winshim::registry {

// The error code of a failed step of a store write; cause gets the system's
// cause with the file it concerned.
LONG errorFromErrno(int error, const std::string& file, std::string& cause);

}  // namespace winshim::registry
