// Registry store files written by hand, for the tests of the store's reader
// and of the programs that read it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

// A store file's text: the header, the records given, and the end line that
// counts them.
inline std::string storeText(const std::vector<std::string>& records)
{
    std::string text = "tvq-registry 1\n";
    for (const std::string& record : records) text += record + '\n';
    return text + "E " + std::to_string(records.size()) + '\n';
}

// A K line of the local machine's root: a chain of depth keys, each named
// name, written in one line, its parents unwritten.
inline std::string keyLine(std::size_t depth, const std::string& name)
{
    std::string line = "K LM";
    for (std::size_t level = 0; level < depth; ++level) line += " \"" + name + '"';
    return line;
}

}  // namespace test_support
