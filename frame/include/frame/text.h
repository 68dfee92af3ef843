// Texts shown to people. The module's texts are Windows-1252 bytes; the frame
// shows them as UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ddlib/types.h"
#include "ddlib/variant.h"

namespace dtmframe {

// Converts Windows-1252 bytes to UTF-8. Bytes 0x80 to 0x9F map through the
// code page's table; the five bytes it leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become U+FFFD.
std::string cp1252ToUtf8(std::string_view bytes);

// Converts UTF-8 to Windows-1252 bytes; nothing when the text is not valid
// UTF-8 or holds a character the code page lacks (U+FFFD, the C1 controls
// and everything past the code page's table among them).
std::optional<std::string> utf8ToCp1252(std::string_view text);

// A text from outside (an argument, a path, a text of the module file) as a
// message shows it: valid UTF-8 as it is, each byte of anything else and of
// a control character (C0, DEL, C1) as \xHH.
std::string escapedText(std::string_view text);

// A text from outside (a path) as the JSON output holds it, as it holds
// every text: valid UTF-8 as it is, control characters included (the output
// escapes those as JSON does, "\u001b"), each byte of anything else as \xHH.
std::string outputText(std::string_view text);

// A value for people, in UTF-8: numbers in their shortest exact form
// ("inf", "-inf", "nan" for the non-finite ones), texts
// in double quotes, "<empty>" for the empty value, "&n" for a pointer to
// longs (n its first element).
std::string formatValue(const CDDCommonVariant& value);

// Whether a variable of this type holds an unsigned number (its 32 bits as
// the device keeps them): unsigned, enumerated, bit-enumerated and index.
bool holdsUnsigned(enumDDVariableType type);

// The integer of a variable of an unsigned type as the unsigned number it is
// (4294967295, not -1); nothing for any other value.
std::optional<std::uint32_t> unsignedValue(const CDDCommonVariant& value, std::optional<enumDDVariableType> type);

// formatValue for a variable of this type, an unsigned type's integer
// unsigned.
std::string formatValue(const CDDCommonVariant& value, std::optional<enumDDVariableType> type);

}  // namespace dtmframe
