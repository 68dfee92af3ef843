// The module's resources as a host reads them from the module file, without
// running the module: the .rsrc section of the ELF file holds a .res file
// (the resource compiler's output), parsed here with every offset checked.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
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

// The contents of the named section of an ELF file (64-bit, little endian),
// read from the file's section table and that section alone.
std::string readElfSection(const std::filesystem::path& file, std::string_view section);

// The resources of a .res file, in file order.
std::vector<Resource> parseResources(std::string_view res);

// The .rsrc section of the module file, parsed.
std::vector<Resource> readModuleResources(const std::filesystem::path& module);

// Numbered resources found by type, number and language, indexed once.
// Refers to the resources, which must outlive it.
class ResourceIndex {
public:
    explicit ResourceIndex(const std::vector<Resource>& resources);
    // The resource of this type and number in this language, else the first
    // of this type and number in file order; null when there is none.
    const Resource* find(std::uint16_t type, std::uint16_t id, std::uint16_t language) const;

private:
    std::map<std::array<std::uint16_t, 3>, const Resource*> m_byLanguage;
    std::map<std::array<std::uint16_t, 2>, const Resource*> m_first;
};

// One entry of a string table: the block resource n holds the IDs
// 16 (n - 1) to 16 (n - 1) + 15; empty slots are left out.
struct StringEntry {
    int id = 0;
    std::uint16_t language = 0;
    std::string text;  // UTF-8
};
std::vector<StringEntry> stringEntries(const Resource& block);

// The picture header of a bitmap or icon (a DIB), checked against the data:
// a header size, bit count and compression the format allows (an icon
// uncompressed), a colour table no larger than the bit count allows, and the
// colour table and pixel rows (an icon's with its mask) inside the data. An
// icon's DIB counts its transparency mask in its height; height here is the
// picture's own.
struct PictureHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::size_t bytes = 0;       // the DIB's size
    std::size_t bitsOffset = 0;  // where its pixels start: past the header, masks and colour table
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

// An icon group with its icons as a .ico file. Each icon is looked up in the
// group's language (else any), and its image is written once however many
// of the group's entries name it.
std::string iconFile(const Resource& group, const ResourceIndex& index);

// Refuses resources whose pictures, each counted with its bytes as often as
// it is listed (each bitmap, each icon as often as group entries name it),
// take more than kPictureBytesFactor times the resources' own bytes: their
// listing and files would grow with the entries times the pictures, not with
// the section.
constexpr std::uint64_t kPictureBytesFactor = 4;
void checkPictureBytes(const std::vector<Resource>& resources, const ResourceIndex& index);

// The files the pictures make: each numbered bitmap as <id>.bmp and each
// numbered icon group as <id>.ico, in file order; refused as
// checkPictureBytes refuses.
struct PictureFile {
    std::string name;
    std::string bytes;
};
std::vector<PictureFile> pictureFiles(const std::vector<Resource>& resources);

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
