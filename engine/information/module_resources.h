// The module's resources, kept as constants: the numbers the device
// information object answers and the values of the version block. The
// pictures themselves (bitmaps 103 and 104, icon group 102) are not part of
// this build.
#pragma once

#include <cstdint>

namespace module_resources {

constexpr int kBitmapId = 103;       // 128 x 147 pixels
constexpr int kLargeBitmapId = 104;  // 128 x 189 pixels
constexpr int kIconGroupId = 102;    // one 16 x 16 icon
constexpr int kMakerStringId = 1000;
constexpr const char* kMakerString = "ORVELLINE";

constexpr int kManufacturerId = 17;
constexpr int kIdentNumber = 0x1501;

// Version block, language 0x0407 (German, Germany), code page 1200.
constexpr std::uint16_t kFileVersion[4] = {1, 5, 153, 348};
constexpr std::uint16_t kLanguage = 0x0407;
constexpr std::uint16_t kCodePage = 1200;

struct VersionEntry {
    const char* name;
    const char* text;
};

constexpr VersionEntry kVersionStrings[] = {
    {"Comments", ""},
    {"CompanyName", "ORVELLINE"},
    {"FileDescription", "TVQPBAttrCalc"},
    {"FileVersion", "1,5,153,348"},
    {"InternalName", "TVQOVPB15010201"},
    {"LegalCopyright", "Copyright (C) Orvelline"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "TVQOVPB15010201.dll"},
    {"PrivateBuild", ""},
    {"ProductName", "Tessvar generated DTM"},
    {"ProductVersion", "1,5,153,348"},
    {"SpecialBuild", ""},
    {"OLESelfRegister", ""},
};

}  // namespace module_resources
