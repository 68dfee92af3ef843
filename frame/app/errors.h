// How the program fails: bad input from the user exits 2, every other failure 1.
#pragma once

#include <stdexcept>

namespace dtmframe::app {

// The command line asks for something that cannot be: an unknown item or
// command, a malformed option, a value of the wrong kind.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

}  // namespace dtmframe::app
