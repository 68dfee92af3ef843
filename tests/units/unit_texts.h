// Reading a multilingual text apart: its language tags and the blanks that
// end each part before a tag.
#pragma once

#include <string>
#include <vector>

namespace unit_tests {

struct Parts {
    std::string languages;  // "en", then each tag's language in order; empty for the empty text
    std::vector<int> blanksBeforeTags;
};

inline Parts parts(const std::string& text)
{
    Parts result;
    if (text.empty()) return result;
    result.languages = "en";
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 1)) {
        if (at + 3 >= text.size() || text[at + 3] != '|') continue;
        result.languages += " " + text.substr(at + 1, 2);
        int blanks = 0;
        for (std::size_t i = at; i > 0 && text[i - 1] == ' '; --i) ++blanks;
        result.blanksBeforeTags.push_back(blanks);
        at += 3;
    }
    return result;
}

// The English part.
inline std::string english(const std::string& text)
{
    const std::size_t tag = text.find("  |");
    std::string part = text.substr(0, tag);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    return part;
}

}  // namespace unit_tests
