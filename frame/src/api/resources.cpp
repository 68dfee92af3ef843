/*
 * Reads the compiled resources in a module's .rsrc section and turns them into strings, picture
 * files and version data. readModuleResources fetches the section and parseResources splits it
 * into Resource entries, which the other functions decode one by one; pictures also need a
 * ResourceIndex to get from an icon group to its images. Reads from raw resource data mostly go
 * through Bytes, which checks the range and throws ResourceError naming what was being read. Sizes
 * and offsets are kept in 64 bits so that sums of 32-bit fields from the data do not wrap.
 */
#include "frame/resources.h"

#include <algorithm>
#include <limits>

#include "frame/elf_file.h"
#include "win/utf8.h"

namespace dtmframe {
namespace {

constexpr const char* kSectionName = ".rsrc";

// Little-endian numbers at an offset; a read past the end is refused with
// what was being read.
class Bytes {
public:
    // Keeps a view and no copy, so the bytes must outlive this object.
    Bytes(std::string_view bytes, std::string what) : m_bytes(bytes), m_what(std::move(what)) {}

    std::size_t size() const { return m_bytes.size(); }
    std::string_view view() const { return m_bytes; }

    // The part [offset, offset + count), refused when it is not inside.
    std::string_view part(std::uint64_t offset, std::uint64_t count, const char* field) const
    {
        // Compares count with what is left instead of adding it to offset, a sum that could wrap.
        // The first test keeps the subtraction from going below zero.
        if (offset > m_bytes.size() || count > m_bytes.size() - offset) fail(std::string(field) + " runs past the end");
        return m_bytes.substr(std::size_t(offset), std::size_t(count));
    }
    std::uint64_t number(std::uint64_t offset, int size, const char* field) const
    {
        const std::string_view raw = part(offset, std::uint64_t(size), field);
        std::uint64_t value = 0;
        // Starts at the last, most significant byte: 34 12 gives 0x12, then 0x1234. The cast to an
        // unsigned byte stops values from 0x80 up being sign-extended over the higher bits.
        for (int i = size - 1; i >= 0; --i) value = value << 8 | std::uint8_t(raw[std::size_t(i)]);
        return value;
    }
    std::uint16_t u16(std::uint64_t offset, const char* field) const { return std::uint16_t(number(offset, 2, field)); }
    std::uint32_t u32(std::uint64_t offset, const char* field) const { return std::uint32_t(number(offset, 4, field)); }
    std::uint64_t u64(std::uint64_t offset, const char* field) const { return number(offset, 8, field); }

    [[noreturn]] void fail(const std::string& why) const { throw ResourceError(m_what + ": " + why); }

private:
    std::string_view m_bytes;
    std::string m_what;
};

// Picture headers: the sizes of the header's versions, the bit counts and
// the compressions of the format.
constexpr std::uint32_t kPictureHeaderSizes[] = {40, 52, 56, 108, 124};
constexpr std::uint16_t kBitCounts[] = {1, 4, 8, 16, 24, 32};
constexpr std::uint32_t kUncompressed = 0, kRunLength8 = 1, kRunLength4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
constexpr std::uint64_t alignedTo4(std::uint64_t n) { return (n + 3) & ~std::uint64_t(3); }

// UTF-16LE code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::vector<std::uint16_t>& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end falls through to the replacement character.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // The increment consumes the second half of the pair. D83D DE00 gives 0x10000 + 0xF400
            // + 0x200 = 0x1F600.
            winshim::appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else if (u >= 0xD800 && u < 0xE000) {
            winshim::appendUtf8(out, 0xFFFD);
        } else {
            winshim::appendUtf8(out, u);
        }
    }
    return out;
}

// A text of UTF-16 units ended by a zero unit, starting at offset and not
// reaching end; offset is moved past the zero.
std::string zeroEndedText(const Bytes& bytes, std::uint64_t& offset, std::uint64_t end, const char* field)
{
    std::vector<std::uint16_t> units;
    for (;;) {
        // end is the limit of the enclosing header or node, so a text without a terminator cannot
        // run on into the data behind it.
        if (offset + 2 > end) bytes.fail(std::string(field) + " has no end");
        const std::uint16_t unit = bytes.u16(offset, field);
        offset += 2;
        if (unit == 0) return utf16ToUtf8(units);
        units.push_back(unit);
    }
}

// A type or name field of a resource header: 0xFFFF and a number, or a text.
ResourceName nameField(const Bytes& bytes, std::uint64_t& offset, std::uint64_t end, const char* field)
{
    // Peeks without moving offset, so that a field that is not a number is read again from its
    // first unit as text. FFFF 0003 gives the number 3 and moves on by 4 bytes.
    if (offset + 2 <= end && bytes.u16(offset, field) == 0xFFFF) {
        if (offset + 4 > end) bytes.fail(std::string(field) + " runs past its header");
        ResourceName name{bytes.u16(offset + 2, field), {}};
        offset += 4;
        return name;
    }
    return ResourceName{std::nullopt, zeroEndedText(bytes, offset, end, field)};
}

std::string resourceLabel(const char* kind, const Resource& resource)
{
    return std::string(kind) + " " + resource.name.shown();
}

// One node of a version block: its key, its value's bytes and the part that
// holds its children. Offsets are within the resource, whose start is
// aligned to 4 bytes as the layout's padding assumes.
struct VersionNode {
    std::string key;
    // Counted in UTF-16 units for text and in bytes for binary values.
    std::uint16_t valueLength = 0;
    std::uint16_t type = 0;  // 1: text, 0: binary
    // A view into the resource's data, valid as long as that data is.
    std::string_view value;
    // Equal to end when the node has no children.
    std::uint64_t childrenStart = 0;
    // One past the node's last byte, without the padding before the next node.
    std::uint64_t end = 0;
};

// Reads one node at offset, which must be a multiple of 4, and refuses it if it reaches beyond
// limit. The order is fixed by the layout: three 16-bit fields, the key, padding, the value,
// padding, the children.
VersionNode versionNode(const Bytes& bytes, std::uint64_t offset, std::uint64_t limit)
{
    VersionNode node;
    const std::uint16_t length = bytes.u16(offset, "a version node's length");
    // The three fields take 6 bytes. A smaller length, 0 above all, would also let versionChildren
    // stay on the same spot forever.
    if (length < 6 || offset + length > limit) bytes.fail("a version node's length " + std::to_string(length) + " does not fit");
    node.end = offset + length;
    node.valueLength = bytes.u16(offset + 2, "a version node's value length");
    node.type = bytes.u16(offset + 4, "a version node's type");
    std::uint64_t at = offset + 6;
    node.key = zeroEndedText(bytes, at, node.end, "a version node's key");
    at = alignedTo4(at);
    // A text value of length 5 takes 10 bytes, a binary one 5.
    const std::uint64_t valueBytes = node.type == 1 ? std::uint64_t(node.valueLength) * 2 : node.valueLength;
    // Padding can move at beyond the end, so that is tested first; otherwise the subtraction would
    // wrap to a huge number.
    if (at > node.end || valueBytes > node.end - at) bytes.fail("the value of \"" + node.key + "\" runs past its node");
    node.value = bytes.part(at, valueBytes, "a version value");
    // The padding after the value may lie outside a node without children, so the start is held at
    // the end.
    node.childrenStart = std::min(alignedTo4(at + valueBytes), node.end);
    return node;
}

// The children of a node, in order.
std::vector<VersionNode> versionChildren(const Bytes& bytes, const VersionNode& parent)
{
    std::vector<VersionNode> children;
    for (std::uint64_t at = parent.childrenStart; at < parent.end;) {
        children.push_back(versionNode(bytes, at, parent.end));
        // Nodes start on multiples of 4: a child ending at 50 is followed by one at 52. After the
        // last child this may step past the parent's end, which ends the loop too.
        at = alignedTo4(children.back().end);
    }
    return children;
}

// A text value: its UTF-16 units up to the first zero.
std::string versionText(const VersionNode& node)
{
    std::vector<std::uint16_t> units;
    // Stops before an odd last byte, which is no whole unit. The units are put together from bytes
    // because a view into the data need not be aligned for 16-bit reads.
    for (std::size_t i = 0; i + 1 < node.value.size(); i += 2) {
        const std::uint16_t unit = std::uint16_t(std::uint8_t(node.value[i]) | std::uint8_t(node.value[i + 1]) << 8);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return utf16ToUtf8(units);
}

}  // namespace

std::string readElfSection(const std::filesystem::path& file, std::string_view section)
{
    try {
        return ElfFile(file).section(section);
    } catch (const ElfError& error) {
        // Turns the ELF reader's error into the one callers of this file handle, with the file's
        // name in front; other exceptions pass through.
        throw ResourceError(file.string() + ": " + error.what());
    }
}

// Splits a .res stream into entries. Each has its two sizes, a type, a name, 16 bytes of fixed
// fields and then the data, and starts on a multiple of 4. The leading marker entry is checked but
// not returned.
std::vector<Resource> parseResources(std::string_view res)
{
    const Bytes bytes(res, std::string("resource section"));
    std::vector<Resource> resources;
    bool first = true;
    for (std::uint64_t at = 0; at < bytes.size(); first = false) {
        const std::string where = "the resource entry at offset " + std::to_string(at);
        const std::uint32_t dataSize = bytes.u32(at, "a resource's data size");
        const std::uint32_t headerSize = bytes.u32(at + 4, "a resource's header size");
        // 32 is the smallest header possible: 8 bytes of sizes, 4 each for a numbered type and
        // name, and 16 of fixed fields.
        if (headerSize < 32 || headerSize % 4 != 0) bytes.fail(where + " has a header size of " + std::to_string(headerSize));
        const std::uint64_t headerEnd = at + headerSize;
        // Makes sure the whole header is present before its fields are read against headerEnd.
        bytes.part(at, headerSize, (where + "'s header").c_str());

        Resource resource;
        std::uint64_t field = at + 8;
        resource.type = nameField(bytes, field, headerEnd, "a resource type");
        resource.name = nameField(bytes, field, headerEnd, "a resource name");
        // Type and name may be texts of varying length, so the fixed fields begin at the next
        // multiple of 4.
        field = alignedTo4(field);
        // Data version, memory flags, language, version, characteristics.
        if (field + 16 > headerEnd) bytes.fail(where + " has a header too short for its fields");
        // The language follows the data version of 4 bytes and the memory flags of 2.
        resource.language = bytes.u16(field + 6, "a resource language");
        // Copied, so the resources do not depend on the caller's buffer.
        resource.data = std::string(bytes.part(headerEnd, dataSize, (where + "'s data").c_str()));

        // The file begins with an empty entry that marks it as a .res file.
        if (first) {
            if (dataSize != 0 || !resource.type.is(0) || !resource.name.is(0)) bytes.fail("does not begin as a resource file");
        } else {
            resources.push_back(std::move(resource));
        }
        // A header of 32 bytes at 0 with 5 bytes of data ends at 37, so the next entry is at 40.
        // The header size is at least 32, so the loop moves forward.
        at = alignedTo4(headerEnd + dataSize);
    }
    // first is cleared after each pass, so it is still set here only if there was no entry at all.
    if (first) bytes.fail("is empty");
    return resources;
}

std::vector<Resource> readModuleResources(const std::filesystem::path& module)
{
    const std::string section = readElfSection(module, kSectionName);  // its errors name the file
    try {
        return parseResources(section);
    } catch (const ResourceError& error) {
        throw ResourceError(module.string() + ": " + error.what());
    }
}

// Stores pointers into resources, so the vector must outlive the index and must not grow or shrink
// meanwhile.
ResourceIndex::ResourceIndex(const std::vector<Resource>& resources)
{
    for (const Resource& resource : resources) {
        // Lookups go by number, so a resource with a text as type or name is left out.
        if (!resource.type.number || !resource.name.number) continue;
        // try_emplace keeps what is there, so among duplicates the earliest resource wins in both
        // maps.
        m_byLanguage.try_emplace({*resource.type.number, *resource.name.number, resource.language}, &resource);
        m_first.try_emplace({*resource.type.number, *resource.name.number}, &resource);
    }
}

const Resource* ResourceIndex::find(std::uint16_t type, std::uint16_t id, std::uint16_t language) const
{
    // Falls back from the exact language to the first resource of that type and id in any
    // language; null means there is none at all.
    if (const auto exact = m_byLanguage.find({type, id, language}); exact != m_byLanguage.end()) return exact->second;
    const auto any = m_first.find({type, id});
    return any == m_first.end() ? nullptr : any->second;
}

// A block holds 16 strings, each a 16-bit length and that many units without a terminator. The id
// comes from the block's number and the slot: block 7, slot 3 is (7 - 1) * 16 + 3 = 99.
std::vector<StringEntry> stringEntries(const Resource& block)
{
    const std::string what = resourceLabel("string block", block);
    const Bytes bytes(block.data, what);
    // Block 0 would give negative ids.
    if (!block.name.number || *block.name.number == 0) bytes.fail("is not numbered from 1");
    std::vector<StringEntry> entries;
    std::uint64_t at = 0;
    for (int slot = 0; slot < 16; ++slot) {
        const std::uint16_t length = bytes.u16(at, "a string's length");
        std::vector<std::uint16_t> units;
        for (std::uint16_t i = 0; i < length; ++i) units.push_back(bytes.u16(at + 2 + 2u * i, "a string"));
        // An empty slot still takes its 2 length bytes, and a string of 3 units takes 8. Skipping
        // these would put the following slots out of step.
        at += 2 + 2u * length;
        if (length > 0) entries.push_back({(*block.name.number - 1) * 16 + slot, block.language, utf16ToUtf8(units)});
    }
    return entries;
}

// Checks a picture's header against the bytes really present and gives its measures and the offset
// of its pixels. With icon set, the data is taken as a picture followed by its mask. bitmapFile
// and iconFile rely on this check before they write a picture out.
PictureHeader pictureHeader(const Resource& dib, bool icon)
{
    const Bytes bytes(dib.data, resourceLabel(icon ? "icon" : "bitmap", dib));
    const std::uint32_t headerSize = bytes.u32(0, "the picture header");
    if (std::find(std::begin(kPictureHeaderSizes), std::end(kPictureHeaderSizes), headerSize) == std::end(kPictureHeaderSizes))
        bytes.fail("its picture header of " + std::to_string(headerSize) + " bytes is not one this frame reads");
    // The reads below stay within the first 36 bytes, which the smallest accepted header of 40
    // covers.
    bytes.part(0, headerSize, "the picture header");
    const std::int64_t width = std::int32_t(bytes.u32(4, "the width"));
    // Signed, as a negative height marks rows stored top-down. Held in 64 bits so that the
    // smallest 32-bit value can be negated.
    const std::int64_t height = std::int32_t(bytes.u32(8, "the height"));
    const std::uint16_t planes = bytes.u16(12, "the colour planes");
    const std::uint16_t bitsPerPixel = bytes.u16(14, "the bits per pixel");
    const std::uint32_t compression = bytes.u32(16, "the compression");
    const std::uint32_t pixelBytes = bytes.u32(20, "the pixels' size");
    const std::uint32_t coloursUsed = bytes.u32(32, "the colours used");

    if (width <= 0) bytes.fail("has a width of " + std::to_string(width));
    // An icon's height covers picture and mask together, so it has to be positive and even: 64
    // stands for a picture 32 high.
    if (height == 0 || (icon && (height < 0 || height % 2 != 0)))
        bytes.fail("has a height of " + std::to_string(height) + (icon ? ", not twice a picture's height" : ""));
    if (planes != 1) bytes.fail("has " + std::to_string(planes) + " colour planes, not 1");
    if (std::find(std::begin(kBitCounts), std::end(kBitCounts), bitsPerPixel) == std::end(kBitCounts))
        bytes.fail("has " + std::to_string(bitsPerPixel) + " bits per pixel, which the format does not allow");
    const bool runLength = compression == kRunLength8 || compression == kRunLength4;
    // Run-length compression is tied to its own bit count, and bit fields go with 16 or 32 bits.
    // Icons are accepted uncompressed only.
    const bool fitsBitCount = compression == kUncompressed ||
                              (compression == kRunLength8 && bitsPerPixel == 8) ||
                              (compression == kRunLength4 && bitsPerPixel == 4) ||
                              ((compression == kBitFields || compression == kAlphaBitFields) &&
                               (bitsPerPixel == 16 || bitsPerPixel == 32));
    if (!fitsBitCount || (icon && compression != kUncompressed))
        bytes.fail("has compression " + std::to_string(compression) + " with " + std::to_string(bitsPerPixel) +
                   " bits per pixel, which this frame does not read");
    if (runLength && height < 0) bytes.fail("is compressed and stored top-down");
    // With 4 bits a pixel can choose among 16 colours. Above 8 bits a colour table is optional and
    // its size is not limited here, but it still counts towards the offset of the pixels.
    if (bitsPerPixel <= 8 && coloursUsed > (1u << bitsPerPixel))
        bytes.fail("has " + std::to_string(coloursUsed) + " colours, more than " + std::to_string(bitsPerPixel) +
                   " bits per pixel can choose");

    // Colour masks follow the plain header only; later headers hold them.
    const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
    const std::uint64_t masks = headerSize != 40 ? 0 : compression == kBitFields ? 12 : compression == kAlphaBitFields ? 16 : 0;
    // A table entry takes 4 bytes. A 40-byte header with 8 bits per pixel and no colour count has
    // 256 entries, so its pixels begin at 40 + 1024 = 1064.
    const std::uint64_t bitsOffset = headerSize + masks + colours * 4;
    // Must come before the subtraction below, which would wrap if the table ended outside the
    // data.
    if (bitsOffset > dib.data.size()) bytes.fail("its colour table runs past the end");
    const std::uint64_t pixelRoom = dib.data.size() - bitsOffset;

    // Rows are whole 32-bit words; an icon's mask has a row of 1 bit a pixel
    // after each of its picture's rows.
    const std::uint64_t rows = std::uint64_t(height < 0 ? -height : height) / (icon ? 2 : 1);
    // Rounds the row's bits up to whole words: 10 pixels of 24 bits are 240 bits, so 8 words or 32
    // bytes.
    const std::uint64_t stride = (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    // For that width the mask adds 4 bytes a row. The test below divides the room by rowBytes
    // because rows * rowBytes could overflow; a positive width keeps the divisor above zero.
    const std::uint64_t rowBytes = stride + (icon ? (std::uint64_t(width) + 31) / 32 * 4 : 0);
    if (runLength) {
        // The size of compressed rows does not follow from the width, so the stated size is needed
        // here and may not be zero.
        if (pixelBytes == 0 || pixelBytes > pixelRoom)
            bytes.fail("states " + std::to_string(pixelBytes) + " bytes of compressed pixels, but holds " +
                       std::to_string(pixelRoom));
    } else if (rowBytes > pixelRoom || rows > pixelRoom / rowBytes) {
        bytes.fail("its " + std::to_string(width) + " x " + std::to_string(rows) + " pixels of " +
                   std::to_string(bitsPerPixel) + " bits need more than the " + std::to_string(pixelRoom) +
                   " bytes it holds");
    } else if (pixelBytes > pixelRoom) {
        // For uncompressed pixels a stated size of 0 is accepted, as the size follows from the
        // measures.
        bytes.fail("states " + std::to_string(pixelBytes) + " bytes of pixels, but holds " + std::to_string(pixelRoom));
    }

    PictureHeader header;
    header.width = std::int32_t(width);
    // An icon gets the height of its picture alone; a top-down bitmap keeps its negative height.
    header.height = std::int32_t(height / (icon ? 2 : 1));
    header.bitsPerPixel = bitsPerPixel;
    header.bytes = dib.data.size();
    // Counted from the start of the resource's data, which has no file header.
    header.bitsOffset = std::size_t(bitsOffset);
    return header;
}

// Makes a .bmp file by putting the 14-byte file header, which resources leave out, before the
// unchanged data. The picture is checked first, as the header needs the pixel offset.
std::string bitmapFile(const Resource& bitmap)
{
    const Bytes bytes(bitmap.data, resourceLabel("bitmap", bitmap));
    const PictureHeader header = pictureHeader(bitmap, false);
    // The file's size is stored in 32 bits, and the 14 header bytes must fit as well.
    if (bitmap.data.size() > std::numeric_limits<std::uint32_t>::max() - 14) bytes.fail("is too large for a .bmp file");

    std::string file = "BM";
    // Writes the lowest byte first, whatever the byte order of the machine.
    const auto put32 = [&file](std::uint64_t v) {
        for (int i = 0; i < 4; ++i) file += char((v >> (8 * i)) & 0xFF);
    };
    // Three 32-bit fields after the 2 letters make up the 14 bytes: the file's size, a reserved
    // zero and the pixel offset, 14 + 1064 = 1078 for the 8-bit picture above.
    put32(14 + bitmap.data.size());
    put32(0);
    put32(14 + header.bitsOffset);
    return file + bitmap.data;
}

std::vector<IconEntry> iconGroupEntries(const Resource& group)
{
    const Bytes bytes(group.data, resourceLabel("icon group", group));
    if (bytes.u16(0, "the group header") != 0 || bytes.u16(2, "the group header") != 1) bytes.fail("is not an icon group");
    const std::uint16_t count = bytes.u16(4, "the icon count");
    // Checks the whole table at once, before memory is reserved for it: 3 icons need 42 bytes
    // after the 6 of the header.
    bytes.part(6, 14u * count, "the icon entries");
    std::vector<IconEntry> entries;
    entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint64_t at = 6 + 14u * i;
        // In each 14-byte entry the image's size is at 8 and its icon id at 12.
        entries.push_back({bytes.u16(at + 12, "an icon entry"), bytes.u32(at + 8, "an icon entry")});
    }
    return entries;
}

// Builds a .ico file from a group and the icon resources it names: the directory first, then the
// images. A group's entry ends in a 2-byte id and a file's entry in a 4-byte offset, so entries
// grow from 14 to 16 bytes.
std::string iconFile(const Resource& group, const ResourceIndex& index)
{
    const Bytes bytes(group.data, resourceLabel("icon group", group));
    const std::vector<IconEntry> entries = iconGroupEntries(group);
    // The 6-byte header with the count is the same in both forms.
    std::string directory = group.data.substr(0, 6);
    std::string images;
    std::map<const Resource*, std::uint64_t> written;  // each image once, at this offset
    // Images begin after the complete directory: with 2 icons at 6 + 32 = 38.
    const std::uint64_t firstImage = 6 + 16 * std::uint64_t(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Resource* icon = index.find(kResourceIcon, entries[i].id, group.language);
        if (!icon) bytes.fail("names icon " + std::to_string(entries[i].id) + ", which is missing");
        // The stated size is copied into the file's directory, so it has to agree with the image
        // that is written.
        if (icon->data.size() != entries[i].bytes)
            bytes.fail("gives icon " + std::to_string(entries[i].id) + " " + std::to_string(entries[i].bytes) +
                       " bytes, but it has " + std::to_string(icon->data.size()));
        // An icon listed twice keeps its first offset and its bytes are not added again. The new
        // offset is worked out before the image is appended.
        auto [image, added] = written.try_emplace(icon, firstImage + images.size());
        if (added) {
            pictureHeader(*icon, true);
            // Images are only ever appended, so checking the end of each new one keeps all offsets
            // within 32 bits.
            if (image->second + icon->data.size() > std::numeric_limits<std::uint32_t>::max())
                bytes.fail("is too large for a .ico file");
            images += icon->data;
        }
        // The file's entry: the group's first 12 bytes, then the image's offset.
        directory += group.data.substr(6 + 14 * i, 12);
        for (int b = 0; b < 4; ++b) directory += char((image->second >> (8 * b)) & 0xFF);
    }
    return directory + images;
}

// Limits the size of the pictures before any is built. An icon counts as often as groups list it,
// so 10 groups naming one icon of 1000 bytes count 10000, though the resources hold it once.
void checkPictureBytes(const std::vector<Resource>& resources, const ResourceIndex& index)
{
    std::uint64_t resourceBytes = 0, pictureBytes = 0;
    for (const Resource& resource : resources) {
        resourceBytes += resource.data.size();
        if (resource.type.is(kResourceBitmap)) pictureBytes += resource.data.size();
        if (!resource.type.is(kResourceIconGroup)) continue;
        for (const IconEntry& entry : iconGroupEntries(resource))
            if (const Resource* icon = index.find(kResourceIcon, entry.id, resource.language))
                pictureBytes += icon->data.size();
    }
    if (pictureBytes > kPictureBytesFactor * resourceBytes)
        throw ResourceError("its pictures, as often as they are listed, take " + std::to_string(pictureBytes) +
                            " bytes, more than " + std::to_string(kPictureBytesFactor) + " times the resources' " +
                            std::to_string(resourceBytes));
}

std::vector<PictureFile> pictureFiles(const std::vector<Resource>& resources)
{
    const ResourceIndex index(resources);
    // Has to run before the loop, which holds all the finished files in memory.
    checkPictureBytes(resources, index);
    std::vector<PictureFile> files;
    for (const Resource& resource : resources) {
        if (!resource.name.number) continue;  // a file name is made from numbers only
        const std::string stem = std::to_string(*resource.name.number);
        if (resource.type.is(kResourceBitmap))
            files.push_back({stem + ".bmp", bitmapFile(resource)});
        else if (resource.type.is(kResourceIconGroup))
            files.push_back({stem + ".ico", iconFile(resource, index)});
    }
    return files;
}

// Decodes a version resource: the root's value is the fixed part, and its children hold the string
// tables and translations. The tree is walked level by level with versionChildren, and nodes with
// other keys are skipped.
VersionBlock versionBlock(const Resource& version)
{
    const Bytes bytes(version.data, resourceLabel("version block", version));
    const VersionNode root = versionNode(bytes, 0, bytes.size());
    if (root.key != "VS_VERSION_INFO") bytes.fail("begins with \"" + root.key + "\", not \"VS_VERSION_INFO\"");
    // The reads below go up to byte 52, so the exact size also makes sure that all of them are
    // inside.
    if (root.value.size() != 52) bytes.fail("has a fixed part of " + std::to_string(root.value.size()) + " bytes, not 52");
    const Bytes fixed(root.value, resourceLabel("version block", version) + ", fixed part");
    if (fixed.u32(0, "the signature") != 0xFEEF04BD) fixed.fail("has a wrong signature");
    VersionBlock block;
    const auto split = [](std::uint32_t high, std::uint32_t low) {
        // The upper half of each number comes first: 0x00010002 and 0x00030004 give 1, 2, 3, 4.
        return std::array<std::uint16_t, 4>{std::uint16_t(high >> 16), std::uint16_t(high), std::uint16_t(low >> 16),
                                            std::uint16_t(low)};
    };
    block.fileVersion = split(fixed.u32(8, "the file version"), fixed.u32(12, "the file version"));
    block.productVersion = split(fixed.u32(16, "the product version"), fixed.u32(20, "the product version"));
    block.flagsMask = fixed.u32(24, "the flags mask");
    block.flags = fixed.u32(28, "the flags");
    block.os = fixed.u32(32, "the operating system");
    block.fileType = fixed.u32(36, "the file type");
    block.fileSubtype = fixed.u32(40, "the file subtype");
    // The high half is stored first, unlike the bytes within each half.
    block.date = std::uint64_t(fixed.u32(44, "the date")) << 32 | fixed.u32(48, "the date");

    for (const VersionNode& info : versionChildren(bytes, root)) {
        if (info.key == "StringFileInfo") {
            for (const VersionNode& table : versionChildren(bytes, info)) {
                // The table's own key is kept with its entries, so tables for several languages
                // stay apart.
                VersionBlock::StringTable strings{table.key, {}};
                for (const VersionNode& entry : versionChildren(bytes, table))
                    strings.entries.emplace_back(entry.key, versionText(entry));
                block.stringTables.push_back(std::move(strings));
            }
        } else if (info.key == "VarFileInfo") {
            for (const VersionNode& var : versionChildren(bytes, info)) {
                if (var.key != "Translation") continue;
                // A translation is a pair of 16-bit numbers, so the value must be whole groups of
                // 4 bytes; 8 bytes give two pairs.
                if (var.value.size() % 4 != 0) bytes.fail("has a translation of " + std::to_string(var.value.size()) + " bytes");
                const Bytes pairs(var.value, resourceLabel("version block", version));
                for (std::size_t at = 0; at < var.value.size(); at += 4)
                    block.translations.push_back({pairs.u16(at, "a translation"), pairs.u16(at + 2, "a translation")});
            }
        }
    }
    return block;
}

}  // namespace dtmframe
