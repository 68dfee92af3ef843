// dtmframe: loads the module through the reference frame and shows what a
// frame application shows, as JSON (the menu tree as text).
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <streambuf>
#include <string_view>

#include "cli.h"

#include "commands.h"
#include "errors.h"
#include "frame/text.h"
#include "posix/file_descriptor.h"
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

// What the command made that stays, once it is made: a failure after it
// tells it first ("registered (DllRegisterServer succeeded), then: ...").
const char* g_made = nullptr;

// The line that says memory ran out, written without taking any.
int failOutOfMemory()
{
    std::fputs(kProgram, stderr);
    std::fputs(": ", stderr);
    if (g_made) {
        std::fputs(g_made, stderr);
        std::fputs(", then: ", stderr);
    }
    std::fputs("out of memory\n", stderr);
    return kExitFailure;
}

int fail(int code, std::string_view message)
{
    try {
        std::string line = std::string(kProgram) + ": ";
        if (g_made) line += std::string(g_made) + ", then: ";
        line += oneLine(std::string(message)) + '\n';
        std::cerr << line;
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    }
    return code;
}

// Allocations that failed, counted by the program's new handler, so that a
// failure that a stream kept to itself (as its error state, going on with
// what it had) is seen all the same.
std::atomic<unsigned long> g_failedAllocations{0};

[[noreturn]] void countFailedAllocation()
{
    g_failedAllocations.fetch_add(1, std::memory_order_relaxed);
    throw std::bad_alloc();
}

// Whether an allocation failed since it was made, even one that a stream
// kept to itself (CLI11 reads options and makes its texts through streams).
class AllocationWatch {
public:
    // Throws std::bad_alloc where one failed.
    void check() const
    {
        if (g_failedAllocations.load(std::memory_order_relaxed) != m_before) throw std::bad_alloc();
    }

private:
    unsigned long m_before = g_failedAllocations.load(std::memory_order_relaxed);
};

// A failed allocation that reaches code that may throw nothing (a library's
// destructor that takes memory, as the JSON library's do) ends the program
// as any other does, in one line, before anything is written to stdout; so
// does one whose exception cannot be made for want of memory (the runtime
// ends the program then, without an exception). Anything else ends it as
// it would have.
[[noreturn]] void terminated()
{
    const std::exception_ptr current = std::current_exception();
    bool outOfMemory = !current && g_failedAllocations.load(std::memory_order_relaxed) != 0;
    try {
        if (current) std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (...) {
    }
    if (outOfMemory) {
        failOutOfMemory();
        std::_Exit(kExitFailure);
    }
    std::abort();
}

// Standard output, written with write(2) so that a failed write keeps its
// cause; after one, nothing more is written.
class OutputBuffer : public std::streambuf {
public:
    OutputBuffer() { setp(m_buffer, m_buffer + sizeof m_buffer); }

    // The cause of the first failed write, 0 while none failed.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override
    {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain()
    {
        if (m_error != 0) return false;
        for (const char* next = pbase(); next < pptr();) {
            const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                m_error = written < 0 ? errno : EIO;
                return false;
            }
            next += written;
        }
        setp(m_buffer, m_buffer + sizeof m_buffer);
        return true;
    }

    char m_buffer[8192];
    int m_error = 0;
};

// std::cout through an OutputBuffer while it lives; what is left in it is
// written at the end.
class StandardOutput {
public:
    StandardOutput() : m_previous(std::cout.rdbuf(&m_buffer)) {}
    ~StandardOutput()
    {
        m_buffer.pubsync();
        std::cout.rdbuf(m_previous);
    }
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    int error() const { return m_buffer.error(); }

private:
    OutputBuffer m_buffer;
    std::streambuf* m_previous;
};

const StandardOutput* g_output = nullptr;

// A reader that stopped reading: the program ends as a command-line tool
// whose write meets a closed pipe does, by SIGPIPE, without a word.
[[noreturn]] void endByClosedPipe()
{
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipeSignal, nullptr);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);  // the status a shell gives that end, should the signal not come
}

// Writes the whole output, made before; a failure when any of it could not
// be written (a full disk, a file-size limit). A reader gone ends the
// program quietly.
int write(const std::string& output)
{
    std::cout << output << std::flush;
    if (std::cout) return 0;
    if (g_output && g_output->error() == EPIPE) endByClosedPipe();
    return fail(kExitFailure, "cannot write the output");
}

// The manual: in the documentation folder seen from the program's folder
// (installed, or the build folder's copy), else in the sources.
std::string manualPlace()
{
    try {
        const std::filesystem::path installed =
            posixio::withDotsResolved(programDirectory() / DTMFRAME_DOCDIR_FROM_BINDIR / "dtmframe.md");
        std::error_code error;
        const bool found = std::filesystem::is_regular_file(installed, error);
        posixio::throwIfOutOfMemory(error);
        if (found) return installed.string();
    } catch (const FrameError&) {
    }
    return "docs/dtmframe.md";
}

// The option --module, so that whether it was given is asked of it alone
// (the parser's search by name may not throw, and takes memory).
CLI::Option* describe(CLI::App& app, Invocation& request)
{
    app.footer("Every command, option, output key and exit code: " + manualPlace());
    app.require_subcommand(0, 1);  // none only with --version
    app.fallthrough();  // common options may also follow the command
    app.add_flag("--version", request.version, "The program's version, and the module's when it loads");
    CLI::Option* module = app.add_option("--module", request.modulePath, "The module to load (default: TVQOVPB15010201.so beside the program, or in ../lib when installed)")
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
    return module;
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
    posixio::throwIfOutOfMemory(error);
    return error ? std::filesystem::path(request.modulePath) : posixio::withDotsResolved(absolute);
}

// The program's version, then the module's when it loads.
std::string versionText(const Invocation& request)
{
    std::string text = std::string(kProgram) + ' ' + kProgramVersion + '\n';
    try {
        const ModuleLibrary module(modulePath(request));
        text += "module " + escapedText(cp1252ToUtf8(DeviceInformation(module.createInformation()).version())) + ' ' +
                escapedText(module.path().string()) + '\n';
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // No module: the program's version alone.
    }
    return text;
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

// The command's whole output. The module, the frame and what was made of
// them are gone before it is written.
std::string output(const std::string& command, const Invocation& request)
{
    if (command == "tree") checkLanguage(request.language);
    Session session(modulePath(request), request.settings);
    if (command == "tree") {
        std::ostringstream text;
        text.exceptions(std::ios::badbit);  // memory that runs out is not kept as the stream's state
        treeCommand(session, request.menu, request.language, text);
        return std::move(text).str();
    }
    Json out;
    if (command == "info") out = infoCommand(session);
    else if (command == "items") out = itemsCommand(session);
    else if (command == "show") out = showCommand(session, request.items);
    else if (command == "dump") out = dumpCommand(session);
    else if (command == "valid") out = validCommand(session, request.items);
    else if (command == "relations") out = relationsCommand(session);
    else if (command == "run") out = runCommand(session, request.run);
    else if (command == "register") out = registrationCommand(session, true, g_made);
    else if (command == "unregister") out = registrationCommand(session, false, g_made);
    else throw UsageError("unknown command '" + command + "'");
    return out.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

int execute(const std::string& command, const Invocation& request)
{
    if (command != "resources") return write(output(command, request));
    // The resources are listed as they are read, so that the memory this
    // takes grows with the section, not with the listing.
    const Session session(modulePath(request), request.settings);
    resourcesCommand(session.modulePath(), request.extractDir, std::cout);
    return write("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    // A closed pipe, or a file-size limit, is a failed write, which the
    // program judges by its cause, not an end by signal wherever it meets it.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::set_new_handler(countFailedAllocation);
    std::set_terminate(terminated);
    const StandardOutput standardOutput;
    g_output = &standardOutput;
    try {
        CLI::App app("Loads the module through the reference frame and shows what a frame application shows.",
                     kProgram);
        Invocation request;
        const CLI::Option* module = describe(app, request);
        const AllocationWatch parsing;
        try {
            app.parse(argc, argv);
            parsing.check();
        } catch (const CLI::CallForHelp&) {
            const std::string help = app.help();
            parsing.check();
            return write(help);
        } catch (const CLI::CallForAllHelp&) {
            const std::string help = app.help("", CLI::AppFormatMode::All);
            parsing.check();
            return write(help);
        } catch (const CLI::ParseError& error) {
            parsing.check();
            return fail(kExitUsage, parseProblem(app, error));
        }
        if (module->count() > 0 && request.modulePath.empty()) return fail(kExitUsage, "--module: the path is empty");
        if (request.extractDir && request.extractDir->empty()) return fail(kExitUsage, "--extract: the path is empty");
        if (request.version) return write(versionText(request));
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
