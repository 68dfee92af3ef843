// The module's resources as a host reads them from the module file, without
// running the module: the .rsrc section of the ELF file holds a .res file
// (the resource compiler's output), parsed here with every offset checked.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/error.h"

namespace dtmframe {

// The module file or its resource section is damaged, or lacks the section.
class ResourceError : public FrameError {
public:
    using FrameError::FrameError;
};

// Resource types of the .res layout used here.
enum ResourceType : std::uint16_t {
    kResourceBitmap = 2,
    kResourceIcon = 3,
    kResourceString = 6,
    kResourceIconGroup = 14,
    kResourceVersion = 16,
};

// A type or a name: a number, or a text (UTF-8) when the file names it.
struct ResourceName {
    std::optional<std::uint16_t> number;
    std::string text;

    bool is(std::uint16_t n) const { return number == n; }
    std::string shown() const { return number ? std::to_string(*number) : text; }
};

struct Resource {
    ResourceName type;
    ResourceName name;
    std::uint16_t language = 0;
    std::string data;  // the resource's bytes
};

// The contents of the named section of an ELF file (64-bit, little endian).
std::string readElfSection(const std::filesystem::path& file, std::string_view section);

// The resources of a .res file, in file order.
std::vector<Resource> parseResources(std::string_view res);

// The .rsrc section of the module file, parsed.
std::vector<Resource> readModuleResources(const std::filesystem::path& module);

// One entry of a string table: the block resource n holds the IDs
// 16 (n - 1) to 16 (n - 1) + 15; empty slots are left out.
struct StringEntry {
    int id = 0;
    std::uint16_t language = 0;
    std::string text;  // UTF-8
};
std::vector<StringEntry> stringEntries(const Resource& block);

// The picture header of a bitmap or icon (a DIB). An icon's DIB counts its
// transparency mask in its height; height here is the picture's own.
struct PictureHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::size_t bytes = 0;  // the DIB's size
};
PictureHeader pictureHeader(const Resource& dib, bool icon);

// A bitmap resource as a .bmp file: the file header, then the DIB.
std::string bitmapFile(const Resource& bitmap);

// The icons an icon group names, in its order.
struct IconEntry {
    std::uint16_t id = 0;
    std::uint32_t bytes = 0;  // as the group states it
};
std::vector<IconEntry> iconGroupEntries(const Resource& group);

// An icon group with its icons (looked up by ID in resources) as a .ico file.
std::string iconFile(const Resource& group, const std::vector<Resource>& resources);

// A version block.
struct VersionBlock {
    std::array<std::uint16_t, 4> fileVersion{};
    std::array<std::uint16_t, 4> productVersion{};
    std::uint32_t flagsMask = 0;
    std::uint32_t flags = 0;
    std::uint32_t os = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
    std::uint64_t date = 0;
    struct Translation {
        std::uint16_t language = 0;
        std::uint16_t codePage = 0;
    };
    std::vector<Translation> translations;
    struct StringTable {
        std::string key;  // language and code page in hex, "040704b0"
        std::vector<std::pair<std::string, std::string>> entries;  // name, value; in order, UTF-8
    };
    std::vector<StringTable> stringTables;
};
VersionBlock versionBlock(const Resource& version);

}  // namespace dtmframe
