// An item's answers as rows of text: one row per attribute, or per entry of
// a list (an enumerator, a menu entry, a member), each value written as JSON
// (texts in UTF-8, values of the unsigned kinds as unsigned numbers). The
// reference tables hold these rows; two answers are the same exactly when
// their rows are.
#pragma once

#include <string>
#include <vector>

#include "frame/frame.h"

namespace reference {

struct Row {
    std::string attribute;
    std::string value;
};

// What the module registered for the item, and its calculated attributes.
std::vector<Row> itemRows(dtmframe::Frame& frame, const CDDObject& registered);

// The file an item's rows live in, by its kind: "variables", "commands", ...
std::string kindFile(enumDDObjectKind kind);

// A text as a JSON string.
std::string jsonText(const std::string& utf8);

}  // namespace reference
