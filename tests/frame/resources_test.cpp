// The module's resources as the frame reads them from the module file, and
// how the reader refuses a damaged file or section.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>

#include "frame/information.h"
#include "frame/module.h"
#include "frame/resources.h"
#include "frame_test_support.h"

using namespace dtmframe;

namespace {

constexpr std::uint16_t kGerman = 0x0407;

const Resource& find(const std::vector<Resource>& resources, std::uint16_t type, std::uint16_t id)
{
    for (const Resource& resource : resources)
        if (resource.type.is(type) && resource.name.is(id)) return resource;
    throw std::runtime_error("resource " + std::to_string(type) + "/" + std::to_string(id) + " is missing");
}

std::string sectionBytes() { return readElfSection(TVQ_MODULE_PATH, ".rsrc"); }

void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// Where the resource of this type and number starts in the section: the
// offset of its entry header.
std::size_t entryOffset(const std::string& res, std::uint16_t type, std::uint16_t id)
{
    const char pattern[] = {'\xFF', '\xFF', char(type & 0xFF), char(type >> 8), '\xFF', '\xFF', char(id & 0xFF), char(id >> 8)};
    const std::size_t found = res.find(std::string(pattern, sizeof pattern));
    if (found == std::string::npos) throw std::runtime_error("entry not found");
    return found - 8;
}

// A resource decoded as the program does; a damaged one throws.
void decode(const Resource& resource, const std::vector<Resource>& resources)
{
    if (resource.type.is(kResourceString)) stringEntries(resource);
    if (resource.type.is(kResourceVersion)) versionBlock(resource);
    if (resource.type.is(kResourceBitmap)) bitmapFile(resource);
    if (resource.type.is(kResourceIcon)) pictureHeader(resource, true);
    if (resource.type.is(kResourceIconGroup)) iconFile(resource, resources);
}

void decodeAll(const std::vector<Resource>& resources)
{
    for (const Resource& resource : resources) decode(resource, resources);
}

}  // namespace

TEST(ModuleResources, EveryResourceIsThereInGermanWithItsSize)
{
    const std::vector<Resource> resources = readModuleResources(TVQ_MODULE_PATH);
    struct Expected {
        std::uint16_t type, id;
    };
    const Expected expected[] = {{kResourceBitmap, 103}, {kResourceBitmap, 104}, {kResourceIcon, 1},
                                 {kResourceIconGroup, 102}, {kResourceString, 63}, {kResourceVersion, 1}};
    ASSERT_EQ(resources.size(), std::size(expected));
    for (const Expected& e : expected) EXPECT_EQ(find(resources, e.type, e.id).language, kGerman) << e.type << "/" << e.id;

    struct Picture {
        std::uint16_t type, id;
        int width, height;
        std::size_t bytes;
    };
    const Picture pictures[] = {{kResourceBitmap, 103, 128, 147, 19880},
                                {kResourceBitmap, 104, 128, 189, 25256},
                                {kResourceIcon, 1, 16, 16, 1384}};
    for (const Picture& p : pictures) {
        const PictureHeader header = pictureHeader(find(resources, p.type, p.id), p.type == kResourceIcon);
        EXPECT_EQ(header.width, p.width) << p.id;
        EXPECT_EQ(header.height, p.height) << p.id;
        EXPECT_EQ(header.bitsPerPixel, 8) << p.id;
        EXPECT_EQ(header.bytes, p.bytes) << p.id;
    }
    const std::vector<IconEntry> icons = iconGroupEntries(find(resources, kResourceIconGroup, 102));
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].id, 1);
    EXPECT_EQ(icons[0].bytes, 1384u);

    const std::vector<StringEntry> strings = stringEntries(find(resources, kResourceString, 63));
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].id, 1000);
    EXPECT_EQ(strings[0].text, "ORVELLINE");
}

TEST(ModuleResources, VersionBlockHasItsFixedPartAndEntriesInOrder)
{
    const VersionBlock block = versionBlock(find(readModuleResources(TVQ_MODULE_PATH), kResourceVersion, 1));
    const std::array<std::uint16_t, 4> version{1, 5, 153, 348};
    EXPECT_EQ(block.fileVersion, version);
    EXPECT_EQ(block.productVersion, version);
    EXPECT_EQ(block.flagsMask, 0x3Fu);
    EXPECT_EQ(block.flags, 0u);
    EXPECT_EQ(block.os, 0x40004u);
    EXPECT_EQ(block.fileType, 2u);
    EXPECT_EQ(block.fileSubtype, 0u);
    EXPECT_EQ(block.date, 0u);
    ASSERT_EQ(block.translations.size(), 1u);
    EXPECT_EQ(block.translations[0].language, kGerman);
    EXPECT_EQ(block.translations[0].codePage, 1200);

    ASSERT_EQ(block.stringTables.size(), 1u);
    EXPECT_EQ(block.stringTables[0].key, "040704b0");
    const std::vector<std::pair<std::string, std::string>> entries = {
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
    EXPECT_EQ(block.stringTables[0].entries, entries);
}

// The information object and the resources come from one identity: its
// numbers name resources that are there, and its version is the block's.
TEST(ModuleResources, InformationObjectAgreesWithTheResources)
{
    const std::vector<Resource> resources = readModuleResources(TVQ_MODULE_PATH);
    ModuleLibrary library(TVQ_MODULE_PATH);
    const DeviceInformation info(library.createInformation());
    EXPECT_NO_THROW(find(resources, kResourceBitmap, std::uint16_t(info.bitmapId())));
    EXPECT_NO_THROW(find(resources, kResourceBitmap, std::uint16_t(info.largeBitmapId())));
    EXPECT_NO_THROW(find(resources, kResourceIconGroup, std::uint16_t(info.iconId())));

    std::string dotted = versionBlock(find(resources, kResourceVersion, 1)).stringTables.at(0).entries.at(3).second;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    EXPECT_EQ(info.version(), dotted);
}

TEST(ModuleResources, ExtractedFilesCarryTheirHeaders)
{
    const std::vector<Resource> resources = readModuleResources(TVQ_MODULE_PATH);
    const std::string bmp = bitmapFile(find(resources, kResourceBitmap, 103));
    ASSERT_EQ(bmp.size(), 14u + 19880u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    std::uint32_t fileSize = 0, bitsOffset = 0;
    std::memcpy(&fileSize, bmp.data() + 2, 4);
    std::memcpy(&bitsOffset, bmp.data() + 10, 4);
    EXPECT_EQ(fileSize, bmp.size());
    EXPECT_EQ(bitsOffset, 14u + 40u + 256u * 4u);

    const std::string ico = iconFile(find(resources, kResourceIconGroup, 102), resources);
    ASSERT_EQ(ico.size(), 6u + 16u + 1384u);
    EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    EXPECT_EQ(ico.substr(6, 4), std::string("\x10\x10\0\0", 4));  // 16 x 16
    std::uint32_t imageBytes = 0, imageOffset = 0;
    std::memcpy(&imageBytes, ico.data() + 14, 4);
    std::memcpy(&imageOffset, ico.data() + 18, 4);
    EXPECT_EQ(imageBytes, 1384u);
    EXPECT_EQ(imageOffset, 22u);
}

TEST(ModuleResources, DamagedSectionIsRefusedWithItsCause)
{
    const std::string good = sectionBytes();
    const std::size_t bitmap = entryOffset(good, kResourceBitmap, 103);
    const std::size_t version = entryOffset(good, kResourceVersion, 1);
    const std::size_t group = entryOffset(good, kResourceIconGroup, 102);
    const auto dataOf = [&](std::size_t entry) {
        std::uint32_t header = 0;
        std::memcpy(&header, good.data() + entry + 4, 4);
        return entry + header;
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"empty", [](std::string& s) { s.clear(); }, "is empty"},
        {"no leading empty entry", [](std::string& s) { put32(s, 0, 4); }, "does not begin as a resource file"},
        {"header too short", [&](std::string& s) { put32(s, bitmap + 4, 16); }, "header size of 16"},
        {"header past the end", [&](std::string& s) { s.resize(bitmap + 20); }, "header runs past the end"},
        {"data past the end", [&](std::string& s) { put32(s, bitmap, 0x7FFFFFFF); }, "data runs past the end"},
        {"name without end", [&](std::string& s) { s.replace(bitmap + 8, 24, std::string(24, 'A')); }, "has no end"},
        {"version node too long", [&](std::string& s) { s[dataOf(version)] = '\xFF'; s[dataOf(version) + 1] = '\x7F'; },
         "does not fit"},
        {"version key renamed", [&](std::string& s) { s[dataOf(version) + 6] = 'X'; }, "not \"VS_VERSION_INFO\""},
        {"icon group names a missing icon", [&](std::string& s) { s[dataOf(group) + 6 + 12] = 9; },
         "names icon 9, which is missing"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        c.damage(damaged);
        try {
            decodeAll(parseResources(damaged));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ResourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

// Cut anywhere, or with any byte of a resource's structure changed, the
// section is either read or refused; nothing reads past what is there.
TEST(ModuleResources, DamageAnywhereIsReadOrRefused)
{
    const std::string good = sectionBytes();
    for (std::size_t length = 0; length < good.size(); length += (length < 256 ? 1 : 61)) {
        try {
            decodeAll(parseResources(std::string_view(good).substr(0, length)));
        } catch (const ResourceError&) {
        }
    }
    std::vector<Resource> resources = parseResources(good);
    for (std::size_t r = 0; r < resources.size(); ++r) {
        // Pictures: their headers only; the pixels are not read.
        const std::size_t structure = resources[r].type.is(kResourceBitmap) || resources[r].type.is(kResourceIcon)
                                          ? 40
                                          : resources[r].data.size();
        for (std::size_t at = 0; at < structure; ++at)
            for (char value : {'\x00', '\x01', '\x7F', '\xFF'}) {
                const char kept = std::exchange(resources[r].data[at], value);
                try {
                    decode(resources[r], resources);
                } catch (const ResourceError&) {
                }
                resources[r].data[at] = kept;
            }
    }
}

TEST(ModuleResources, FilesWithoutTheSectionAreRefused)
{
    const auto message = [](const std::string& path) {
        try {
            readModuleResources(path);
        } catch (const ResourceError& error) {
            return std::string(error.what());
        }
        return std::string("read");
    };
    EXPECT_NE(message(frame_test::kFixtureModule).find("has no .rsrc section"), std::string::npos);
    EXPECT_NE(message(TVQ_SOURCE_DIR "/README.md").find("not an ELF file"), std::string::npos);
    EXPECT_NE(message(TVQ_BINARY_DIR "/no-such-module.so").find("cannot open"), std::string::npos);
    EXPECT_NE(message(TVQ_BINARY_DIR).find("is a directory"), std::string::npos);
}
