#include "resources_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <system_error>
#include <type_traits>
#include <utility>

#include "frame/elf_file.h"
#include "frame/error.h"
#include "frame/resources.h"
#include "frame/text.h"
#include "posix/file_descriptor.h"

namespace dtmframe::app {
namespace {

std::string cause(int error) { return std::strerror(error); }

// Writes a new file; a failure names the file as shown (where it is to end
// up) and its cause.
void writeNewFile(const std::filesystem::path& path, const std::filesystem::path& shown, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw FrameError("cannot write " + shown.string() + ": " + cause(errno));
    if (const int error = posixio::writeAll(fd, bytes); error != 0) {
        ::close(fd);
        throw FrameError("cannot write " + shown.string() + ": " + cause(error));
    }
    if (::close(fd) != 0) throw FrameError("cannot write " + shown.string() + ": " + cause(errno));
}

// A new folder, removed with what it holds unless it was moved away.
class StagingFolder {
public:
    explicit StagingFolder(const std::filesystem::path& beside, const std::string& prefix)
    {
        std::string pattern = (beside / (prefix + ".XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw FrameError("cannot make a folder in " + beside.string() + ": " + cause(errno));
        m_path = pattern;
        const mode_t mask = ::umask(0);  // the folder gets the mode a plain new folder would
        ::umask(mask);
        ::chmod(m_path.c_str(), 0777 & ~mask);
    }
    ~StagingFolder()
    {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    void movedAway() { m_path.clear(); }

private:
    std::filesystem::path m_path;
};

// Writes all files into dir or none: each into a staging folder first, beside
// dir (in it when it exists), which then becomes dir or whose files move in.
// Answers the paths written, in order.
Json extract(const std::filesystem::path& dir, const std::vector<PictureFile>& files)
{
    const std::filesystem::path target = dir.has_filename() ? dir : dir.parent_path();
    std::error_code error;
    const bool exists = std::filesystem::exists(target, error);
    if (exists && !std::filesystem::is_directory(target, error))
        throw FrameError("cannot write into " + dir.string() + ": " + cause(ENOTDIR));
    std::filesystem::path parent = target.parent_path();
    if (parent.empty()) parent = ".";
    if (!exists) {
        std::filesystem::create_directories(parent, error);
        if (error) throw FrameError("cannot make " + parent.string() + ": " + error.message());
    }
    std::string prefix = target.filename().string();
    prefix.insert(0, 1, '.').append("-extract");
    StagingFolder staging(exists ? target : parent, prefix);
    Json paths = Json::array();
    for (const PictureFile& file : files) {
        writeNewFile(staging.path() / file.name, dir / file.name, file.bytes);
        paths.push_back(outputText((dir / file.name).string()));
    }

    if (!exists) {
        if (std::rename(staging.path().c_str(), target.c_str()) != 0)
            throw FrameError("cannot make " + dir.string() + ": " + cause(errno));
        staging.movedAway();
        return paths;
    }
    // A name that a folder holds would stop the moves half way: checked first.
    for (const PictureFile& file : files)
        if (std::filesystem::is_directory(target / file.name, error))
            throw FrameError("cannot write " + (dir / file.name).string() + ": " + cause(EISDIR));
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (std::rename((staging.path() / files[i].name).c_str(), (target / files[i].name).c_str()) == 0) continue;
        const int failure = errno;
        for (std::size_t j = 0; j < i; ++j) std::filesystem::remove(target / files[j].name, error);
        throw FrameError("cannot write " + (dir / files[i].name).string() + ": " + cause(failure));
    }
    return paths;
}

// Writes one JSON document as Json::dump(2) prints it, a value at a time,
// so that a listing never stands whole in memory. Without a stream it writes
// nothing (a pass that only decodes).
class JsonWriter {
public:
    explicit JsonWriter(std::ostream* out) : m_out(out) {}

    void beginObject() { open('{', '}'); }
    void beginArray() { open('[', ']'); }
    // A member of the open object whose value is an object or an array.
    void beginObject(std::string_view name)
    {
        key(name);
        beginObject();
    }
    void beginArray(std::string_view name)
    {
        key(name);
        beginArray();
    }
    // Closes the open object or array.
    void end()
    {
        const Open closed = m_open.back();
        m_open.pop_back();
        if (closed.empty) return write(std::string_view(&closed.closing, 1));
        write("\n");
        indent();
        write(std::string_view(&closed.closing, 1));
    }

    template <class Number>
        requires std::is_integral_v<Number>
    void member(std::string_view name, Number number)
    {
        key(name);
        next();
        if (m_out) write(std::to_string(number));
    }
    void member(std::string_view name, const std::string& text)
    {
        key(name);
        next();
        if (m_out) write(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    // A resource's number, or its name.
    void member(std::string_view name, const ResourceName& resourceName)
    {
        if (resourceName.number) return member(name, *resourceName.number);
        member(name, resourceName.text);
    }
    void member(std::string_view name, const Json& whole)
    {
        key(name);
        value(whole);
    }
    // A value whole: an element of the open array, or the member's value.
    void value(const Json& whole)
    {
        next();
        if (!m_out) return;
        const std::string text = whole.dump(2, ' ', false, Json::error_handler_t::replace);
        for (std::size_t from = 0;;) {  // the text's own lines, indented as deep as the value stands
            const std::size_t end = text.find('\n', from);
            write(std::string_view(text).substr(from, end - from));
            if (end == std::string::npos) break;
            write("\n");
            indent();
            from = end + 1;
        }
    }

private:
    struct Open {
        char closing;
        bool empty;
    };

    // Into the stream in pieces of some size (the document's end, when it
    // is closed, at once).
    void write(std::string_view text)
    {
        if (!m_out) return;
        m_pending += text;
        if (m_pending.size() < kPiece && !m_open.empty()) return;
        m_out->write(m_pending.data(), std::streamsize(m_pending.size()));
        m_pending.clear();
    }
    void indent()
    {
        for (std::size_t i = 0; i < m_open.size(); ++i) write("  ");
    }
    // Where a value starts: after its key, or on a line of its own.
    void next()
    {
        if (std::exchange(m_afterKey, false) || m_open.empty()) return;
        write(std::exchange(m_open.back().empty, false) ? "\n" : ",\n");
        indent();
    }
    // The next member of the open object (our own names: plain ASCII); its
    // value follows.
    void key(std::string_view name)
    {
        next();
        write("\"");
        write(name);
        write("\": ");
        m_afterKey = true;
    }
    void open(char opening, char closing)
    {
        next();
        write(std::string_view(&opening, 1));
        m_open.push_back({closing, true});
    }

    static constexpr std::size_t kPiece = 1 << 16;
    std::ostream* m_out;
    std::string m_pending;
    std::vector<Open> m_open;
    bool m_afterKey = false;
};

void writePicture(JsonWriter& out, const Resource& resource, bool icon)
{
    const PictureHeader header = pictureHeader(resource, icon);
    out.beginObject();
    out.member("id", resource.name);
    out.member("language", resource.language);
    out.member("width", header.width);
    out.member("height", header.height);
    out.member("bitsPerPixel", header.bitsPerPixel);
    out.member("bytes", header.bytes);
    out.end();
}

void writeVersion(JsonWriter& out, const Resource& resource)
{
    const VersionBlock block = versionBlock(resource);
    out.beginObject();
    out.member("id", resource.name);
    out.member("language", resource.language);
    out.member("fixed", {{"fileVersion", block.fileVersion},
                         {"productVersion", block.productVersion},
                         {"flagsMask", block.flagsMask},
                         {"flags", block.flags},
                         {"os", block.os},
                         {"fileType", block.fileType},
                         {"fileSubtype", block.fileSubtype},
                         {"date", block.date}});
    out.beginArray("translations");
    for (const VersionBlock::Translation& translation : block.translations) {
        out.beginObject();
        out.member("language", translation.language);
        out.member("codePage", translation.codePage);
        out.end();
    }
    out.end();
    out.beginArray("stringTables");
    for (const VersionBlock::StringTable& table : block.stringTables) {
        out.beginObject();
        out.member("key", table.key);
        out.beginArray("strings");
        for (const auto& [name, value] : table.entries) {
            out.beginObject();
            out.member("name", name);
            out.member("value", value);
            out.end();
        }
        out.end();
        out.end();
    }
    out.end();
    out.end();
}

void writeIconGroup(JsonWriter& out, const Resource& group, const ResourceIndex& index)
{
    out.beginObject();
    out.member("id", group.name);
    out.member("language", group.language);
    out.beginArray("icons");
    for (const IconEntry& entry : iconGroupEntries(group)) {
        const Resource* icon = index.find(kResourceIcon, entry.id, group.language);
        if (!icon)
            throw ResourceError("icon group " + group.name.shown() + " names icon " + std::to_string(entry.id) +
                                ", which is missing");
        writePicture(out, *icon, true);
    }
    out.end();
    out.end();
}

// The listing, resource by resource; a damaged resource throws. extracted:
// the files written, when asked for.
void writeListing(JsonWriter& out, const std::filesystem::path& module, const std::vector<Resource>& resources,
                  const ResourceIndex& index, const std::optional<Json>& extracted)
{
    // One array of the listing: what write makes of each resource.
    const auto list = [&](const char* key, const auto& write) {
        out.beginArray(key);
        for (const Resource& resource : resources) write(resource);
        out.end();
    };
    out.beginObject();
    out.member("module", outputText(module.string()));
    list("strings", [&](const Resource& resource) {
        if (!resource.type.is(kResourceString)) return;
        for (const StringEntry& entry : stringEntries(resource)) {
            out.beginObject();
            out.member("id", entry.id);
            out.member("language", entry.language);
            out.member("text", entry.text);
            out.end();
        }
    });
    list("versions", [&](const Resource& resource) {
        if (resource.type.is(kResourceVersion)) writeVersion(out, resource);
    });
    list("bitmaps", [&](const Resource& resource) {
        if (resource.type.is(kResourceBitmap)) writePicture(out, resource, false);
    });
    list("iconGroups", [&](const Resource& resource) {
        if (resource.type.is(kResourceIconGroup)) writeIconGroup(out, resource, index);
    });
    list("others", [&](const Resource& resource) {
        const std::uint16_t listed[] = {kResourceString, kResourceVersion, kResourceBitmap, kResourceIconGroup,
                                        kResourceIcon};
        if (std::any_of(std::begin(listed), std::end(listed), [&](std::uint16_t type) { return resource.type.is(type); }))
            return;
        out.beginObject();
        out.member("type", resource.type);
        out.member("id", resource.name);
        out.member("language", resource.language);
        out.member("bytes", resource.data.size());
        out.end();
    });
    if (extracted) out.member("extracted", *extracted);
    out.end();
}

}  // namespace

void resourcesCommand(const std::filesystem::path& module, const std::optional<std::filesystem::path>& extractTo,
                      std::ostream& out)
{
    // A path that reaches no regular file is refused as loading refuses it.
    if (const std::string problem = fileProblem(module); !problem.empty())
        throw ModuleLoadError("cannot load module '" + module.string() + "': " + problem);
    const std::vector<Resource> resources = readModuleResources(module);
    try {
        // Everything is decoded once before anything is written or printed:
        // a damaged resource stops the command with nothing done.
        const ResourceIndex index(resources);
        checkPictureBytes(resources, index);
        JsonWriter decoding(nullptr);
        writeListing(decoding, module, resources, index, std::nullopt);
        std::optional<Json> extracted;
        if (extractTo) extracted = extract(*extractTo, pictureFiles(resources));
        JsonWriter printing(&out);
        writeListing(printing, module, resources, index, extracted);
    } catch (const ResourceError& error) {
        throw ResourceError(module.string() + ": " + error.what());
    }
}

}  // namespace dtmframe::app
