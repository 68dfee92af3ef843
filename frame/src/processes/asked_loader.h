// The loader asked where it looks for libraries, for the check that reads
// its answer (loaderSubfolders, checks/trial_program.h): with the
// environment the trial program will have, for ten seconds at most, nothing
// it started left behind.
#pragma once

#include <string>
#include <string_view>

namespace dtmframe::trial {

// A folder that the loader is asked to search, which need not be there: it
// names it with the subfolders it looks in first.
inline constexpr std::string_view kAskedFolder = "/nonexistent/dtmframe-asked";

// Asks the loader at interpreter, reading what it says into output until
// it has ended, more than kMaxLoaderOutput or the bound: why its answer is
// not to be taken ("was killed (signal 9)"), or empty. It is ended, with
// all it started, on every way out.
std::string askLoader(const std::string& interpreter, std::string& output);

}  // namespace dtmframe::trial
