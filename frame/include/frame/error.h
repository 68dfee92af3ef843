// Errors the frame raises.
#pragma once

#include <stdexcept>
#include <string>

namespace dtmframe {

// A request the frame cannot serve: an unknown item, a wrong kind, a module
// that answers nothing where an object is needed.
class FrameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The module file is missing, is not a loadable shared object, or lacks one
// of the exported functions.
class ModuleLoadError : public FrameError {
public:
    using FrameError::FrameError;
};

}  // namespace dtmframe
