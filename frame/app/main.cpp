// dtmframe: loads the module through the reference frame and shows what a
// frame application shows, as JSON (the menu tree as text).
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <string_view>

#include "cli.h"

#include "commands.h"
#include "errors.h"
#include "frame/text.h"
#include "posix/resolved_path.h"
#include "resources_command.h"
#include "session.h"

namespace {

using namespace dtmframe;
using namespace dtmframe::app;

constexpr const char* kProgram = "dtmframe";
// The program's own version, whatever module it loads.
constexpr const char* kProgramVersion = DTMFRAME_VERSION;
constexpr const char* kLanguages[] = {"en", "de", "fr", "it", "es"};

// "en, de, fr, it or es"
std::string languageList()
{
    std::string list;
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        list += i == 0 ? "" : i + 1 == std::size(kLanguages) ? " or " : ", ";
        list += kLanguages[i];
    }
    return list;
}

struct Invocation {
    std::string modulePath;
    std::vector<std::string> settings;
    std::vector<std::string> items;
    RunRequest run;
    std::string menu;  // empty: the module's online root menu
    std::string language = "en";
    std::optional<std::string> extractDir;
    bool version = false;
};

// One line, whatever the message holds: bytes that are no UTF-8 and control
// characters (line ends among them) as \xHH.
std::string oneLine(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return escapedText(text);
}

// The line that says memory ran out, written without taking any.
int failOutOfMemory()
{
    std::fputs("dtmframe: out of memory\n", stderr);
    return kExitFailure;
}

int fail(int code, std::string_view message)
{
    try {
        std::cerr << kProgram << ": " << oneLine(std::string(message)) << '\n';
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    }
    return code;
}

// The exit code of a command that printed its output: a failure when any of
// it could not be written (a full disk, a closed pipe).
int finish(int code)
{
    std::cout << std::flush;
    return std::cout ? code : fail(kExitFailure, "cannot write the output");
}

// The manual: in the documentation folder seen from the program's folder
// (installed, or the build folder's copy), else in the sources.
std::string manualPlace()
{
    try {
        const std::filesystem::path installed =
            posixio::withDotsResolved(programDirectory() / DTMFRAME_DOCDIR_FROM_BINDIR / "dtmframe.md");
        std::error_code error;
        if (std::filesystem::is_regular_file(installed, error)) return installed.string();
    } catch (const FrameError&) {
    }
    return "docs/dtmframe.md";
}

void describe(CLI::App& app, Invocation& request)
{
    app.footer("Every command, option, output key and exit code: " + manualPlace());
    app.require_subcommand(0, 1);  // none only with --version
    app.fallthrough();  // common options may also follow the command
    app.add_flag("--version", request.version, "The program's version, and the module's when it loads");
    app.add_option("--module", request.modulePath, "The module to load (default: TVQOVPB15010201.so beside the program, or in ../lib when installed)")
        ->type_name("PATH");
    app.add_option("--set", request.settings, "Put a value into the data set before the command runs (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false);

    app.add_subcommand("info", "The device information object and the data categories");
    app.add_subcommand("items", "The registrations, in the order received");
    app.add_subcommand("show", "The calculated attributes of items")
        ->add_option("ITEM", request.items, "Item names or IDs")
        ->required();
    app.add_subcommand("dump", "The calculated attributes of every item, in ID order");
    app.add_subcommand("valid", "The validity of variables, methods and menus")
        ->add_option("ITEM", request.items, "Item names or IDs")
        ->required();
    app.add_subcommand("relations", "The command relations and the dependency sets");

    CLI::App* run = app.add_subcommand("run", "Run a method and show what it did");
    run->add_option("METHOD", request.run.method, "Method name or ID")->required();
    run->add_option("--answer", request.run.answers, "The user's next answer: a number, =VALUE or fail (repeatable)")
        ->type_name("VALUE")
        ->allow_extra_args(false);
    run->add_option("--current-value", request.run.currentValues, "The next value the device measures (repeatable)")
        ->type_name("NUMBER")
        ->allow_extra_args(false);
    run->add_option("--fail", request.run.failingCommands,
                    "Make this device command fail, at every call or at the N-th only (repeatable)")
        ->type_name("COMMAND[@N]")
        ->allow_extra_args(false);
    run->add_option("--fail-builtin", request.run.failingBuiltins,
                    "Make this builtin fail, at every call or at the N-th only (repeatable)")
        ->type_name("NAME[@N]")
        ->allow_extra_args(false);
    run->add_option("--device", request.run.devicePresets,
                    "A value the device holds before the run; NAME[ENTRY] for one table entry (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false);
    run->add_flag("--continue-on-error", request.run.continueOnError, "Let the method go on after a failed builtin");
    run->add_option("--argument", request.run.hostArgument, "The host argument passed to the method (default: 0)")
        ->type_name("N")
        ->allow_extra_args(false);
    run->add_option("--context", request.run.context, "The request context passed with the run (default: 0)")
        ->type_name("N")
        ->allow_extra_args(false);

    CLI::App* tree = app.add_subcommand("tree", "A menu and its sub-menus as an indented text tree");
    tree->add_option("MENU", request.menu, "Menu name or ID (default: the module's online root menu)");
    tree->add_option("--lang", request.language, "Language of the labels: " + languageList() + " (default: en)")
        ->type_name("LANG")
        ->allow_extra_args(false);

    app.add_subcommand("register", "Call DllRegisterServer and show the registration key");
    app.add_subcommand("unregister", "Call DllUnregisterServer and show the registration key");
    app.add_subcommand("resources", "The resources the module file carries, read without running the module")
        ->add_option("--extract", request.extractDir, "Also write the bitmaps and icons into this directory")
        ->type_name("DIR");
}

// The module as the user named it, made absolute, its "." and ".." taken
// as the kernel takes them (through a link, ".." leaves the link's
// target), so that every message and output shows it one way and names
// the file that is loaded.
std::filesystem::path modulePath(const Invocation& request)
{
    if (request.modulePath.empty()) return defaultModulePath();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(request.modulePath, error);
    return error ? std::filesystem::path(request.modulePath) : posixio::withDotsResolved(absolute);
}

// The program's version, then the module's when it loads.
int showVersion(const Invocation& request)
{
    std::cout << kProgram << ' ' << kProgramVersion << '\n';
    try {
        const ModuleLibrary module(modulePath(request));
        std::cout << "module " << escapedText(cp1252ToUtf8(DeviceInformation(module.createInformation()).version()))
                  << ' ' << escapedText(module.path().string()) << '\n';
    } catch (const std::exception&) {
        // No module: the program's version alone.
    }
    return finish(0);
}

void checkLanguage(const std::string& language)
{
    for (const char* known : kLanguages)
        if (language == known) return;
    throw UsageError("--lang '" + language + "': expected " + languageList());
}

// What the parser refused, in the program's words.
std::string parseProblem(CLI::App& app, const CLI::ParseError& error)
{
    const std::vector<std::string> rest = app.remaining();
    for (const std::string& word : rest)
        if (word.size() > 1 && word.front() == '-') return "unknown option '" + word + "'";
    CLI::App* command = app.get_subcommands().empty() ? nullptr : app.get_subcommands().front();
    if (!command && !rest.empty()) return "unknown command '" + rest.front() + "'";
    if (!rest.empty()) return "unexpected argument '" + rest.front() + "'";
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        // The parser's own text starts with the option's name.
        const std::string text = error.what();
        return "option '" + text.substr(0, text.find(':')) + "' needs a value";
    }
    if (command && dynamic_cast<const CLI::RequiredError*>(&error))
        for (const CLI::Option* option : command->get_options())
            if (option->get_positional() && option->get_required() && option->count() == 0)
                return command->get_name() + ": expected " + option->get_name() + " (a name or an ID)";
    return error.what();
}

int execute(const std::string& command, const Invocation& request)
{
    if (command == "tree") checkLanguage(request.language);
    Session session(modulePath(request), request.settings);
    if (command == "resources") {
        resourcesCommand(session.modulePath(), request.extractDir, std::cout);
        std::cout << '\n';
        return finish(0);
    }
    if (command == "tree") {
        std::ostringstream text;
        treeCommand(session, request.menu, request.language, text);
        std::cout << text.str();
        return finish(0);
    }
    Json out;
    if (command == "info") out = infoCommand(session);
    else if (command == "items") out = itemsCommand(session);
    else if (command == "show") out = showCommand(session, request.items);
    else if (command == "dump") out = dumpCommand(session);
    else if (command == "valid") out = validCommand(session, request.items);
    else if (command == "relations") out = relationsCommand(session);
    else if (command == "run") out = runCommand(session, request.run);
    else if (command == "register") out = registrationCommand(session, true);
    else if (command == "unregister") out = registrationCommand(session, false);
    else throw UsageError("unknown command '" + command + "'");
    std::cout << out.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return finish(0);
}

}  // namespace

int main(int argc, char** argv)
{
    // A closed pipe on stdout is a failed write, told as any other, not a
    // silent end by signal.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        CLI::App app("Loads the module through the reference frame and shows what a frame application shows.",
                     kProgram);
        Invocation request;
        describe(app, request);
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp& help) {
            return finish(app.exit(help));
        } catch (const CLI::CallForAllHelp& help) {
            return finish(app.exit(help));
        } catch (const CLI::ParseError& error) {
            return fail(kExitUsage, parseProblem(app, error));
        }
        if (app.count("--module") && request.modulePath.empty()) return fail(kExitUsage, "--module: the path is empty");
        if (request.extractDir && request.extractDir->empty()) return fail(kExitUsage, "--extract: the path is empty");
        if (request.version) return showVersion(request);
        if (app.get_subcommands().empty()) {
            std::string commands;
            for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
                if (!commands.empty()) commands += ", ";
                commands += command->get_name();
            }
            return fail(kExitUsage, "a command is required: " + commands + " (see dtmframe --help)");
        }
        return execute(app.get_subcommands().front()->get_name(), request);
    } catch (const UsageError& error) {
        return fail(kExitUsage, error.what());
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    } catch (const std::exception& error) {
        return fail(kExitFailure, error.what());
    } catch (...) {
        return fail(kExitFailure, "unexpected failure");
    }
}
