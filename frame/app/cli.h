// CLI11, without the validators it would build before main.
//
// CLI11 (2.1) defines its ready-made validators (ExistingFile, Number, ...)
// as objects in every file that includes it, each of which takes memory for
// its strings and functions before main, where running out of it cannot be
// answered. The program uses none of them: here their definitions are read
// as declarations of functions of those names, which build nothing.
#pragma once

#define ExistingFile ExistingFile()
#define ExistingDirectory ExistingDirectory()
#define ExistingPath ExistingPath()
#define NonexistentPath NonexistentPath()
#define ValidIPV4 ValidIPV4()
#define Number(...) Number()
#define NonNegativeNumber(...) NonNegativeNumber()
#define PositiveNumber(...) PositiveNumber()

#include <CLI/CLI.hpp>

#undef ExistingFile
#undef ExistingDirectory
#undef ExistingPath
#undef NonexistentPath
#undef ValidIPV4
#undef Number
#undef NonNegativeNumber
#undef PositiveNumber
