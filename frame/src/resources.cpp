/*
 * Pulls the resource section out of a 64-bit ELF file, splits it into resources and decodes these
 * into strings, version data and picture details, or into complete .bmp and .ico files.
 * readModuleResources chains the first two steps; the resources it returns then go to the
 * decoders, which share no state and need no order among themselves. Bytes does the bounds
 * checking for them and turns a read past the end into a ResourceError that names the source.
 * Resources hold copies of their data, so they outlive the section they were parsed from.
 */
#include "frame/resources.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace dtmframe {
namespace {

constexpr const char* kSectionName = ".rsrc";

// Little-endian numbers at an offset; a read past the end is refused with
// what was being read.
class Bytes {
public:
    // Keeps a view and no copy: the bytes passed in must outlive this object and the views that
    // part returns.
    Bytes(std::string_view bytes, std::string what) : m_bytes(bytes), m_what(std::move(what)) {}

    std::size_t size() const { return m_bytes.size(); }
    std::string_view view() const { return m_bytes; }

    // The part [offset, offset + count), refused when it is not inside.
    std::string_view part(std::uint64_t offset, std::uint64_t count, const char* field) const
    {
        // The offset is tested first so that the subtraction cannot wrap, and offset + count is
        // never formed, as it could overflow. With 10 bytes, offset 8 and count 4, 4 > 2 is
        // refused.
        if (offset > m_bytes.size() || count > m_bytes.size() - offset) fail(std::string(field) + " runs past the end");
        return m_bytes.substr(std::size_t(offset), std::size_t(count));
    }
    std::uint64_t number(std::uint64_t offset, int size, const char* field) const
    {
        const std::string_view raw = part(offset, std::uint64_t(size), field);
        std::uint64_t value = 0;
        // Goes from the last byte down to the first, so 34 12 gives 0x1234. The cast to an
        // unsigned byte keeps values from 0x80 up from being sign-extended over the higher bits.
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

// Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8.
constexpr std::uint64_t alignedTo4(std::uint64_t n) { return (n + 3) & ~std::uint64_t(3); }

// Picks the sequence length from the size of the code point: 0x20AC falls in the three-byte range
// and gives E2 82 AC. It does not check for surrogates or for values past 0x10FFFF; utf16ToUtf8
// passes neither.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
}

// UTF-16LE code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::vector<std::uint16_t>& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The ++i consumes the low half, which would otherwise be met again as an unpaired
            // one.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else if (u >= 0xD800 && u < 0xE000) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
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
        // The limit is the enclosing header or node, not the whole input, so a text without its
        // zero cannot run on into the data that follows.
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
    // 0xFFFF cannot start a text here: it marks a number in the next two bytes, so FF FF 06 00 is
    // the number 6 and takes 4 bytes. In both forms offset ends up just past the field, ready for
    // the next one.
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

std::string readFile(const std::filesystem::path& file)
{
    std::error_code error;
    // Tested apart because on some platforms a directory opens as a stream and fails only when
    // read. With the error_code overload a missing file does not throw here and is reported by the
    // open below.
    if (std::filesystem::is_directory(file, error)) throw ResourceError(file.string() + ": is a directory");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError(file.string() + ": cannot open the file");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // A failed tellg gives -1; the buffer then stays empty and the size test below reports the
    // failure. An empty file is no error and gives an empty string.
    std::string bytes(size > 0 ? std::size_t(size) : 0, '\0');
    if (size < 0 || !in.read(bytes.data(), std::streamsize(bytes.size())))
        throw ResourceError(file.string() + ": cannot read the file");
    return bytes;
}

// One node of a version block: its key, its value's bytes and the part that
// holds its children. Offsets are within the resource, whose start is
// aligned to 4 bytes as the layout's padding assumes.
struct VersionNode {
    std::string key;
    std::uint16_t valueLength = 0;
    std::uint16_t type = 0;  // 1: text, 0: binary
    // A view into the resource's data, valid as long as that data is.
    std::string_view value;
    std::uint64_t childrenStart = 0;
    // Where the node's own length ends, before the padding that leads to the next sibling.
    std::uint64_t end = 0;
};

VersionNode versionNode(const Bytes& bytes, std::uint64_t offset, std::uint64_t limit)
{
    VersionNode node;
    const std::uint16_t length = bytes.u16(offset, "a version node's length");
    // The length counts from the node's start and covers its children. Below 6 it could not hold
    // the three 16-bit fields, and refusing that also guarantees that versionChildren moves
    // forward.
    if (length < 6 || offset + length > limit) bytes.fail("a version node's length " + std::to_string(length) + " does not fit");
    node.end = offset + length;
    node.valueLength = bytes.u16(offset + 2, "a version node's value length");
    node.type = bytes.u16(offset + 4, "a version node's type");
    std::uint64_t at = offset + 6;
    node.key = zeroEndedText(bytes, at, node.end, "a version node's key");
    // Padding follows the key and the value. For the root, 6 bytes of fields and the 32 bytes of
    // "VS_VERSION_INFO" with its zero end at 38, so the value starts at 40; its 52 bytes end at
    // 92, where the children start.
    at = alignedTo4(at);
    // A text value's length counts 16-bit units and a binary one's counts bytes, so a length of 5
    // means 10 bytes for text and 5 for binary.
    const std::uint64_t valueBytes = node.type == 1 ? std::uint64_t(node.valueLength) * 2 : node.valueLength;
    if (at > node.end || valueBytes > node.end - at) bytes.fail("the value of \"" + node.key + "\" runs past its node");
    node.value = bytes.part(at, valueBytes, "a version value");
    // A node without children may end before its padding does; the clamp keeps childrenStart from
    // passing end.
    node.childrenStart = std::min(alignedTo4(at + valueBytes), node.end);
    return node;
}

// The children of a node, in order.
std::vector<VersionNode> versionChildren(const Bytes& bytes, const VersionNode& parent)
{
    std::vector<VersionNode> children;
    for (std::uint64_t at = parent.childrenStart; at < parent.end;) {
        children.push_back(versionNode(bytes, at, parent.end));
        // The step to the next sibling includes padding that the child's length leaves out: a
        // child ending at 126 is followed by one at 128. After the last child this may pass
        // parent.end, which ends the loop.
        at = alignedTo4(children.back().end);
    }
    return children;
}

// A text value: its UTF-16 units up to the first zero.
std::string versionText(const VersionNode& node)
{
    std::vector<std::uint16_t> units;
    // Stops at a zero unit or at the end of the value, so the zero may be absent; an odd last byte
    // is ignored.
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
    const std::string content = readFile(file);
    const Bytes elf(content, file.string());
    // 64 bytes is the size of the ELF64 header, so the fixed offsets read below lie inside the
    // file. The literal is split because \x7F would otherwise take the E as another hex digit.
    if (elf.size() < 64 || elf.view().substr(0, 4) != "\x7F" "ELF") elf.fail("not an ELF file");
    // Byte 4 is the file class, 2 for 64-bit, and byte 5 the byte order, 1 for little-endian. The
    // offsets below hold for that class alone, and Bytes reads numbers in that order.
    if (elf.view()[4] != 2 || elf.view()[5] != 1) elf.fail("not a 64-bit little-endian ELF file");

    const std::uint64_t tableOffset = elf.u64(0x28, "the section table's offset");
    const std::uint16_t entrySize = elf.u16(0x3A, "the section entry size");
    const std::uint16_t count = elf.u16(0x3C, "the section count");
    const std::uint16_t namesIndex = elf.u16(0x3E, "the section name table's index");
    if (count == 0) elf.fail("has no section table");
    if (entrySize < 64) elf.fail("section entries of " + std::to_string(entrySize) + " bytes are too short");
    if (namesIndex >= count) elf.fail("the section name table's index is past the section table");
    // Checks the whole table once, so a cut-off table is reported as such before an entry is used.
    elf.part(tableOffset, std::uint64_t(entrySize) * count, "the section table");

    // Steps by the entry size the file states, which may be more than 64. Within an entry, 0x00
    // holds the name's offset, 0x04 the type, 0x18 the contents' offset and 0x20 their size.
    const auto header = [&](std::uint16_t index) { return tableOffset + std::uint64_t(entrySize) * index; };
    const std::string_view names = elf.part(elf.u64(header(namesIndex) + 0x18, "a section offset"),
                                            elf.u64(header(namesIndex) + 0x20, "a section size"),
                                            "the section name table");
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint32_t nameOffset = elf.u32(header(i), "a section name");
        if (nameOffset >= names.size()) elf.fail("section " + std::to_string(i) + " has its name past the name table");
        const std::string_view name = names.substr(nameOffset);
        // The name ends at its zero, or at the end of the table if there is none. Comparing the
        // cut name keeps ".rsrc" from matching ".rsrc2".
        if (name.substr(0, std::min(name.find('\0'), name.size())) != section) continue;
        if (name.find('\0') == std::string_view::npos) elf.fail("the section name table has no end");
        const std::uint32_t type = elf.u32(header(i) + 4, "a section type");
        // Such a section states a size but occupies no space in the file, so its offset and size
        // would select unrelated bytes.
        if (type == 8) elf.fail("section " + std::string(section) + " has no contents in the file");  // SHT_NOBITS
        return std::string(elf.part(elf.u64(header(i) + 0x18, "a section offset"),
                                    elf.u64(header(i) + 0x20, "a section size"), "the section's contents"));
    }
    elf.fail("has no " + std::string(section) + " section");
}

std::vector<Resource> parseResources(std::string_view res)
{
    const Bytes bytes(res, std::string("resource section"));
    std::vector<Resource> resources;
    bool first = true;
    // Walks entries of a data size, a header size, the header's other fields and the data, padded
    // to 4 bytes. at stays a multiple of 4, and each round moves it on by at least the 32 bytes of
    // the smallest header.
    for (std::uint64_t at = 0; at < bytes.size(); first = false) {
        const std::string where = "the resource entry at offset " + std::to_string(at);
        const std::uint32_t dataSize = bytes.u32(at, "a resource's data size");
        const std::uint32_t headerSize = bytes.u32(at + 4, "a resource's header size");
        // 32 is the smallest header: 8 bytes for the two sizes, 4 each for a numbered type and
        // name, and 16 for the fixed fields.
        if (headerSize < 32 || headerSize % 4 != 0) bytes.fail(where + " has a header size of " + std::to_string(headerSize));
        const std::uint64_t headerEnd = at + headerSize;
        // The header has to lie inside the section before its fields are read, since nameField
        // takes headerEnd as its limit.
        bytes.part(at, headerSize, (where + "'s header").c_str());

        Resource resource;
        std::uint64_t field = at + 8;
        resource.type = nameField(bytes, field, headerEnd, "a resource type");
        resource.name = nameField(bytes, field, headerEnd, "a resource name");
        // Texts can end between 4-byte boundaries. In an entry at 0, a numbered type and the name
        // "AB" with its zero end at 8 + 4 + 6 = 18, so the fixed fields start at 20.
        field = alignedTo4(field);
        // Data version, memory flags, language, version, characteristics.
        if (field + 16 > headerEnd) bytes.fail(where + " has a header too short for its fields");
        resource.language = bytes.u16(field + 6, "a resource language");
        resource.data = std::string(bytes.part(headerEnd, dataSize, (where + "'s data").c_str()));

        // The file begins with an empty entry that marks it as a .res file.
        if (first) {
            // The marker entry is checked and then dropped, so it does not show up in the result.
            if (dataSize != 0 || !resource.type.is(0) || !resource.name.is(0)) bytes.fail("does not begin as a resource file");
        } else {
            resources.push_back(std::move(resource));
        }
        // The last entry may lack its padding: at then lands past the size and the loop ends
        // without an error.
        at = alignedTo4(headerEnd + dataSize);
    }
    // first is still true when the loop body did not run, which happens for a section of no bytes.
    if (first) bytes.fail("is empty");
    return resources;
}

std::vector<Resource> readModuleResources(const std::filesystem::path& module)
{
    // Kept outside the try so that the path is not put in front of the message twice.
    const std::string section = readElfSection(module, kSectionName);  // its errors name the file
    try {
        return parseResources(section);
    } catch (const ResourceError& error) {
        throw ResourceError(module.string() + ": " + error.what());
    }
}

std::vector<StringEntry> stringEntries(const Resource& block)
{
    const std::string what = resourceLabel("string block", block);
    const Bytes bytes(block.data, what);
    // Ids are computed from the number minus one, so a named block or number 0 has no usable ids.
    if (!block.name.number || *block.name.number == 0) bytes.fail("is not numbered from 1");
    std::vector<StringEntry> entries;
    std::uint64_t at = 0;
    // A block has sixteen slots, and an unused one still takes its two length bytes. Skipping it
    // in the result must not shift the ids: slot 3 of block 7 is (7 - 1) * 16 + 3 = 99, whether
    // slots 0 to 2 are filled or not.
    for (int slot = 0; slot < 16; ++slot) {
        const std::uint16_t length = bytes.u16(at, "a string's length");
        std::vector<std::uint16_t> units;
        for (std::uint16_t i = 0; i < length; ++i) units.push_back(bytes.u16(at + 2 + 2u * i, "a string"));
        // The length counts 16-bit units, without a closing zero: a string of 5 takes 2 + 10 = 12
        // bytes.
        at += 2 + 2u * length;
        if (length > 0) entries.push_back({(*block.name.number - 1) * 16 + slot, block.language, utf16ToUtf8(units)});
    }
    return entries;
}

PictureHeader pictureHeader(const Resource& dib, bool icon)
{
    const Bytes bytes(dib.data, resourceLabel(icon ? "icon" : "bitmap", dib));
    const std::uint32_t headerSize = bytes.u32(0, "the picture header");
    // The offsets below belong to headers of 40 bytes or more; shorter ones lay their fields out
    // differently.
    if (headerSize < 40) bytes.fail("its picture header of " + std::to_string(headerSize) + " bytes is not one this frame reads");
    bytes.part(0, headerSize, "the picture header");
    PictureHeader header;
    header.width = std::int32_t(bytes.u32(4, "the width"));
    // Signed, because a bitmap stored from the top row down has a negative height.
    header.height = std::int32_t(bytes.u32(8, "the height"));
    // An icon's header counts the rows of the colour picture and of its mask together, so 64
    // stands for an icon 32 high.
    if (icon) header.height /= 2;
    header.bitsPerPixel = bytes.u16(14, "the bits per pixel");
    header.bytes = dib.data.size();
    return header;
}

std::string bitmapFile(const Resource& bitmap)
{
    const Bytes bytes(bitmap.data, resourceLabel("bitmap", bitmap));
    // Called before the direct reads below because it refuses headers under 40 bytes or past the
    // end, which keeps offsets 16 and 32 inside the header.
    const PictureHeader header = pictureHeader(bitmap, false);
    const std::uint32_t headerSize = bytes.u32(0, "the picture header");
    const std::uint32_t compression = bytes.u32(16, "the compression");
    std::uint64_t colours = bytes.u32(32, "the colours used");
    // Zero means a full table at these depths: 8 bits give 256 colours of 4 bytes, so with a
    // 40-byte header the pixels start at 40 + 1024 = 1064.
    if (colours == 0 && header.bitsPerPixel <= 8) colours = std::uint64_t(1) << header.bitsPerPixel;
    // Compression 3 puts three 4-byte masks after a 40-byte header and 6 puts four. Nothing is
    // added for longer headers.
    const std::uint64_t masks = headerSize == 40 && (compression == 3 || compression == 6) ? (compression == 3 ? 12 : 16) : 0;
    const std::uint64_t bitsOffset = headerSize + masks + colours * 4;
    if (bitsOffset > bitmap.data.size()) bytes.fail("its colour table runs past the end");
    if (bitmap.data.size() > std::numeric_limits<std::uint32_t>::max() - 14) bytes.fail("is too large for a .bmp file");

    // The resource lacks the 14-byte file header, so it is built here: two letters, the file size,
    // a zero field and the pixels' offset. That offset counts from the file's start, hence 14 +
    // bitsOffset, or 1078 for the 8-bit case above.
    std::string file = "BM";
    const auto put32 = [&file](std::uint64_t v) {
        for (int i = 0; i < 4; ++i) file += char((v >> (8 * i)) & 0xFF);
    };
    put32(14 + bitmap.data.size());
    put32(0);
    put32(14 + bitsOffset);
    return file + bitmap.data;
}

std::vector<IconEntry> iconGroupEntries(const Resource& group)
{
    const Bytes bytes(group.data, resourceLabel("icon group", group));
    if (bytes.u16(0, "the group header") != 0 || bytes.u16(2, "the group header") != 1) bytes.fail("is not an icon group");
    const std::uint16_t count = bytes.u16(4, "the icon count");
    std::vector<IconEntry> entries;
    for (std::uint16_t i = 0; i < count; ++i) {
        // Entries of 14 bytes follow the 6-byte header, so the second starts at 20. The image's
        // size is at 8 within an entry and its id at 12.
        const std::uint64_t at = 6 + 14u * i;
        entries.push_back({bytes.u16(at + 12, "an icon entry"), bytes.u32(at + 8, "an icon entry")});
    }
    return entries;
}

std::string iconFile(const Resource& group, const std::vector<Resource>& resources)
{
    const Bytes bytes(group.data, resourceLabel("icon group", group));
    // Reading the entries first also proves that the header and all the 14-byte entries are
    // present, which the substr calls below rely on.
    const std::vector<IconEntry> entries = iconGroupEntries(group);
    std::string directory = group.data.substr(0, 6);
    std::string images;
    // The file's entries take 16 bytes, as a 4-byte offset replaces the group's 2-byte id. With
    // two icons the first image starts at 6 + 32 = 38.
    const std::uint64_t firstImage = 6 + 16 * std::uint64_t(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto icon = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) {
            return r.type.is(kResourceIcon) && r.name.is(entries[i].id);
        });
        if (icon == resources.end()) bytes.fail("names icon " + std::to_string(entries[i].id) + ", which is missing");
        // The entry copied below carries the group's size, so a different real size would make the
        // file's directory contradict its images.
        if (icon->data.size() != entries[i].bytes)
            bytes.fail("gives icon " + std::to_string(entries[i].id) + " " + std::to_string(entries[i].bytes) +
                       " bytes, but it has " + std::to_string(icon->data.size()));
        // The file's entry: the group's first 12 bytes, then the image's offset.
        directory += group.data.substr(6 + 14 * i, 12);
        // Taken before this image is appended: with two icons, the first of 744 bytes, the offsets
        // are 38 and 782.
        const std::uint64_t offset = firstImage + images.size();
        if (offset > std::numeric_limits<std::uint32_t>::max()) bytes.fail("is too large for a .ico file");
        for (int b = 0; b < 4; ++b) directory += char((offset >> (8 * b)) & 0xFF);
        images += icon->data;
    }
    return directory + images;
}

VersionBlock versionBlock(const Resource& version)
{
    const Bytes bytes(version.data, resourceLabel("version block", version));
    const VersionNode root = versionNode(bytes, 0, bytes.size());
    if (root.key != "VS_VERSION_INFO") bytes.fail("begins with \"" + root.key + "\", not \"VS_VERSION_INFO\"");
    // The fixed part's last read is 4 bytes at 48, which ends exactly at 52.
    if (root.value.size() != 52) bytes.fail("has a fixed part of " + std::to_string(root.value.size()) + " bytes, not 52");
    const Bytes fixed(root.value, resourceLabel("version block", version) + ", fixed part");
    if (fixed.u32(0, "the signature") != 0xFEEF04BD) fixed.fail("has a wrong signature");
    VersionBlock block;
    const auto split = [](std::uint32_t high, std::uint32_t low) {
        // Each 32-bit half holds two numbers, the upper 16 bits first: 0x00010002 and 0x00030004
        // give 1, 2, 3, 4.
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
    block.date = std::uint64_t(fixed.u32(44, "the date")) << 32 | fixed.u32(48, "the date");

    // The strings sit three levels down: info node, table, entry. Order and repeated keys are
    // kept, and nodes with other keys are skipped.
    for (const VersionNode& info : versionChildren(bytes, root)) {
        if (info.key == "StringFileInfo") {
            for (const VersionNode& table : versionChildren(bytes, info)) {
                VersionBlock::StringTable strings{table.key, {}};
                for (const VersionNode& entry : versionChildren(bytes, table))
                    strings.entries.emplace_back(entry.key, versionText(entry));
                block.stringTables.push_back(std::move(strings));
            }
        } else if (info.key == "VarFileInfo") {
            for (const VersionNode& var : versionChildren(bytes, info)) {
                if (var.key != "Translation") continue;
                // A translation is a pair of 16-bit numbers; a length that is no multiple of 4
                // would leave a partial pair for the loop below.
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
