// The module's code page, Windows-1252, and the file system's names (UTF-8
// bytes): a path crosses between them once, where the module asks for it or
// hands it to the file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winshim {

// The character of a Windows-1252 byte; the five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are U+FFFD.
char32_t cp1252Character(unsigned char byte);

// The byte of a character the code page has; nothing for any other (U+FFFD
// and the C1 controls among them).
std::optional<char> cp1252Byte(char32_t code);

// Windows-1252 bytes as UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// A file-system name in the code page, as the system the module was written
// for gives it: each character the code page lacks, and each byte that is
// no UTF-8, becomes '?'.
std::string fileNameToCodePage(std::string_view name);

}  // namespace winshim
