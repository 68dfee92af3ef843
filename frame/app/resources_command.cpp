#include "resources_command.h"

#include <algorithm>
#include <fstream>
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

std::string written(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file) throw FrameError("cannot write " + path.string());
    return escapedText(path.string());
}

// The listing, and the files when asked for; a damaged resource throws.
Json resourcesJson(const std::filesystem::path& module, const std::vector<Resource>& resources,
                   const std::optional<std::filesystem::path>& extractTo)
{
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
                const auto icon = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) {
                    return r.type.is(kResourceIcon) && r.name.is(entry.id);
                });
                if (icon == resources.end())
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

    // Every file is made before the first is written.
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    for (const Resource& resource : resources) {
        if (!resource.name.number) continue;  // a file name is made from numbers only
        const std::string stem = std::to_string(*resource.name.number);
        if (resource.type.is(kResourceBitmap))
            files.emplace_back(*extractTo / (stem + ".bmp"), bitmapFile(resource));
        else if (resource.type.is(kResourceIconGroup))
            files.emplace_back(*extractTo / (stem + ".ico"), iconFile(resource, resources));
    }
    std::error_code error;
    std::filesystem::create_directories(*extractTo, error);
    if (error) throw FrameError("cannot make " + extractTo->string() + ": " + error.message());
    Json paths = Json::array();
    for (const auto& [path, bytes] : files) paths.push_back(written(path, bytes));
    out["extracted"] = paths;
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
