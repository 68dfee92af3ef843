// One run of the program: the module it loads, the frame around it with the
// user's values in its data set, and the items the user names.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"

namespace dtmframe::app {

// The folder of the running program; FrameError when it cannot be found.
std::filesystem::path programDirectory();

// TVQOVPB15010201.so beside the program itself, or in the library folder
// of the tree the program is installed in; ModuleLoadError naming both
// places when neither holds it.
std::filesystem::path defaultModulePath();

class Session {
public:
    // settings: the --set texts, NAME=VALUE, applied in order once the frame
    // is up.
    Session(std::filesystem::path modulePath, std::vector<std::string> settings);

    const std::filesystem::path& modulePath() const { return m_modulePath; }
    // The loaded module; the frame's own once there is a frame. Commands
    // that need no frame run on the module alone, unless values are set.
    const ModuleLibrary& library();
    // The frame, made on first use, with the settings applied.
    Frame& frame();

    // The registered item named by its name or its ID in decimal;
    // UsageError when there is none.
    const CDDObject& item(std::string_view nameOrId);
    // The same, of one kind; UsageError when it is of another.
    const CDDObject& item(std::string_view nameOrId, enumDDObjectKind kind);

    // The value a user typed for a variable, as its registered type reads
    // it (see parseVariableValue). UsageError, naming option and its
    // text, for a name that is no variable or a text that is no value of
    // its type.
    CDDCommonVariant typedValue(std::string_view option, std::string_view text, const std::string& name,
                                std::string_view value);

private:
    void apply(const std::string& setting);

    std::filesystem::path m_modulePath;
    std::vector<std::string> m_settings;
    std::unique_ptr<ModuleLibrary> m_library;
    std::unique_ptr<Frame> m_frame;
};

}  // namespace dtmframe::app
