#include "resources_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "frame/resources.h"
#include "frame/text.h"

namespace dtmframe::app {
namespace {

Json nameJson(const ResourceName& name)
{
    if (name.number) return *name.number;
    return name.text;
}

Json pictureJson(const Resource& resource, bool icon)
{
    const PictureHeader header = pictureHeader(resource, icon);
    return {{"id", nameJson(resource.name)},
            {"language", resource.language},
            {"width", header.width},
            {"height", header.height},
            {"bitsPerPixel", header.bitsPerPixel},
            {"bytes", header.bytes}};
}

Json versionJson(const Resource& resource)
{
    const VersionBlock block = versionBlock(resource);
    Json translations = Json::array();
    for (const VersionBlock::Translation& t : block.translations)
        translations.push_back({{"language", t.language}, {"codePage", t.codePage}});
    Json tables = Json::array();
    for (const VersionBlock::StringTable& table : block.stringTables) {
        Json strings = Json::array();
        for (const auto& [name, value] : table.entries) strings.push_back({{"name", name}, {"value", value}});
        tables.push_back({{"key", table.key}, {"strings", strings}});
    }
    return {{"id", nameJson(resource.name)},
            {"language", resource.language},
            {"fixed",
             {{"fileVersion", block.fileVersion},
              {"productVersion", block.productVersion},
              {"flagsMask", block.flagsMask},
              {"flags", block.flags},
              {"os", block.os},
              {"fileType", block.fileType},
              {"fileSubtype", block.fileSubtype},
              {"date", block.date}}},
            {"translations", translations},
            {"stringTables", tables}};
}

std::string cause(int error) { return std::strerror(error); }

// Writes a new file; a failure names the file and its cause.
void writeNewFile(const std::filesystem::path& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw FrameError("cannot write " + path.string() + ": " + cause(errno));
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            throw FrameError("cannot write " + path.string() + ": " + cause(error));
        }
        done += std::size_t(count);
    }
    if (::close(fd) != 0) throw FrameError("cannot write " + path.string() + ": " + cause(errno));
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
        writeNewFile(staging.path() / file.name, file.bytes);
        paths.push_back(escapedText((dir / file.name).string()));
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

// The listing, and the files when asked for; a damaged resource throws.
Json resourcesJson(const std::filesystem::path& module, const std::vector<Resource>& resources,
                   const std::optional<std::filesystem::path>& extractTo)
{
    const ResourceIndex index(resources);
    checkPictureBytes(resources, index);
    Json strings = Json::array(), versions = Json::array(), bitmaps = Json::array(), groups = Json::array(),
         others = Json::array();
    for (const Resource& resource : resources) {
        if (resource.type.is(kResourceString)) {
            for (const StringEntry& entry : stringEntries(resource))
                strings.push_back({{"id", entry.id}, {"language", entry.language}, {"text", entry.text}});
        } else if (resource.type.is(kResourceVersion)) {
            versions.push_back(versionJson(resource));
        } else if (resource.type.is(kResourceBitmap)) {
            bitmaps.push_back(pictureJson(resource, false));
        } else if (resource.type.is(kResourceIconGroup)) {
            Json icons = Json::array();
            for (const IconEntry& entry : iconGroupEntries(resource)) {
                const Resource* icon = index.find(kResourceIcon, entry.id, resource.language);
                if (!icon)
                    throw ResourceError("icon group " + resource.name.shown() + " names icon " +
                                        std::to_string(entry.id) + ", which is missing");
                icons.push_back(pictureJson(*icon, true));
            }
            groups.push_back({{"id", nameJson(resource.name)}, {"language", resource.language}, {"icons", icons}});
        } else if (!resource.type.is(kResourceIcon)) {
            others.push_back({{"type", nameJson(resource.type)},
                              {"id", nameJson(resource.name)},
                              {"language", resource.language},
                              {"bytes", resource.data.size()}});
        }
    }
    Json out = {{"module", escapedText(module.string())}, {"strings", strings},   {"versions", versions},
                {"bitmaps", bitmaps},        {"iconGroups", groups}, {"others", others}};
    if (!extractTo) return out;

    out["extracted"] = extract(*extractTo, pictureFiles(resources));
    return out;
}

}  // namespace

Json resourcesCommand(const std::filesystem::path& module, const std::optional<std::filesystem::path>& extractTo)
{
    const std::vector<Resource> resources = readModuleResources(module);
    try {
        return resourcesJson(module, resources, extractTo);
    } catch (const ResourceError& error) {
        throw ResourceError(module.string() + ": " + error.what());
    }
}

}  // namespace dtmframe::app
