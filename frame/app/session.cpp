/*
 * Finds the module on disk and loads it as late as possible, either alone or inside a frame, then
 * looks up what the user names in it. library() and frame() share two owners, of which at most one
 * is set: making the frame drops the module loaded alone. Settings stay plain texts until the
 * frame is first made, so a wrong one is reported at that use and not by the constructor. item()
 * and typedValue() go through frame() and so bring it up themselves.
 */
#include "session.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "errors.h"
#include "frame/text.h"
#include "names.h"
#include "posix/file_descriptor.h"
#include "posix/resolved_path.h"
#include "values.h"

namespace dtmframe::app {
namespace {

constexpr const char* kModuleFileName = "TVQOVPB15010201.so";

// Digits alone count: '-5' and '0x10' fail here although parseInteger reads both, so item() takes
// them for names.
bool isDecimal(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string shown(std::string_view text) { return cp1252ToUtf8(text); }

}  // namespace

std::filesystem::path programDirectory()
{
    std::error_code error;
    // The link leads to the running executable, so neither the working directory nor a symbolic
    // link used to start the program matters.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    posixio::throwIfOutOfMemory(error);
    if (error) throw FrameError("cannot find the program's own directory: " + error.message());
    return program.parent_path();
}

std::filesystem::path defaultModulePath()
{
    std::error_code error;
    const std::filesystem::path directory = programDirectory();
    // Beside the program in the build folder; in an installed tree, in the
    // library folder. The first that holds anything is the module, to be
    // checked as any module is.
    const std::filesystem::path places[] = {
        directory / kModuleFileName,
        posixio::withDotsResolved(directory / DTMFRAME_LIBDIR_FROM_BINDIR / kModuleFileName),
    };
    std::string looked;
    for (const std::filesystem::path& place : places) {
        const bool exists = std::filesystem::exists(place, error);
        posixio::throwIfOutOfMemory(error);
        // A file that is merely absent sets no error. An error means the place could not be
        // examined, and the search stops there instead of passing over it.
        if (exists || error) return place;
        looked += (looked.empty() ? "'" : " nor at '") + place.string() + "'";
    }
    throw ModuleLoadError(std::string("cannot load module: no ") + kModuleFileName + " at " + looked +
                          " (name it with --module)");
}

Session::Session(std::filesystem::path modulePath, std::vector<std::string> settings)
    : m_modulePath(std::move(modulePath)), m_settings(std::move(settings))
{
}

const ModuleLibrary& Session::library()
{
    // Waiting settings force the frame even for callers that need just the module, so that they
    // are applied and checked. A reference taken from m_library ends when frame() first runs.
    if (m_frame || !m_settings.empty()) return frame().module();
    if (!m_library) m_library = std::make_unique<ModuleLibrary>(m_modulePath);
    return *m_library;
}

Frame& Session::frame()
{
    if (!m_frame) {
        m_library.reset();
        m_frame = std::make_unique<Frame>(m_modulePath);
        // m_frame has to be set before this loop: apply() calls frame() again through
        // typedValue(), which would otherwise build frames without end.
        for (const std::string& setting : m_settings) apply(setting);
    }
    return *m_frame;
}

const CDDObject& Session::item(std::string_view nameOrId)
{
    const Frame& loaded = frame();
    if (isDecimal(nameOrId)) {
        const auto id = parseInteger(nameOrId);
        // An ID too large for DDLong is reported as not found; casting it unchecked could land on
        // another item's ID.
        const CDDObject* found = id && *id <= std::numeric_limits<DDLong>::max() ? loaded.findItem(static_cast<DDLong>(*id)) : nullptr;
        if (!found) throw UsageError("no item with ID " + std::string(nameOrId));
        return *found;
    }
    const CDDObject* found = loaded.findItem(nameOrId);
    if (!found) throw UsageError("no item named '" + std::string(nameOrId) + "'");
    return *found;
}

const CDDObject& Session::item(std::string_view nameOrId, enumDDObjectKind kind)
{
    const CDDObject& found = item(nameOrId);
    const CDDDefinition& definition = *found.getcDefinition();
    if (definition.getKind() != kind)
        throw UsageError("'" + shown(definition.name().bytes()) + "' is a " + kindName(definition.getKind()) +
                         ", not a " + kindName(kind));
    return found;
}

CDDCommonVariant Session::typedValue(std::string_view option, std::string_view text, const std::string& name,
                                    std::string_view value)
{
    const std::string context = std::string(option) + " '" + std::string(text) + "': ";
    // This frame() call also guarantees that m_frame is set for the uses below.
    const auto* variable = dynamic_cast<const CDDVariable*>(frame().findItem(name));
    if (!variable || !m_frame->dataSet().contains(name))
        throw UsageError(context + "no variable named '" + name + "'");
    const CDDType* type = variable->getTypeInfo();
    if (!type) throw UsageError(context + "variable '" + name + "' has no type");
    try {
        return parseVariableValue(type->getType(), value);
    } catch (const UsageError& error) {
        throw UsageError(context + error.what() + " (" + name + " is " + typeName(type->getType()) + ")");
    }
}

void Session::apply(const std::string& setting)
{
    // The first '=' splits, so 'A=b=c' gives A the value 'b=c'.
    const std::size_t equals = setting.find('=');
    if (equals == std::string::npos) throw UsageError("--set '" + setting + "': expected NAME=VALUE");
    const std::string name = setting.substr(0, equals);
    if (name.empty()) throw UsageError("--set '" + setting + "': the variable name is empty");
    const CDDCommonVariant value = typedValue("--set", setting, name, setting.substr(equals + 1));
    if (!m_frame->dataSet().assign(name, value))
        throw UsageError("--set '" + setting + "': variable '" + name + "' cannot hold " +
                         formatValue(value, m_frame->dataSet().type(name)));
}

}  // namespace dtmframe::app
