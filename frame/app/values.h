// Values between the command line, the module and the output: parsing what
// the user types, texts in and out of Windows-1252, values as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ddlib/ddlib.h"
#include "frame/method.h"

namespace dtmframe::app {

using Json = nlohmann::ordered_json;

// The module's bytes as a JSON string (UTF-8).
Json textJson(const CStrPP& text);
Json textJson(const std::optional<CStrPP>& text);  // null when not put

// A value as JSON: numbers as numbers (a float in its shortest form;
// infinities and NaN as the strings "inf", "-inf" and "nan"), a text as a
// string, the empty value as null.
Json valueJson(const CDDCommonVariant& value);
// The same for a value of a variable of this type: the integer of an
// unsigned type as the unsigned number it is.
Json valueJson(const CDDCommonVariant& value, std::optional<enumDDVariableType> type);

// An integer in decimal or with 0x in hex, with an optional sign; nothing
// when the text is not one or its size is past 64 bits, which tooLarge then
// tells.
std::optional<std::int64_t> parseInteger(std::string_view text, bool& tooLarge);
std::optional<std::int64_t> parseInteger(std::string_view text);
// A 32-bit integer, decimal or hex, with an optional sign. Nothing when the
// text is none; outOfRange then tells a number past 32 bits from a text that
// is no integer at all.
std::optional<DDLong> parseLong(std::string_view text, bool& outOfRange);
// "'TEXT' is out of the range of a 32-bit integer" (or of what is named),
// the one range message, for a number of any size.
std::string outOfRangeMessage(std::string_view text, std::string_view what = "a 32-bit integer");
// A 32-bit integer the user gave an option; UsageError naming the option,
// the text and what is wrong otherwise.
DDLong parseLongOption(std::string_view option, std::string_view text);
// A finite decimal number, rounded to the nearest double (one too small
// for a double is 0). Nothing otherwise; outOfRange then tells a number past
// a double's range from a text that is no number.
std::optional<double> parseFloating(std::string_view text, bool& outOfRange);

// The value a user typed for a variable of this type, as the data set keeps
// it. UsageError when the text is not a value of that type.
CDDCommonVariant parseVariableValue(enumDDVariableType type, std::string_view text);

// A user's answer to a method's dialog: a number (0 = OK; the index of the
// chosen entry for a list), "=VALUE" (OK, entering VALUE), or "fail".
// UsageError for anything else.
ScriptedAnswer parseAnswer(std::string_view text);

// One language's part of a multilingual text ("English|de|Deutsch|fr|...";
// "|sp|" stands for "|es|" too), without the blanks around it; the first
// part when that language has none.
std::string languagePart(std::string_view text, std::string_view language);

}  // namespace dtmframe::app
