// Texts shown to people. The module's texts are Windows-1252 bytes; the frame
// shows them as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "ddlib/variant.h"

namespace dtmframe {

// Converts Windows-1252 bytes to UTF-8. Bytes 0x80 to 0x9F map through the
// code page's table; the five bytes it leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become U+FFFD.
std::string cp1252ToUtf8(std::string_view bytes);

// A value for people, in UTF-8: numbers in their shortest exact form
// ("inf", "-inf", "nan" for the non-finite ones), texts
// in double quotes, "<empty>" for the empty value, "&n" for a pointer to
// longs (n its first element).
std::string formatValue(const CDDCommonVariant& value);

}  // namespace dtmframe
