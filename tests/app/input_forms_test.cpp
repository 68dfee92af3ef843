// Input forms the manual allows, each used once: the value forms of --set by
// type, items named by ID in every command that takes one, the run options'
// forms, help and the manual it names, a relative module path and the
// default registry store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "program.h"

using app_test::ProgramRun;
using app_test::ProgramTest;
using nlohmann::json;

namespace {

using InputFormsTest = ProgramTest;

}  // namespace

TEST_F(InputFormsTest, EachFormReachesWhatItNames)
{
    struct Case {
        const char* form;
        std::vector<std::string> args;
        const char* pointer;  // into the output
        json expected;
    };
    const std::string fixture = app_test::kFixtureModule;
    const Case cases[] = {
        {"--set of an integer in hex", {"show", "__TVQ__phys_device_man_id", "--set", "__TVQ__phys_device_man_id=0x14"},
         "/items/0/value", {{"value", 20}, {"kind", "long"}}},
        {"--set of an unsigned in hex", {"show", "trans1_sensor_ser_num", "--set", "trans1_sensor_ser_num=0xFFFFFFFF"},
         "/items/0/value/value", 4294967295u},
        {"--set of a time stamp",
         {"show", "func1_AI_hi_hi_alm_time_stamp", "--set", "func1_AI_hi_hi_alm_time_stamp=1.5e9"},
         "/items/0/value", {{"value", 1.5e9}, {"kind", "double"}}},
        {"valid ID", {"valid", "554", "--set", "trans1_lin_type=20"}, "/items/0",
         {{"id", 554}, {"name", "trans1_density"}, {"kind", "variable"}, {"valid", true}}},
        {"run ID with --current-value", {"run", "536", "--set", "span=8", "--current-value", "5"}, "/changedValues",
         json::parse(R"([{"variable": "span", "before": 8.0, "after": 5.0}])")},
        {"run without a current value left", {"run", "meth_calc_span", "--set", "span=8"}, "/changedValues",
         json::parse(R"([{"variable": "span", "before": 8.0, "after": 0.0}])")},
        // A whole number entered for a float; the method doubles it.
        {"--answer =INTEGER", {"--module", fixture, "run", "test_method", "--answer", "0", "--answer", "=3"},
         "/changedValues/1", {{"variable", "test_value"}, {"before", 1.5}, {"after", 6.0}}},
        // A text entered where a number is edited: the dialog fails and nothing changes.
        {"--answer =TEXT", {"--module", fixture, "run", "test_method", "--answer", "0", "--answer", "=abc"},
         "/changedValues", json::array()},
    };
    for (const Case& c : cases) {
        const json out = runJson(c.args);
        const json::json_pointer pointer(c.pointer);
        ASSERT_TRUE(out.contains(pointer)) << c.form << ": " << out.dump();
        EXPECT_EQ(out[pointer], c.expected) << c.form;
    }
}

TEST_F(InputFormsTest, TreeTakesAMenuById)
{
    const ProgramRun tree = run({"tree", "46"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    ASSERT_FALSE(tree.lines().empty());
    EXPECT_EQ(tree.lines()[0], "Identification [Tab_s_ident]");
}

TEST_F(InputFormsTest, HelpListsTheCommandsAndEachCommandsOptions)
{
    const std::vector<std::vector<std::string>> asked = {{"-h"}, {"--help"}, {"run", "--help"}, {"tree", "-h"}};
    const std::vector<std::vector<std::string>> listed = {
        {"info", "items", "show", "dump", "valid", "relations", "run", "tree", "register", "unregister", "resources",
         "--module", "--set", "--version"},
        {"info", "items", "show", "dump", "valid", "relations", "run", "tree", "register", "unregister", "resources",
         "--module", "--set", "--version"},
        {"--answer", "--current-value", "--fail", "--fail-builtin", "--device", "--continue-on-error", "--argument",
         "--context"},
        {"--lang"},
    };
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const ProgramRun help = run(asked[i]);
        const std::string shown = testing::PrintToString(asked[i]);
        EXPECT_EQ(help.exitCode, 0) << shown;
        EXPECT_EQ(help.err, "") << shown;
        for (const std::string& word : listed[i])
            EXPECT_NE(help.out.find(" " + word + " "), std::string::npos) << shown << " lacks " << word << "\n" << help.out;
    }
}

// The manual help names is found from wherever the program is run (here, a
// folder of its own), and is the manual of the sources.
TEST_F(InputFormsTest, HelpNamesTheManualAtAPathThatResolves)
{
    const ProgramRun help = run({"--help"});
    const std::string lead = "Every command, option, output key and exit code: ";
    const std::size_t at = help.out.find(lead);
    ASSERT_NE(at, std::string::npos) << help.out;
    const std::filesystem::path named = help.out.substr(at + lead.size(), help.out.find('\n', at) - at - lead.size());
    EXPECT_TRUE(named.is_absolute()) << named;
    EXPECT_EQ(test_support::fileBytes(named), test_support::fileBytes(std::string(TVQ_SOURCE_DIR) + "/docs/dtmframe.md")) << named;
}

// A relative module path is taken from the working directory and shown made
// absolute.
TEST_F(InputFormsTest, ARelativeModulePathIsShownAbsolute)
{
    const std::filesystem::path relative = std::filesystem::relative(TVQ_MODULE_PATH);
    ASSERT_TRUE(relative.is_relative());
    EXPECT_EQ(runJson({"--module", relative.string(), "info"})["module"],
              std::filesystem::path(TVQ_MODULE_PATH).lexically_normal().string());
}

// With DTM_REGISTRY_FILE empty the per-user store under XDG_STATE_HOME is
// used, and registryFile is null.
TEST_F(InputFormsTest, TheDefaultRegistryStoreIsShownAsNull)
{
    const std::filesystem::path state = work() / "state";
    const char* const kept = std::getenv("XDG_STATE_HOME");
    const std::optional<std::string> stateHome = kept ? std::optional<std::string>(kept) : std::nullopt;
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const ProgramRun registered = app_test::runProgram({"register"}, std::filesystem::path(), work());
    stateHome ? setenv("XDG_STATE_HOME", stateHome->c_str(), 1) : unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(registered.exitCode, 0) << registered.err;
    EXPECT_EQ(registered.json()["registryFile"], nullptr);
    EXPECT_EQ(registered.json()["exists"], true);
    EXPECT_TRUE(std::filesystem::is_regular_file(state / "tvq-dtm" / "registry"));
    EXPECT_FALSE(std::filesystem::exists(registryFile()));
}
