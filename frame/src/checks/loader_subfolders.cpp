// The subfolders the loader names where it looks for libraries
// (loaderSubfolders, trial_program.h), read from its answer
// (processes/asked_loader.h).
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "checks/trial_program.h"
#include "processes/asked_loader.h"

namespace dtmframe::trial {
namespace {

// Whether name is a subfolder the check can follow: names of folders below
// the folder, none empty, "." or "..", no control byte.
bool plainSubfolder(std::string_view name)
{
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

LoaderSubfolders loaderSubfolders(const std::string& interpreter)
{
    std::string output;
    if (std::string cause = askLoader(interpreter, output); !cause.empty())
        return {{}, "its interpreter " + interpreter + " " + cause + " when asked where it looks for libraries"};
    return readLoaderSubfolders(output, interpreter);
}

LoaderSubfolders readLoaderSubfolders(std::string_view said, const std::string& interpreter)
{
    // Its line for the folder asked, the folder alone or a subfolder of it
    // first: one for another search (the folders of LD_LIBRARY_PATH, say)
    // may come before it.
    const std::string folder(kAskedFolder);
    const std::string line = " search path=" + folder;
    std::size_t at = said.find(line);
    while (at != std::string_view::npos && at + line.size() < said.size() &&
           std::string_view("/:\t\n").find(said[at + line.size()]) == std::string_view::npos)
        at = said.find(line, at + 1);
    const std::size_t from = at == std::string_view::npos ? at : at + line.size() - folder.size();
    const std::size_t end = from == std::string_view::npos ? from : said.find_first_of("\t\n", from);
    if (end == std::string_view::npos) return {{}, "its interpreter " + interpreter + " does not say where it looks for libraries"};
    const std::string_view list = said.substr(from, end - from);
    LoaderSubfolders subfolders;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t stop = std::min(list.find(':', start), list.size());
        const std::string_view entry = list.substr(start, stop - start);
        start = stop + 1;
        if (entry == folder && stop == list.size()) return subfolders;
        if (!entry.starts_with(folder + '/') || !plainSubfolder(entry.substr(folder.size() + 1))) break;
        subfolders.names.emplace_back(entry.substr(folder.size() + 1));
    }
    return {{}, "its interpreter " + interpreter + " says it looks for libraries where this check cannot follow: " +
                    std::string(list.substr(0, 300))};
}

}  // namespace dtmframe::trial
