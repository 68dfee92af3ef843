// The module's resources as the frame reads them from the module file, and
// how the reader refuses a damaged file or section.
#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

#include "frame/information.h"
#include "frame/module.h"
#include "frame/resources.h"
#include "frame_test_support.h"
#include "support/file_bytes.h"
#include "support/work_counts.h"

using namespace dtmframe;

namespace {

// The language each resource of the module is expected to carry. The same number forms the first
// half of the string table's key: "040704b0" is language 0407 and code page 04b0, which is 1200.
constexpr std::uint16_t kGerman = 0x0407;

// Returns a reference into the vector passed in, so that vector must outlive its use; a caller
// that passes a temporary may use the result only within the same expression, or must copy it. The
// first match wins, and a missing resource throws, which the tests also use as their check that
// one is there.
const Resource& find(const std::vector<Resource>& resources, std::uint16_t type, std::uint16_t id)
{
    for (const Resource& resource : resources)
        if (resource.type.is(type) && resource.name.is(id)) return resource;
    throw std::runtime_error("resource " + std::to_string(type) + "/" + std::to_string(id) + " is missing");
}

// Read anew from the built module at each call. The tests take this as the good section and damage
// copies of it.
std::string sectionBytes() { return readElfSection(TVQ_MODULE_PATH, ".rsrc"); }

// Writes the value lowest byte first, over four bytes that must already be there: 0x7FFFFFFF
// becomes FF FF FF 7F. The string does not grow.
void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// Where the resource of this type and number starts in the section: the
// offset of its entry header.
std::size_t entryOffset(const std::string& res, std::uint16_t type, std::uint16_t id)
{
    // A numbered type or name is stored as the marker FFFF and then the number, low byte first;
    // the name 103 is FF FF 67 00. The pattern holds zero bytes, so the string is made with its
    // size and not up to the first zero.
    const char pattern[] = {'\xFF', '\xFF', char(type & 0xFF), char(type >> 8), '\xFF', '\xFF', char(id & 0xFF), char(id >> 8)};
    const std::size_t found = res.find(std::string(pattern, sizeof pattern));
    if (found == std::string::npos) throw std::runtime_error("entry not found");
    // The type follows two sizes of four bytes each, the data's and the header's, so the entry
    // starts 8 bytes before the match.
    return found - 8;
}

// A resource decoded as the program does; a damaged one throws.
void decode(const Resource& resource, const ResourceIndex& index)
{
    // The results are dropped, since only whether decoding throws matters here. Types not listed
    // pass without a check. An icon group also needs the index, because its entries give only the
    // numbers of icons stored as resources of their own.
    if (resource.type.is(kResourceString)) stringEntries(resource);
    if (resource.type.is(kResourceVersion)) versionBlock(resource);
    if (resource.type.is(kResourceBitmap)) bitmapFile(resource);
    if (resource.type.is(kResourceIcon)) pictureHeader(resource, true);
    if (resource.type.is(kResourceIconGroup)) iconFile(resource, index);
}

void decodeAll(const std::vector<Resource>& resources)
{
    // Built once from the whole list, so that a group can find its icon wherever in the list that
    // stands.
    const ResourceIndex index(resources);
    for (const Resource& resource : resources) decode(resource, index);
}

// What is refused: the cause, or "read" when nothing is.
template <class Read>
std::string refusal(Read read)
{
    // Only a ResourceError counts as a refusal. Any other exception leaves this function and fails
    // the test, so a reader that breaks in another way is not taken for one that refuses.
    try {
        read();
    } catch (const ResourceError& error) {
        return error.what();
    }
    return "read";
}

// A .res entry: the header with a numbered type and name, then the data,
// padded to 4 bytes.
std::string resEntry(std::uint16_t type, std::uint16_t id, std::uint16_t language, const std::string& data)
{
    // The 32 bytes are the two sizes (8), type and name as marker and number (4 each), and 16
    // bytes of fixed fields, of which only the language at byte 22 is set. The rest stays zero.
    std::string entry(32, '\0');
    put32(entry, 0, std::uint32_t(data.size()));
    put32(entry, 4, 32);
    // The marker goes in the low half because put32 writes the low bytes first: type 3 gives
    // 0x0003FFFF, stored as FF FF 03 00. That is the order entryOffset searches for.
    put32(entry, 8, 0xFFFFu | std::uint32_t(type) << 16);
    put32(entry, 12, 0xFFFFu | std::uint32_t(id) << 16);
    entry[22] = char(language & 0xFF), entry[23] = char(language >> 8);
    entry += data;
    // Rounds the entry up to a multiple of 4, so that the next one starts aligned: 5 bytes of data
    // make 37, padded to 40. The size in the header stays 5, without the padding.
    entry.resize((entry.size() + 3) & ~std::size_t(3), '\0');
    return entry;
}

// A section: the empty entry that marks a .res file, then the entries.
std::string resSection(const std::vector<std::string>& entries)
{
    // With no data, type 0 and name 0, this is a bare header of 32 bytes. parseResources refuses a
    // section that does not begin with such an entry.
    std::string section = resEntry(0, 0, 0, "");
    for (const std::string& entry : entries) section += entry;
    return section;
}

using test_modules::utf16;

// A DIB: the 40-byte header, a colour table of colours entries and pixelBytes
// bytes of pixels.
std::string dib(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t colours, std::size_t pixelBytes)
{
    // Fields not set below stay zero, among them the compression at byte 16 and the stated pixel
    // size at byte 20. For an icon the caller passes twice the picture's height, as the mask is
    // stored along with the picture.
    std::string bytes(40, '\0');
    put32(bytes, 0, 40);
    put32(bytes, 4, std::uint32_t(width));
    put32(bytes, 8, std::uint32_t(height));
    bytes[12] = 1;
    // Only the low byte of the bit count is written, which is enough for the depths used here, 8
    // and 32.
    bytes[14] = char(bits);
    put32(bytes, 32, colours);
    return bytes + std::string(colours * 4 + pixelBytes, '\x11');
}

// Copies the bytes, as the offset need not be aligned, and takes them in the machine's order,
// which matches put32 on a little-endian one. There is no bounds check: the caller makes sure that
// four bytes follow at.
std::uint32_t get32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// What an image reader asks of a .bmp file before it reads the pixels: the
// file's size, and the colour table and the uncompressed rows within it.
bool rowsLieInTheFile(const std::string& bmp)
{
    // The length is tested first because the reads below reach up to byte 49. 54 is the file
    // header of 14 bytes and the picture header of 40.
    if (bmp.size() < 54 || bmp.substr(0, 2) != "BM" || get32(bmp, 2) != bmp.size()) return false;
    // Offsets in the file are 14 more than in the resource, since the file header comes first: the
    // width at byte 4 is at 18 here, the height at 8 is at 22.
    const std::uint64_t bitsOffset = get32(bmp, 10), width = get32(bmp, 18);
    const std::int32_t height = std::int32_t(get32(bmp, 22));
    // The bytes are made unsigned before they are joined; a plain char of 0x80 or more could
    // otherwise be widened as a negative number and set the high bits.
    const std::uint16_t bits = std::uint16_t(std::uint8_t(bmp[28]) | std::uint8_t(bmp[29]) << 8);
    const std::uint32_t compression = get32(bmp, 30);
    // A count of 0 means a full table for up to 8 bits per pixel, so 8 bits give 256 colours, and
    // no table for deeper pictures.
    const std::uint64_t colours = get32(bmp, 46) ? get32(bmp, 46) : bits <= 8 ? 1u << bits : 0;
    // The pixels may begin only after the colour table: with 256 colours at byte 14 + 40 + 1024 =
    // 1078 or later. The second half also keeps the subtraction in the last line from wrapping
    // round.
    if (bitsOffset < 14 + 40 + colours * 4 || bitsOffset > bmp.size()) return false;
    // Run-length compressed rows have no length that follows from the width, so nothing more can
    // be worked out for them.
    if (compression == 1 || compression == 2) return true;
    // A negative height means rows stored from the top down. It is widened before the sign is
    // turned, as the lowest 32-bit number has no positive counterpart in 32 bits.
    const std::uint64_t rows = std::uint64_t(height < 0 ? -std::int64_t(height) : height);
    // Each row is padded to 4 bytes. For bitmap 103, 128 pixels of 8 bits are 1024 bits, (1024 +
    // 31) / 32 * 4 = 128 bytes, and 147 rows take 18816.
    return (width * bits + 31) / 32 * 4 * rows <= bmp.size() - bitsOffset;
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
    // With the count equal and each of the six different pairs found below, there can be no
    // further resource in the module. The check is fatal so that a wrong list is reported as such.
    ASSERT_EQ(resources.size(), std::size(expected));
    for (const Expected& e : expected) EXPECT_EQ(find(resources, e.type, e.id).language, kGerman) << e.type << "/" << e.id;

    struct Picture {
        std::uint16_t type, id;
        int width, height;
        std::size_t bytes;
    };
    // The sizes are header, colour table and rows: 40 + 1024 + 128 * 147 = 19880, and 40 + 1024 +
    // 128 * 189 = 25256. The icon has 256 bytes of pixels and a mask of 16 rows of 4 bytes: 40 +
    // 1024 + 256 + 64 = 1384.
    const Picture pictures[] = {{kResourceBitmap, 103, 128, 147, 19880},
                                {kResourceBitmap, 104, 128, 189, 25256},
                                {kResourceIcon, 1, 16, 16, 1384}};
    for (const Picture& p : pictures) {
        // The last argument says that the picture is an icon. Its header states twice the height,
        // for picture and mask, and the reader gives back the picture's alone, 16.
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
    // A block holds 16 numbers, and block 63 starts at (63 - 1) * 16 = 992, so text 1000 is in
    // slot 8.
    EXPECT_EQ(strings[0].id, 1000);
    EXPECT_EQ(strings[0].text, "ORVELLINE");
}

TEST(ModuleResources, VersionBlockHasItsFixedPartAndEntriesInOrder)
{
    // The list is a temporary that lives until the end of this statement, long enough for
    // versionBlock to read the resource found in it.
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
    // Compared as a list, so the order counts, and entries with an empty text must be present too.
    // Other tests rely on this order and take CompanyName at index 1 and FileVersion at index 3.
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
    // Declared after the library it comes from, and so destroyed before it.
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
    // A bitmap resource lacks the 14-byte file header that a .bmp file begins with; bitmapFile
    // puts it in front and leaves the length of the rest as it was.
    ASSERT_EQ(bmp.size(), 14u + 19880u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    std::uint32_t fileSize = 0, bitsOffset = 0;
    std::memcpy(&fileSize, bmp.data() + 2, 4);
    std::memcpy(&bitsOffset, bmp.data() + 10, 4);
    EXPECT_EQ(fileSize, bmp.size());
    // The offset counts from the start of the file: 14 + 40 + 256 * 4 = 1078.
    EXPECT_EQ(bitsOffset, 14u + 40u + 256u * 4u);

    const std::string ico = iconFile(find(resources, kResourceIconGroup, 102), ResourceIndex(resources));
    // The file is a head of 6 bytes, one directory entry of 16 and the icon's image, 1406 bytes in
    // all.
    ASSERT_EQ(ico.size(), 6u + 16u + 1384u);
    EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    EXPECT_EQ(ico.substr(6, 4), std::string("\x10\x10\0\0", 4));  // 16 x 16
    std::uint32_t imageBytes = 0, imageOffset = 0;
    // The directory entry starts at byte 6, with the image's size 8 bytes into it and the image's
    // offset 12 bytes into it, hence 14 and 18. The single image follows right after the
    // directory, at 22.
    std::memcpy(&imageBytes, ico.data() + 14, 4);
    std::memcpy(&imageOffset, ico.data() + 18, 4);
    EXPECT_EQ(imageBytes, 1384u);
    EXPECT_EQ(imageOffset, 22u);
}

TEST(ModuleResources, DamagedSectionIsRefusedWithItsCause)
{
    const std::string good = sectionBytes();
    // These offsets are found in the good section and used on copies of it. They hold there
    // because each case starts from a fresh copy and the replacements put in as many bytes as they
    // take out.
    const std::size_t bitmap = entryOffset(good, kResourceBitmap, 103);
    const std::size_t version = entryOffset(good, kResourceVersion, 1);
    const std::size_t group = entryOffset(good, kResourceIconGroup, 102);
    const std::size_t strings = entryOffset(good, kResourceString, 63);
    const auto dataOf = [&](std::size_t entry) {
        // The header's size is the second field of the entry, and the data begins that many bytes
        // after the entry's start. It is read from the good section, so damage to a copy does not
        // move the result.
        std::uint32_t header = 0;
        std::memcpy(&header, good.data() + entry + 4, 4);
        return entry + header;
    };
    // The version block: its root node (length, value length, type, key
    // "VS_VERSION_INFO"), then the fixed part from byte 40.
    const std::size_t root = dataOf(version);
    // A version node starts with three 16-bit fields, length, value length and type, so it begins
    // 6 bytes before its key. The search starts at the root, so nothing ahead of the version block
    // can match.
    const std::size_t translation = good.find(utf16("Translation"), root) - 6;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* message;
    };
    const auto set16 = [](std::string& s, std::size_t at, std::uint16_t v) { s[at] = char(v & 0xFF), s[at + 1] = char(v >> 8); };
    // Some offsets and numbers: an entry's own number is at byte 14, after two sizes, the type and
    // the name's marker. A group's entries start at byte 6 of its data, each with the icon's size
    // at 8 and its number at 12. The size 1384 is 0x568, and with its low byte set to 1 it becomes
    // 0x501, the 1281 of the message. In the case without room for the fields, the names end at
    // byte 18, and 16 bytes of fields no longer fit into 32.
    const Case cases[] = {
        {"empty", [](std::string& s) { s.clear(); }, "is empty"},
        {"no leading empty entry", [](std::string& s) { put32(s, 0, 4); }, "does not begin as a resource file"},
        {"header too short", [&](std::string& s) { put32(s, bitmap + 4, 16); }, "header size of 16"},
        {"header size not in words", [&](std::string& s) { put32(s, bitmap + 4, 34); }, "header size of 34"},
        // A named type of ten letters, then a number marker two bytes before the header's end.
        {"numbered name past the header",
         [&](std::string& s) { s.replace(bitmap + 8, 24, utf16("ABCDEFGHIJ") + std::string("\0\0\xFF\xFF", 4)); },
         "a resource name runs past its header"},
        {"names leaving no room for the fields",
         [&](std::string& s) { s.replace(bitmap + 8, 10, utf16("AB") + std::string("\0\0\xFF\xFF\x67\0", 6)); },
         "has a header too short for its fields"},
        {"header past the end", [&](std::string& s) { s.resize(bitmap + 20); }, "header runs past the end"},
        {"data past the end", [&](std::string& s) { put32(s, bitmap, 0x7FFFFFFF); }, "data runs past the end"},
        {"name without end", [&](std::string& s) { s.replace(bitmap + 8, 24, std::string(24, 'A')); }, "has no end"},
        {"version node too long", [&](std::string& s) { s[dataOf(version)] = '\xFF'; s[dataOf(version) + 1] = '\x7F'; },
         "does not fit"},
        {"version key renamed", [&](std::string& s) { s[dataOf(version) + 6] = 'X'; }, "not \"VS_VERSION_INFO\""},
        {"version node shorter than its header", [&](std::string& s) { set16(s, root, 4); },
         "a version node's length 4 does not fit"},
        {"version value past its node", [&](std::string& s) { set16(s, root + 2, 0x7FFF); },
         "the value of \"VS_VERSION_INFO\" runs past its node"},
        {"fixed part of 48 bytes", [&](std::string& s) { set16(s, root + 2, 48); }, "has a fixed part of 48 bytes, not 52"},
        {"fixed part signed wrongly", [&](std::string& s) { s[root + 40] ^= 1; }, "fixed part: has a wrong signature"},
        {"translation of half a pair", [&](std::string& s) { set16(s, translation + 2, 2); }, "has a translation of 2 bytes"},
        {"string block numbered 0", [&](std::string& s) { set16(s, strings + 14, 0); }, "string block 0: is not numbered from 1"},
        {"icon group of another kind", [&](std::string& s) { s[dataOf(group) + 2] = 2; }, "icon group 102: is not an icon group"},
        {"icon group names a missing icon", [&](std::string& s) { s[dataOf(group) + 6 + 12] = 9; },
         "names icon 9, which is missing"},
        {"icon group gives the icon another size", [&](std::string& s) { s[dataOf(group) + 6 + 8] = 1; },
         "gives icon 1 1281 bytes, but it has 1384"},
        {"icon group entries past its end", [&](std::string& s) { s[dataOf(group) + 4] = 2; },
         "the icon entries runs past the end"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        c.damage(damaged);
        // Parsing finds damage to the entries' headers, but damage inside a resource shows only
        // when it is decoded, so both run under the same catch.
        const std::string message = refusal([&] { decodeAll(parseResources(damaged)); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

// Each picture header is checked against its data: what contradicts it is
// refused with its cause; what agrees is read as it stands.
TEST(ModuleResources, PictureHeadersAreCheckedAgainstTheirData)
{
    // The two references below, and those held by the cases, point into this list, which therefore
    // has to stay alive and unchanged to the end of the test.
    const std::vector<Resource> resources = readModuleResources(TVQ_MODULE_PATH);
    const Resource& bitmap = find(resources, kResourceBitmap, 103);  // 128 x 147, 8 bits, 256 colours
    const Resource& icon = find(resources, kResourceIcon, 1);        // 16 x 16 and its mask
    struct Case {
        const char* what;
        const Resource& picture;
        std::function<void(std::string&)> change;
        const char* cause;  // "" when the picture is read
        // The expected header: width, height, bits per pixel, bytes of the whole resource, and the
        // offset of the pixels. It is left empty where a cause is given.
        PictureHeader read = {};
    };
    // Gives back a change with its offset and value held by copy, so that the table below can name
    // a change in a few words.
    const auto set16 = [](std::size_t at, std::uint16_t v) {
        return [=](std::string& d) { d[at] = char(v & 0xFF), d[at + 1] = char(v >> 8); };
    };
    const auto set32 = [](std::size_t at, std::uint32_t v) { return [=](std::string& d) { put32(d, at, v); }; };
    const auto cutBy = [](std::size_t n) { return [=](std::string& d) { d.resize(d.size() - n); }; };
    // Many cases sit right at a limit. Bitmap 103 has 18816 bytes of pixels, so 18817 is one too
    // many and cutting one byte one too few. At 16 bits, 64 pixels fill the same 128-byte row, and
    // three masks of 4 bytes move the pixels to 40 + 12. At 24 bits, 42 pixels are 126 bytes,
    // padded to 128. Cutting the icon's last 64 bytes takes just its mask.
    const Case cases[] = {
        {"as built", bitmap, [](std::string&) {}, "", {128, 147, 8, 19880, 40 + 1024}},
        {"wider than its rows", bitmap, set32(4, 4224), "4224 x 147 pixels of 8 bits need more than the 18816 bytes"},
        {"no width", bitmap, set32(4, 0), "has a width of 0"},
        {"negative width", bitmap, set32(4, std::uint32_t(-128)), "has a width of -128"},
        {"no height", bitmap, set32(8, 0), "has a height of 0"},
        {"bit count 32520", bitmap, set16(14, 32520), "32520 bits per pixel, which the format does not allow"},
        {"two planes", bitmap, set16(12, 2), "2 colour planes"},
        {"unknown header size", bitmap, set32(0, 41), "picture header of 41 bytes"},
        {"257 colours", bitmap, set32(32, 257), "257 colours, more than 8 bits per pixel"},
        {"colour table past the data", bitmap, cutBy(19880 - 40 - 1000), "its colour table runs past the end"},
        {"one row byte missing", bitmap, cutBy(1), "need more than the 18815 bytes"},
        {"compressed as for 4 bits", bitmap, set32(16, 2), "compression 2 with 8 bits"},
        {"compressed pixels past the end", bitmap,
         [](std::string& d) { put32(d, 16, 1), put32(d, 20, 18817); }, "18817 bytes of compressed pixels"},
        {"a stored image format", bitmap, set32(16, 5), "compression 5"},
        {"compressed and stored top-down", bitmap,
         [](std::string& d) { put32(d, 16, 1), put32(d, 20, 100), put32(d, 8, std::uint32_t(-147)); },
         "is compressed and stored top-down"},
        {"16 bits with colour masks", bitmap, [](std::string& d) { d[14] = 16, put32(d, 4, 64), put32(d, 16, 3), put32(d, 32, 0); },
         "", {64, 147, 16, 19880, 40 + 12}},
        {"more pixel bytes stated than held", bitmap, set32(20, 18817), "states 18817 bytes of pixels"},
        {"16 colours", bitmap, set32(32, 16), "", {128, 147, 8, 19880, 40 + 64}},
        {"stored top-down", bitmap, set32(8, std::uint32_t(-147)), "", {128, -147, 8, 19880, 40 + 1024}},
        {"24 bits without colours", bitmap, [](std::string& d) { d[14] = 24, put32(d, 4, 42), put32(d, 32, 0); },
         "", {42, 147, 24, 19880, 40}},
        {"icon as built", icon, [](std::string&) {}, "", {16, 16, 8, 1384, 40 + 1024}},
        {"icon without its mask", icon, cutBy(64), "16 x 16 pixels of 8 bits need more than the 256 bytes"},
        {"icon of odd height", icon, set32(8, 33), "height of 33, not twice a picture's height"},
        {"icon stored top-down", icon, set32(8, std::uint32_t(-32)), "height of -32, not twice a picture's height"},
        {"icon compressed", icon, set32(16, 1), "compression 1"},
        {"icon with bytes to spare", icon, [](std::string& d) { d += std::string(7, '\0'); }, "",
         {16, 16, 8, 1391, 40 + 1024}},
    };
    for (const Case& c : cases) {
        // A copy, because the cases share the two pictures and each must start from them as built.
        Resource changed = c.picture;
        c.change(changed.data);
        const bool isIcon = changed.type.is(kResourceIcon);
        PictureHeader header;
        const std::string message = refusal([&] { header = pictureHeader(changed, isIcon); });
        if (*c.cause) {
            EXPECT_NE(message.find(c.cause), std::string::npos) << c.what << ": " << message;
            // The message has to begin with the resource's kind and number, so that a user can
            // tell which one is damaged.
            EXPECT_EQ(message.find(isIcon ? "icon 1: " : "bitmap 103: "), 0u) << c.what << ": " << message;
            // Writing the file must refuse the same picture with the same words, so no .bmp is
            // made from a header that pictureHeader turns down.
            if (!isIcon) {
                EXPECT_EQ(refusal([&] { bitmapFile(changed); }), message) << c.what;
            }
            continue;
        }
        // Fatal, since after a refusal the header would still hold its initial values and the
        // comparisons below would mean nothing.
        ASSERT_EQ(message, "read") << c.what;
        EXPECT_EQ(header.width, c.read.width) << c.what;
        EXPECT_EQ(header.height, c.read.height) << c.what;
        EXPECT_EQ(header.bitsPerPixel, c.read.bitsPerPixel) << c.what;
        EXPECT_EQ(header.bytes, c.read.bytes) << c.what;
        EXPECT_EQ(header.bitsOffset, c.read.bitsOffset) << c.what;
    }
}

// A string block holds 16 slots; each is read up to its own length, the
// empty ones left out.
TEST(ModuleResources, StringBlocksAreReadSlotBySlot)
{
    std::string full;
    for (int slot = 0; slot < 16; ++slot) {
        const std::string text = "s" + std::to_string(slot);
        // A slot is a 16-bit count of UTF-16 units and then the text, with no zero at its end.
        // "s0" takes 2 + 4 bytes and "s15" takes 2 + 6. The counts here fit into the low byte.
        full += char(text.size()), full += '\0', full += utf16(text);
    }
    // An empty slot is just its count of 0, two bytes, so 28 zeros are 14 slots, and with the
    // first and last there are 16.
    const std::string sparse = std::string("\x01\0", 2) + utf16("a") + std::string(28, '\0') +  // slots 1 to 14 empty
                               std::string("\x02\0", 2) + utf16("ok");
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::pair<int, std::string>> read;  // empty: refused
    };
    std::vector<std::pair<int, std::string>> all;
    // The block is number 3, so its texts are numbered from (3 - 1) * 16 = 32 up to 47.
    for (int slot = 0; slot < 16; ++slot) all.emplace_back(32 + slot, "s" + std::to_string(slot));
    // A pair of surrogates is one character; a lone one is none.
    const std::string surrogates = std::string("\x03\0\x3D\xD8\x00\xDE\x41\0\x01\0\x00\xD8", 12) + std::string(28, '\0');
    // In the surrogates case slot 0 has three units, a pair and an "A", read as two characters,
    // and slot 1 a lone half, read as U+FFFD. The last case cuts 8 bytes, exactly the slot of
    // "s15", so the data ends where a count should stand.
    const Case cases[] = {
        {"all 16 slots", full, all},
        {"first and last slot", sparse, {{32, "a"}, {47, "ok"}}},
        {"surrogates", surrogates, {{32, frame_test::utf8(u8"\U0001F600A")}, {33, frame_test::utf8(u8"\uFFFD")}}},
        {"last text cut short", full.substr(0, full.size() - 1), {}},
        {"15 slots", full.substr(0, full.size() - 8), {}},
    };
    for (const Case& c : cases) {
        const Resource block{ResourceName{kResourceString, {}}, ResourceName{3, {}}, kGerman, c.data};
        std::vector<StringEntry> entries;
        const std::string message = refusal([&] { entries = stringEntries(block); });
        // An empty list marks a refusal, so a block whose slots are all empty could not be given
        // as a case that is read.
        if (c.read.empty()) {
            EXPECT_NE(message.find("string block 3: a string"), std::string::npos) << c.what << ": " << message;
            continue;
        }
        ASSERT_EQ(message, "read") << c.what;
        std::vector<std::pair<int, std::string>> got;
        for (const StringEntry& entry : entries) got.emplace_back(entry.id, entry.text);
        EXPECT_EQ(got, c.read) << c.what;
    }
}

// A version text is read within its field: a value field shorter than its
// text ends the text there, not at the next zero.
TEST(ModuleResources, VersionTextsEndWithTheirField)
{
    // Held by value: the list it is found in is gone after this statement, and the test changes
    // the data in place.
    Resource version = find(readModuleResources(TVQ_MODULE_PATH), kResourceVersion, 1);
    const std::size_t key = version.data.find(utf16("CompanyName"));
    ASSERT_NE(key, std::string::npos);
    // The key follows the node's length, value length and type, two bytes each.
    const std::size_t node = key - 6;
    for (const auto& [units, text] : std::vector<std::pair<char, std::string>>{{4, "ORVE"}, {1, "O"}, {0, ""}}) {
        // Changes the low byte of the value length, counted in UTF-16 units: 4 leaves "ORVE" of
        // "ORVELLINE", and 0 an empty text. The node's own length stays, so the reader must still
        // find the next entry, which the last check makes sure of.
        version.data[node + 2] = units;
        const VersionBlock block = versionBlock(version);
        EXPECT_EQ(block.stringTables.at(0).entries.at(1), std::make_pair(std::string("CompanyName"), text));
        EXPECT_EQ(block.stringTables.at(0).entries.at(2).first, "FileDescription");
    }
}

// Cut anywhere, the section is refused with its cause, or read as the
// entries it still holds whole; with a byte of a resource's structure
// changed, the resource is read or refused naming itself, and a bitmap read
// makes a file whose rows lie within it.
TEST(ModuleResources, DamageAnywhereIsReadOrRefused)
{
    const std::string good = sectionBytes();
    const std::vector<Resource> all = parseResources(good);
    // Tries each length in the first 256 bytes, then each 61st to save time. As 61 is not a
    // multiple of 4, the later cuts also fall at varying places within the 4-byte words.
    for (std::size_t length = 0; length < good.size(); length += (length < 256 ? 1 : 61)) {
        std::vector<Resource> read;
        const std::string message = refusal([&] { read = parseResources(std::string_view(good).substr(0, length)); });
        if (message != "read") {
            EXPECT_EQ(message.find("resource section: "), 0u) << length << ": " << message;
            continue;
        }
        // Fatal, because the loop below uses the same index in both lists. A cut may lose entries
        // from the end, but those read must be the first ones, in order and with their data whole.
        ASSERT_LE(read.size(), all.size()) << length;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_TRUE(read[i].type.is(*all[i].type.number) && read[i].name.is(*all[i].name.number)) << length;
            EXPECT_EQ(read[i].data, all[i].data) << length;
        }
        // Holds only while the icon stands before its group in the section; a cut between the two
        // would otherwise leave a group that names a missing icon.
        EXPECT_NO_THROW(decodeAll(read)) << length;
    }

    std::vector<Resource> resources = all;
    // Made from the list that is then damaged in place. The list keeps its length, so its elements
    // do not move while the index is in use.
    const ResourceIndex index(resources);
    const std::string labels[] = {"bitmap ", "icon ", "string block ", "icon group ", "version block "};
    for (Resource& resource : resources) {
        // Pictures: their headers only; the pixels are not read.
        const bool picture = resource.type.is(kResourceBitmap) || resource.type.is(kResourceIcon);
        // For a picture just the 40 bytes of header are changed, for the other kinds each byte of
        // the data.
        const std::size_t structure = picture ? 40 : resource.data.size();
        for (std::size_t at = 0; at < structure; ++at)
            for (char value : {'\x00', '\x01', '\x7F', '\xFF'}) {
                // Puts the damaged value in and keeps the old byte, which is put back at the end
                // of the round, so that one byte at most differs from the good data at a time.
                const char kept = std::exchange(resource.data[at], value);
                const std::string message = refusal([&] { decode(resource, index); });
                if (message != "read") {
                    // The message must start with a kind and this resource's number, as in "bitmap
                    // 103". One that starts with "icon 1: " is accepted too, since decoding a
                    // group also deals with the icon it names.
                    EXPECT_TRUE(std::any_of(std::begin(labels), std::end(labels), [&](const std::string& label) {
                        return message.find(label + resource.name.shown()) == 0 || message.find("icon 1: ") == 0;
                    })) << at << ": " << message;
                } else if (resource.type.is(kResourceBitmap)) {
                    // A changed header may still be a valid one, of a narrower picture for
                    // example. The file made from it is then measured by rules written out in this
                    // test, apart from the reader's own.
                    EXPECT_TRUE(rowsLieInTheFile(bitmapFile(resource))) << resource.name.shown() << " byte " << at;
                }
                resource.data[at] = kept;
            }
    }
}

// Many icon group entries, or many groups, naming one large icon are
// refused at once, in memory that follows the section: their listing and
// files would grow with the entries times the icon (17 GB and 270 MB here).
// Entries naming one small icon share its image in the file.
TEST(ModuleResources, PicturesNamedOverAndOverAreRefusedAtOnce)
{
    // 40 bytes of header, 262144 of pixels and a mask of 256 rows of 32 bytes: 270376 bytes. The
    // height given is 512, twice the picture's.
    const std::string large = dib(256, 512, 32, 0, 256 * 256 * 4 + 256 * 32);  // 256 x 256 and its mask
    const std::string small = dib(16, 32, 8, 256, 16 * 16 + 16 * 4);
    // Builds a group's data: a head of 6 bytes ending in the count, then 14 bytes for each entry.
    // The icon's true size is written into each, as a group that states another size is refused
    // for that, and the test would not reach the limit it is about.
    const auto groupOf = [](std::uint16_t entries, const std::string& icon) {
        std::string group = std::string("\0\0\1\0", 4) + char(entries & 0xFF) + char(entries >> 8);
        for (std::uint16_t i = 0; i < entries; ++i) {
            std::string entry(14, '\0');
            put32(entry, 8, std::uint32_t(icon.size()));
            entry[12] = 1;  // icon 1
            group += entry;
        }
        return group;
    };
    std::vector<std::string> manyGroups = {resEntry(kResourceIcon, 1, kGerman, large)};
    for (std::uint16_t id = 1; id <= 1000; ++id) manyGroups.push_back(resEntry(kResourceIconGroup, id, kGerman, groupOf(1, large)));
    // The first section has one group of 65535 entries, the most a 16-bit count can state, and the
    // second 1000 groups of one entry. A limit kept for each group alone would miss the second.
    const std::string sections[] = {
        resSection({resEntry(kResourceIcon, 1, kGerman, large), resEntry(kResourceIconGroup, 7, kGerman, groupOf(65535, large))}),
        resSection(manyGroups),
    };
    for (const std::string& section : sections) {
        // Taken before parsing, so the bound below covers the parsing and both refusals together.
        const std::uint64_t before = test_support::bytesTouched();
        const std::vector<Resource> resources = parseResources(section);
        EXPECT_NE(refusal([&] { checkPictureBytes(resources, ResourceIndex(resources)); })
                      .find("its pictures, as often as they are listed, take "),
                  std::string::npos);
        EXPECT_NE(refusal([&] { pictureFiles(resources); }).find("more than 4 times the resources'"), std::string::npos);
        // Had the files been built before they were measured, the count would be far above 8 times
        // the section. The limit has to be worked out from the sizes, before the images are
        // copied.
        EXPECT_LT(test_support::bytesTouched() - before, 8 * section.size());
    }

    const std::vector<Resource> shared = parseResources(
        resSection({resEntry(kResourceIcon, 1, kGerman, small), resEntry(kResourceIconGroup, 7, kGerman, groupOf(3, small))}));
    const std::vector<PictureFile> files = pictureFiles(shared);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "7.ico");
    // One image for three entries: 6 + 48 + 1384 = 1438 bytes. With an image for each entry it
    // would be 4206.
    EXPECT_EQ(files[0].bytes.size(), 6u + 3u * 16u + small.size());
    // The offset field is 12 bytes into each 16-byte directory entry, and all three must point to
    // byte 54, where the directory ends.
    for (std::size_t entry = 0; entry < 3; ++entry) EXPECT_EQ(get32(files[0].bytes, 6 + 16 * entry + 12), 6u + 3u * 16u);
}

// Only the section table and the section are read: of a copy of the module
// followed by a 16 GiB hole, fewer bytes than the module holds.
TEST(ModuleResources, ReadsTheSectionNotTheWholeFile)
{
    // The process number keeps test processes that run at the same time from using each other's
    // copy.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("resources-" + std::to_string(getpid()) + ".so");
    std::filesystem::copy_file(TVQ_MODULE_PATH, copy, std::filesystem::copy_options::overwrite_existing);
    // Growing the file adds a hole that reads as zeros and, on file systems with sparse files,
    // takes no room on the disk. The number is widened before the shift, as 16 << 30 does not fit
    // into a 32-bit int.
    std::filesystem::resize_file(copy, std::uintmax_t(16) << 30);
    const std::uint64_t before = test_support::bytesRead();
    const std::vector<Resource> resources = readModuleResources(copy);
    EXPECT_LT(test_support::bytesRead() - before, std::filesystem::file_size(TVQ_MODULE_PATH));
    // Removed before the fatal check, which would leave the test and the file behind. The
    // resources are in memory by then.
    std::filesystem::remove(copy);
    ASSERT_EQ(resources.size(), 6u);
    EXPECT_EQ(find(resources, kResourceBitmap, 104).data, find(readModuleResources(TVQ_MODULE_PATH), kResourceBitmap, 104).data);
}

// The section table leads the reader to the section: each field it follows
// is checked, and a copy with one of them damaged is refused naming the file
// and the cause.
TEST(ModuleResources, DamagedSectionTablesAreRefusedWithTheirCause)
{
    const std::string good = test_support::fileBytes(TVQ_MODULE_PATH);
    Elf64_Ehdr header;
    std::memcpy(&header, good.data(), sizeof header);
    // Gives a copy of entry i of the section table, taken by memcpy because the bytes in the
    // string need not be aligned for the struct. It reads the good image, so the cases can use it
    // while they damage their own.
    const auto section = [&](std::size_t i) {
        Elf64_Shdr entry;
        std::memcpy(&entry, good.data() + header.e_shoff + i * sizeof entry, sizeof entry);
        return entry;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    // Compares six characters, the closing zero included, so a longer name that begins with .rsrc
    // does not match. The search has no end of its own: the module must have the section.
    std::size_t rsrc = 0;
    while (good.compare(names.sh_offset + section(rsrc).sh_name, 6, std::string(".rsrc\0", 6)) != 0) ++rsrc;
    // A field of the file header, or of section i's entry, set to value.
    const auto put = [](std::string& image, std::size_t at, auto value) { std::memcpy(image.data() + at, &value, sizeof value); };
    // Where a field of section i's entry lies in the file: the start of the table, i entries of 64
    // bytes, then the field's offset within the entry.
    const auto fieldOf = [&](std::size_t i, std::size_t offset) { return header.e_shoff + i * sizeof(Elf64_Shdr) + offset; };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::string cause;
    };
    // The number of bytes written is that of the value's type, so each value is given the type of
    // its field. Indexes and offsets are set to the first one that is out of range: the name
    // table's index to the count of sections, a name to the table's size. The contents are moved
    // to 8 bytes before the file's end, so they start inside it and run out of it.
    const Case cases[] = {
        {"cut inside the file header", [](std::string& s) { s.resize(40); }, "too short for an ELF header"},
        {"32-bit class", [](std::string& s) { s[EI_CLASS] = ELFCLASS32; }, "not a 64-bit little-endian ELF file"},
        {"big endian", [](std::string& s) { s[EI_DATA] = ELFDATA2MSB; }, "not a 64-bit little-endian ELF file"},
        {"no section entries", [&](std::string& s) { put(s, offsetof(Elf64_Ehdr, e_shnum), Elf64_Half{0}); },
         "has no section table"},
        {"short section entries", [&](std::string& s) { put(s, offsetof(Elf64_Ehdr, e_shentsize), Elf64_Half{32}); },
         "section entries of 32 bytes are too short"},
        {"section table past the end", [&](std::string& s) { put(s, offsetof(Elf64_Ehdr, e_shoff), Elf64_Off(s.size())); },
         "the section table runs past the end of the file"},
        {"name table index past the table",
         [&](std::string& s) { put(s, offsetof(Elf64_Ehdr, e_shstrndx), header.e_shnum); },
         "the section name table's index is past the section table"},
        {"name table past the end",
         [&](std::string& s) { put(s, fieldOf(header.e_shstrndx, offsetof(Elf64_Shdr, sh_size)), Elf64_Xword(s.size())); },
         "the section name table runs past the end of the file"},
        {"a name past the name table",
         [&](std::string& s) { put(s, fieldOf(1, offsetof(Elf64_Shdr, sh_name)), Elf64_Word(names.sh_size)); },
         "section 1 has its name past the name table"},
        // The table ends inside ".rsrc"'s name; the others are named by its first, empty name.
        {"name table without an end",
         [&](std::string& s) {
             // Without this, a section whose name lies beyond the shortened table would be refused
             // for that first. Offset 0 is the empty name, which stays within the table.
             for (std::size_t i = 0; i < header.e_shnum; ++i)
                 if (i != rsrc) put(s, fieldOf(i, offsetof(Elf64_Shdr, sh_name)), Elf64_Word{0});
             // Five bytes are ".rsrc" without its zero, so the name begins inside the table but
             // does not end there.
             put(s, fieldOf(header.e_shstrndx, offsetof(Elf64_Shdr, sh_size)), Elf64_Xword(section(rsrc).sh_name + 5));
         },
         "the section name table has no end"},
        {"section without contents",
         [&](std::string& s) { put(s, fieldOf(rsrc, offsetof(Elf64_Shdr, sh_type)), Elf64_Word{SHT_NOBITS}); },
         "section .rsrc has no contents in the file"},
        {"section past the end",
         [&](std::string& s) { put(s, fieldOf(rsrc, offsetof(Elf64_Shdr, sh_offset)), Elf64_Off(s.size() - 8)); },
         "the section's contents runs past the end of the file"},
        {"section renamed", [&](std::string& s) { s[names.sh_offset + section(rsrc).sh_name + 1] = 'x'; },
         "has no .rsrc section"},
        {"section that is no resource file", [&](std::string& s) { s[section(rsrc).sh_offset] = 4; },
         "resource section: does not begin as a resource file"},
    };
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("damaged-sections-" + std::to_string(getpid()) + ".so");
    for (const Case& c : cases) {
        std::string damaged = good;
        c.damage(damaged);
        // The file is cut to nothing first, so a shorter image, such as the one of 40 bytes, keeps
        // no tail of the one before. The stream closes at the end of the statement, and the bytes
        // are written out before the reader opens the file.
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << damaged;
        // Compared whole, not searched for a part: the message is the path, a colon and the cause,
        // with nothing added.
        EXPECT_EQ(refusal([&] { readModuleResources(copy); }), copy.string() + ": " + c.cause) << c.what;
    }
    std::filesystem::remove(copy);
}

TEST(ModuleResources, FilesWithoutTheSectionAreRefused)
{
    // Both ways out return a std::string, as a lambda without a stated return type needs them to
    // agree.
    const auto message = [](const std::string& path) {
        try {
            readModuleResources(path);
        } catch (const ResourceError& error) {
            return std::string(error.what());
        }
        return std::string("read");
    };
    // The fixture module is a sound ELF file that just lacks the section, so this refusal comes
    // after the whole section table was searched; the three below come before there is any table
    // to read.
    EXPECT_NE(message(frame_test::kFixtureModule).find("has no .rsrc section"), std::string::npos);
    EXPECT_NE(message(TVQ_SOURCE_DIR "/README.md").find("not an ELF file"), std::string::npos);
    EXPECT_NE(message(TVQ_BINARY_DIR "/no-such-module.so").find("no such file"), std::string::npos);
    // On Linux a directory can be opened for reading and fails only when it is read, so it needs a
    // cause of its own.
    EXPECT_NE(message(TVQ_BINARY_DIR).find("is a directory"), std::string::npos);
}
