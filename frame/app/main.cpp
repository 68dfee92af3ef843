// dtmframe: loads the module through the reference frame and shows what a
// frame application shows, as JSON (the menu tree as text).
#include <cstdio>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "errors.h"
#include "resources_command.h"

namespace {

using namespace dtmframe::app;

constexpr const char* kProgram = "dtmframe";

struct Invocation {
    std::string modulePath;
    std::vector<std::string> settings;
    std::vector<std::string> items;
    RunRequest run;
    std::string menu;  // empty: the module's online root menu
    std::string language = "en";
    std::optional<std::string> extractDir;
};

// One line, whatever the message holds.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int fail(int code, const std::string& message)
{
    std::cerr << kProgram << ": " << oneLine(message) << '\n';
    return code;
}

void describe(CLI::App& app, Invocation& request)
{
    app.require_subcommand(1);
    app.fallthrough();  // common options may also follow the command
    app.add_option("--module", request.modulePath, "The module to load (default: TVQOVPB15010201.so beside the program)")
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
        ->type_name("N");
    run->add_option("--context", request.run.context, "The request context passed with the run (default: 0)")
        ->type_name("N");

    CLI::App* tree = app.add_subcommand("tree", "A menu and its sub-menus as an indented text tree");
    tree->add_option("MENU", request.menu, "Menu name or ID (default: the module's online root menu)");
    tree->add_option("--lang", request.language, "Language of the labels (default: en)")
        ->check(CLI::IsMember({"en", "de", "fr", "it", "es"}));

    app.add_subcommand("register", "Call DllRegisterServer and show the registration key");
    app.add_subcommand("unregister", "Call DllUnregisterServer and show the registration key");
    app.add_subcommand("resources", "The resources the module file carries, read without running the module")
        ->add_option("--extract", request.extractDir, "Also write the bitmaps and icons into this directory")
        ->type_name("DIR");
}

int execute(const std::string& command, const Invocation& request)
{
    Session session(request.modulePath.empty() ? defaultModulePath() : std::filesystem::path(request.modulePath),
                    request.settings);
    if (command == "tree") {
        std::ostringstream text;
        treeCommand(session, request.menu, request.language, text);
        std::cout << text.str() << std::flush;
        return std::cout ? 0 : fail(kExitFailure, "cannot write the output");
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
    else if (command == "resources") out = resourcesCommand(session.modulePath(), request.extractDir);
    else throw UsageError("unknown command '" + command + "'");
    std::cout << out.dump(2, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    return std::cout ? 0 : fail(kExitFailure, "cannot write the output");
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        CLI::App app("Loads the module through the reference frame and shows what a frame application shows.",
                     kProgram);
        Invocation request;
        describe(app, request);
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp& help) {
            return app.exit(help);
        } catch (const CLI::CallForAllHelp& help) {
            return app.exit(help);
        } catch (const CLI::ParseError& error) {
            // A word where the command belongs is named as such.
            const std::vector<std::string> rest = app.remaining();
            if (app.get_subcommands().empty() && !rest.empty() && !rest.front().empty() && rest.front().front() != '-')
                return fail(kExitUsage, "unknown command '" + rest.front() + "'");
            return fail(kExitUsage, error.what());
        }
        if (app.count("--module") && request.modulePath.empty()) return fail(kExitUsage, "--module: the path is empty");
        if (request.extractDir && request.extractDir->empty()) return fail(kExitUsage, "--extract: the path is empty");
        return execute(app.get_subcommands().front()->get_name(), request);
    } catch (const UsageError& error) {
        return fail(kExitUsage, error.what());
    } catch (const std::exception& error) {
        return fail(kExitFailure, error.what());
    } catch (...) {
        return fail(kExitFailure, "unexpected failure");
    }
}
