// dtmframe resources: what the program prints and extracts, and how it
// refuses a file without resources.
#include <gtest/gtest.h>

#include <elf.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "program.h"

using app_test::ProgramRun;
using app_test::ProgramTest;
using app_test::readFile;
using nlohmann::json;

namespace {

using ResourcesCommandTest = ProgramTest;

// What a folder holds, hidden entries too, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A copy of the module whose bitmap 104 is wider than its rows.
std::filesystem::path withBitmapTooWide(const std::filesystem::path& dir)
{
    std::string image = readFile(TVQ_MODULE_PATH);
    const std::size_t entry = image.find(std::string("\xFF\xFF\x02\x00\xFF\xFF\x68\x00", 8));
    if (entry == std::string::npos) throw std::runtime_error("bitmap 104 not found");
    image[entry - 8 + 32 + 5] = 0x10;  // width 128 to 4224
    const std::filesystem::path path = dir / "wide.so";
    std::ofstream(path, std::ios::binary) << image;
    return path;
}

// A copy of the module whose resource section, of the same size, holds its
// icon 1 and one icon group whose thousands of entries all name it.
std::filesystem::path withIconNamedOverAndOver(const std::filesystem::path& dir)
{
    std::string image = readFile(TVQ_MODULE_PATH);
    const std::size_t bitmap = image.find(std::string("\xFF\xFF\x02\x00\xFF\xFF\x67\x00", 8)) - 8;
    const std::size_t section = bitmap - 32;  // past the empty first entry
    const std::size_t icon = image.find(std::string("\xFF\xFF\x03\x00\xFF\xFF\x01\x00", 8)) - 8;
    const std::size_t version = image.find(std::string("\xFF\xFF\x10\x00\xFF\xFF\x01\x00", 8)) - 8;
    std::uint32_t versionBytes = 0;
    std::memcpy(&versionBytes, image.data() + version, 4);
    const std::size_t sectionEnd = version + 32 + versionBytes;

    std::string crafted = image.substr(section, 32) + image.substr(icon, 32 + 1384);
    std::string group = image.substr(bitmap, 32);  // a header to reuse: type 14, name 102
    group[8 + 2] = 14, group[12 + 2] = 102;
    const std::size_t entries = (sectionEnd - section - crafted.size() - 32 - 6) / 14;
    std::string data = std::string("\0\0\1\0", 4) + char(entries & 0xFF) + char(entries >> 8);
    for (std::size_t i = 0; i < entries; ++i) data += std::string("\x10\x10\0\0\1\0\x08\0\x68\x05\0\0\1\0", 14);
    data.resize(sectionEnd - section - crafted.size() - 32, '\0');  // the group's data fills the section
    const std::uint32_t size = std::uint32_t(data.size());
    std::memcpy(group.data(), &size, 4);
    crafted += group + data;
    image.replace(section, crafted.size(), crafted);
    const std::filesystem::path path = dir / "crafted.so";
    std::ofstream(path, std::ios::binary) << image;
    return path;
}

// A copy of the module whose resource section, moved to the end of the file,
// holds blocks string blocks (English), each of sixteen strings "a" to "p".
std::filesystem::path withStringBlocks(const std::filesystem::path& dir, std::uint16_t blocks)
{
    const auto put32 = [](std::string& bytes, std::size_t at, std::uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
    const auto entry = [&](std::uint16_t type, std::uint16_t id, std::uint16_t language, const std::string& data) {
        std::string header(32, '\0');
        put32(header, 0, std::uint32_t(data.size()));
        put32(header, 4, 32);
        put32(header, 8, 0xFFFFu | std::uint32_t(type) << 16);
        put32(header, 12, 0xFFFFu | std::uint32_t(id) << 16);
        std::memcpy(&header[22], &language, 2);
        return header + data;
    };
    std::string strings;
    for (char c = 'a'; c <= 'p'; ++c) strings += std::string("\1\0", 2) + c + '\0';
    std::string section = entry(0, 0, 0, "");
    for (std::uint16_t id = 1; id <= blocks; ++id) section += entry(6, id, 1033, strings);

    std::string image = readFile(TVQ_MODULE_PATH);
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    const auto sectionHeader = [&](std::size_t i) {
        Elf64_Shdr found;
        std::memcpy(&found, image.data() + header.e_shoff + i * header.e_shentsize, sizeof found);
        return found;
    };
    const Elf64_Shdr names = sectionHeader(header.e_shstrndx);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr rsrc = sectionHeader(i);
        if (std::string(image.c_str() + names.sh_offset + rsrc.sh_name) != ".rsrc") continue;
        rsrc.sh_offset = image.size();
        rsrc.sh_size = section.size();
        std::memcpy(image.data() + header.e_shoff + i * header.e_shentsize, &rsrc, sizeof rsrc);
        image += section;
        const std::filesystem::path path = dir / ("strings-" + std::to_string(blocks) + ".so");
        std::ofstream(path, std::ios::binary) << image;
        return path;
    }
    throw std::runtime_error("the module has no .rsrc section");
}

}  // namespace

TEST_F(ResourcesCommandTest, ListsEveryResourceOfTheModule)
{
    const json out = runJson({"resources"});
    EXPECT_EQ(out["strings"], json::parse(R"([{"id": 1000, "language": 1031, "text": "ORVELLINE"}])"));
    EXPECT_EQ(out["bitmaps"], json::parse(R"([
        {"id": 103, "language": 1031, "width": 128, "height": 147, "bitsPerPixel": 8, "bytes": 19880},
        {"id": 104, "language": 1031, "width": 128, "height": 189, "bitsPerPixel": 8, "bytes": 25256}])"));
    EXPECT_EQ(out["iconGroups"], json::parse(R"([{"id": 102, "language": 1031, "icons": [
        {"id": 1, "language": 1031, "width": 16, "height": 16, "bitsPerPixel": 8, "bytes": 1384}]}])"));
    EXPECT_EQ(out["others"], json::array());
    EXPECT_FALSE(out.contains("extracted"));

    ASSERT_EQ(out["versions"].size(), 1u);
    const json& version = out["versions"][0];
    EXPECT_EQ(version["id"], 1);
    EXPECT_EQ(version["fixed"], json::parse(R"({"fileVersion": [1, 5, 153, 348], "productVersion": [1, 5, 153, 348],
        "flagsMask": 63, "flags": 0, "os": 262148, "fileType": 2, "fileSubtype": 0, "date": 0})"));
    EXPECT_EQ(version["translations"], json::parse(R"([{"language": 1031, "codePage": 1200}])"));
    ASSERT_EQ(version["stringTables"].size(), 1u);
    EXPECT_EQ(version["stringTables"][0]["key"], "040704b0");
    std::vector<std::string> names;
    for (const json& entry : version["stringTables"][0]["strings"]) names.push_back(entry["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Comments", "CompanyName", "FileDescription", "FileVersion",
                                               "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename",
                                               "PrivateBuild", "ProductName", "ProductVersion", "SpecialBuild",
                                               "OLESelfRegister"}));
}

// A copy whose fixed version part gives each field its own value, and whose
// string table has a type the listing does not know: every key shows its own
// field, and the resource is listed among the others.
TEST_F(ResourcesCommandTest, EveryKeyShowsItsOwnField)
{
    std::string image = readFile(TVQ_MODULE_PATH);
    const auto entry = [&](char type, char id) {
        const std::size_t found = image.find(std::string("\xFF\xFF") + type + '\0' + "\xFF\xFF" + id + '\0');
        if (found == std::string::npos) throw std::runtime_error("resource entry not found");
        return found - 8;
    };
    const auto put32 = [&](std::size_t at, std::uint32_t value) { std::memcpy(image.data() + at, &value, 4); };
    const std::size_t fixed = entry(16, 1) + 32 + 40;  // past the entry's header and the root node's key
    put32(fixed + 16, 9u << 16 | 8), put32(fixed + 20, 7u << 16 | 6);  // product version 9.8.7.6
    put32(fixed + 28, 2);                                            // flags
    put32(fixed + 40, 7);                                            // file subtype
    put32(fixed + 44, 1), put32(fixed + 48, 2);                      // date
    const std::size_t strings = entry(6, 63);
    std::uint32_t stringBytes = 0;
    std::memcpy(&stringBytes, image.data() + strings, 4);
    image[strings + 10] = 23;
    const std::filesystem::path copy = work() / "fields.so";
    std::ofstream(copy, std::ios::binary) << image;

    const json out = runJson({"resources", "--module", copy.string()});
    EXPECT_EQ(out["versions"][0]["fixed"], json::parse(R"({"fileVersion": [1, 5, 153, 348], "productVersion": [9, 8, 7, 6],
        "flagsMask": 63, "flags": 2, "os": 262148, "fileType": 2, "fileSubtype": 7, "date": 4294967298})"));
    EXPECT_EQ(out["strings"], json::array());
    EXPECT_EQ(out["others"], json::array({{{"type", 23}, {"id", 63}, {"language", 1031}, {"bytes", stringBytes}}}));
}

// A copy damaged in its section or in a resource the listing reads is a
// runtime failure naming the file and the cause, listing or extracting.
TEST_F(ResourcesCommandTest, ADamagedCopyIsRefusedWithTheFileAndTheCause)
{
    const std::string good = readFile(TVQ_MODULE_PATH);
    const std::size_t group = good.find(std::string("\xFF\xFF\x0E\0\xFF\xFF\x66\0", 8)) - 8;
    const std::size_t section = good.find(std::string("\0\0\0\0\x20\0\0\0\xFF\xFF\0\0\xFF\xFF\0\0", 16));
    const struct {
        std::size_t at;
        char value;
        std::string resource, cause;
    } cases[] = {
        {group + 32 + 6 + 12, 9, "icon group 102", "names icon 9, which is missing"},
        {section, 4, "resource section", "does not begin as a resource file"},
    };
    const std::filesystem::path copy = work() / "damaged.so";
    for (const auto& c : cases) {
        std::string image = good;
        image[c.at] = c.value;
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << image;
        for (const bool extract : {false, true}) {
            std::vector<std::string> args = {"resources", "--module", copy.string()};
            if (extract) args.insert(args.end(), {"--extract", (work() / "pictures").string()});
            const ProgramRun result = run(args);
            EXPECT_EQ(result.exitCode, 1) << c.cause;
            EXPECT_EQ(result.out, "") << c.cause;
            EXPECT_EQ(result.err.rfind("dtmframe: " + copy.string() + ": " + c.resource, 0), 0u) << result.err;
            EXPECT_NE(result.err.find(c.cause + "\n"), std::string::npos) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(work() / "pictures"));
}

TEST_F(ResourcesCommandTest, ExtractWritesTheBitmapsAndTheIcon)
{
    const std::filesystem::path dir = work() / "pictures" / "new";
    const json out = runJson({"resources", "--extract", dir.string()});
    EXPECT_EQ(out["extracted"], json::array({(dir / "103.bmp").string(), (dir / "104.bmp").string(),
                                             (dir / "102.ico").string()}));
    const std::string small = readFile(dir / "103.bmp"), large = readFile(dir / "104.bmp"), icon = readFile(dir / "102.ico");
    EXPECT_EQ(small.size(), 14u + 19880u);
    EXPECT_EQ(small.substr(0, 2), "BM");
    EXPECT_EQ(large.size(), 14u + 25256u);
    EXPECT_EQ(large.substr(0, 2), "BM");
    EXPECT_EQ(icon.size(), 6u + 16u + 1384u);
    EXPECT_EQ(icon.substr(0, 4), std::string("\0\0\1\0", 4));
}

TEST_F(ResourcesCommandTest, FileWithoutResourcesIsAFailure)
{
    const ProgramRun result = run({"resources", "--module", app_test::kFixtureModule});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "dtmframe: " + app_test::kFixtureModule + ": has no .rsrc section\n");
}

// The files are written all or none: a cause found before or while writing
// leaves the folder as it was, with the cause on one line.
TEST_F(ResourcesCommandTest, ExtractWritesAllFilesOrNone)
{
    const std::filesystem::path dir = work() / "pictures";
    std::filesystem::create_directories(dir / "103.bmp");
    std::ofstream(dir / "keep.txt") << "kept";

    ProgramRun result = run({"resources", "--extract", dir.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "dtmframe: cannot write " + (dir / "103.bmp").string() + ": Is a directory\n");
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"103.bmp", "keep.txt"}));

    const std::filesystem::path wide = withBitmapTooWide(work());
    const std::filesystem::path fresh = work() / "fresh" / "pictures";
    result = run({"resources", "--module", wide.string(), "--extract", fresh.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "dtmframe: " + wide.string() +
                              ": bitmap 104: its 4224 x 189 pixels of 8 bits need more than the 24192 bytes it holds\n");
    EXPECT_FALSE(std::filesystem::exists(fresh));

    std::filesystem::remove(dir / "103.bmp");
    const nlohmann::json out = runJson({"resources", "--extract", dir.string()});
    EXPECT_EQ(out["extracted"].size(), 3u);
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"102.ico", "103.bmp", "104.bmp", "keep.txt"}));
    EXPECT_EQ(readFile(dir / "keep.txt"), "kept");
}

TEST_F(ResourcesCommandTest, ExtractNamesWhatStopsIt)
{
    std::ofstream(work() / "file") << "x";
    struct Case {
        std::string folder;
        int exitCode;
        std::string message;
        rlim_t fileSizeLimit = RLIM_INFINITY;  // the program's; it writes 103.bmp, 19894 bytes, first
    };
    const std::string pictures = (work() / "pictures").string();
    const Case cases[] = {
        {"", 2, "dtmframe: --extract: the path is empty\n"},
        {(work() / "file").string(), 1, "dtmframe: cannot write into " + (work() / "file").string() + ": Not a directory\n"},
        {(work() / "file" / "sub").string(), 1, "dtmframe: cannot make " + (work() / "file").string() + ": Not a directory\n"},
        // A file that cannot be written is named where it was to go, not
        // where it was written first.
        {pictures, 1, "dtmframe: cannot write " + pictures + "/104.bmp: File too large\n", 20000},
    };
    for (const Case& c : cases) {
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit before = limit;
        limit.rlim_cur = c.fileSizeLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto oversize = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        const ProgramRun result = run({"resources", "--extract", c.folder});
        signal(SIGXFSZ, oversize);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.folder;
        EXPECT_EQ(result.out, "") << c.folder;
        EXPECT_EQ(result.err, c.message) << c.folder;
    }
    EXPECT_FALSE(std::filesystem::exists(pictures));
}

// Strings of one character each, sixteen to a block, 96 bytes a block: the
// listing is written as it is made, in memory that grows with the section,
// not with the listing (it took 140 times the section).
TEST_F(ResourcesCommandTest, AListingOfManyStringsIsWrittenAsItIsMade)
{
    const json few = runJson({"resources", "--module", withStringBlocks(work(), 2).string()});
    ASSERT_EQ(few["strings"].size(), 32u);
    EXPECT_EQ(few["strings"][0], json::parse(R"({"id": 0, "language": 1033, "text": "a"})"));
    EXPECT_EQ(few["strings"][31], json::parse(R"({"id": 31, "language": 1033, "text": "p"})"));
    EXPECT_EQ(few["versions"], json::array());
    EXPECT_EQ(few["bitmaps"], json::array());

    const std::uint16_t blocks = 10000;
    const std::filesystem::path crafted = withStringBlocks(work(), blocks);
    const app_test::CountedMemory counted;
    const ProgramRun module = run({"resources"});
    const ProgramRun many = run({"resources", "--module", crafted.string()});

    ASSERT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(std::count(many.out.begin(), many.out.end(), '{'), 1 + 16 * blocks);
    const long sectionKb = 96 * blocks / 1024;
    std::cout << "the module's listing: " << module.touchedKb << " KB touched, " << module.cpuTime.count() / 1000
              << " ms of CPU; " << blocks << " string blocks (" << sectionKb << " KB): " << many.out.size() / 1024
              << " KB printed, " << many.touchedKb << " KB touched, " << many.cpuTime.count() / 1000 << " ms of CPU"
              << std::endl;
    EXPECT_LT(many.touchedKb - module.touchedKb, 32 * sectionKb);
}

// Thousands of group entries naming one icon are refused at once, on one
// line, listing or extracting.
TEST_F(ResourcesCommandTest, AnIconNamedOverAndOverIsRefusedAtOnce)
{
    const std::filesystem::path crafted = withIconNamedOverAndOver(work());
    const app_test::CountedMemory counted;
    const ProgramRun module = run({"resources"});
    for (const bool extract : {false, true}) {
        std::vector<std::string> args = {"resources", "--module", crafted.string()};
        if (extract) args.insert(args.end(), {"--extract", (work() / "pictures").string()});
        const ProgramRun result = run(args);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_EQ(result.out, "");
        const std::string refusal = "dtmframe: " + crafted.string() + ": its pictures, as often as they are listed, take ";
        ASSERT_EQ(result.err.rfind(refusal, 0), 0u) << result.err;
        // Refused before the pictures are made: beyond what the module's own
        // listing touches, less memory than half of what they would take.
        const long pictureKb = std::stol(result.err.substr(refusal.size())) / 1024;
        EXPECT_LT(result.touchedKb - module.touchedKb, pictureKb / 2) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(work() / "pictures"));
    }
}
