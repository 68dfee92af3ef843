// The program on the frame's small test module, whose items are fixed:
// method runs, relations and the attributes of each kind as JSON.
#include <gtest/gtest.h>

#include "program.h"

using app_test::kFixtureModule;
using app_test::ProgramRun;
using app_test::ProgramTest;
using app_test::utf8;
using nlohmann::json;

namespace {

// Checks the program's output on one module against exact expected values. Most tests go through
// runOnFixture, which puts the module option ahead of the command and hands back parsed JSON. The
// two tree tests call run themselves, because they compare plain text and the exit code. Where a
// method's recorded calls matter, callTexts turns each into one line that a test can look up. The
// expected values mirror the module's own items, so a change to an item there needs the matching
// change here.
class FixtureModuleTest : public ProgramTest {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing module gives one
        // clear message instead of a failure of the program in each test.
        ASSERT_TRUE(std::filesystem::exists(kFixtureModule)) << kFixtureModule << " is not built";
    }

    // The arguments are taken by value because the module option is inserted into them; the
    // caller's list stays as it was.
    json runOnFixture(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--module", kFixtureModule});
        return runJson(args);
    }

    // Flattens each recorded call to its name, its arguments joined by spaces, and " -> " with the
    // answer. A call whose answer is null gets no arrow, so a test can tell "no answer" from an
    // answer of 0. Arguments and answers must be JSON strings, as get throws on another type.
    static std::vector<std::string> callTexts(const json& run)
    {
        std::vector<std::string> texts;
        for (const json& call : run["calls"]) {
            std::string text = call["name"].get<std::string>();
            for (const json& argument : call["arguments"]) text += " " + argument.get<std::string>();
            if (!call["answer"].is_null()) text += " -> " + call["answer"].get<std::string>();
            texts.push_back(text);
        }
        return texts;
    }
};

}  // namespace

TEST_F(FixtureModuleTest, RunRecordsTheCallsTheChangedValuesAndTheDeviceCommands)
{
    // The second answer is the value entered in the edit dialog, which itself returns 0, and the
    // third is the choice in the list.
    const json out = runOnFixture({"run", "test_method", "--answer", "0", "--answer", "=2.25", "--answer", "2"});
    EXPECT_EQ(out["name"], "test_method");
    EXPECT_EQ(out["result"], 0);
    EXPECT_EQ(out["aborted"], false);
    const std::vector<std::string> calls = callTexts(out);
    // front and back need a call to look at, and two calls make sure that the first and the last
    // are different ones.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), "beginMethod 0 test_method 0 -> 0");
    EXPECT_EQ(calls.back(), "getResult -> 0");
    // Matches the whole text of a call, so a changed argument or answer counts as a missing call.
    const auto has = [&](const std::string& text) { return std::find(calls.begin(), calls.end(), text) != calls.end(); };
    EXPECT_TRUE(has("editVariableValue \"Enter the value\" test_value -> 0, test_value=2.25"));
    EXPECT_TRUE(has("selectFromList \"Pick %{0}\" ids=[6] \"one;two;three\" -> 2"));
    // A u8 literal is made of char8_t from C++20 on, which std::string does not accept, hence
    // utf8. The text has no arrow, as this call records no answer.
    EXPECT_TRUE(has(utf8(u8"displayMessage \"Done, Größe\"")));

    // test_value: 1.5, entered as 2.25, doubled; the counter takes choice + 10.
    EXPECT_EQ(out["changedValues"], json::parse(R"([
        {"variable": "test_counter", "before": 0, "after": 12},
        {"variable": "test_value", "before": 1.5, "after": 4.5}
    ])"));
    // Fatal, because the lines below index both records, and reading past the end of a const JSON
    // array is undefined.
    ASSERT_EQ(out["deviceCommands"].size(), 2u);
    EXPECT_EQ(out["deviceCommands"][0]["command"], "write_test_value");
    EXPECT_EQ(out["deviceCommands"][0]["direction"], "write");
    EXPECT_EQ(out["deviceCommands"][0]["failed"], false);
    EXPECT_EQ(out["deviceCommands"][1]["command"], "read_test_value");
    EXPECT_EQ(out["deviceCommands"][1]["direction"], "read");
}

TEST_F(FixtureModuleTest, AFailedDeviceCommandAbortsUnlessTheRunContinuesOnError)
{
    // No answers are given, yet the run gets as far as the write command, so unanswered dialogs do
    // not end it.
    const json aborted = runOnFixture({"run", "test_method", "--fail", "write_test_value"});
    EXPECT_EQ(aborted["result"], -1);
    EXPECT_EQ(aborted["aborted"], true);
    EXPECT_EQ(aborted["abortMethods"], json::array({"test_abort"}));
    // The failed write is itself recorded; the read that would follow it is never reached.
    ASSERT_EQ(aborted["deviceCommands"].size(), 1u);
    EXPECT_EQ(aborted["deviceCommands"][0]["failed"], true);
    const std::vector<std::string> calls = callTexts(aborted);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "abortOnError 0"), calls.end());
    // The abort method ran in a second context.
    EXPECT_EQ(aborted["calls"].back()["context"], 2);

    // The same failure as above, but the run goes on to the read, so two commands are recorded and
    // the result is 0 instead of -1.
    const json continued = runOnFixture({"run", "test_method", "--fail", "write_test_value", "--continue-on-error"});
    EXPECT_EQ(continued["result"], 0);
    EXPECT_EQ(continued["aborted"], false);
    EXPECT_EQ(continued["deviceCommands"].size(), 2u);
}

TEST_F(FixtureModuleTest, AFailingAnswerAbortsTheRun)
{
    // The first answer already fails, so the run ends before a device command is sent or a
    // variable changes. Both lists are then empty arrays, which do not compare equal to null.
    const json out = runOnFixture({"run", "test_method", "--answer", "fail"});
    EXPECT_EQ(out["aborted"], true);
    EXPECT_EQ(out["deviceCommands"], json::array());
    EXPECT_EQ(out["changedValues"], json::array());
}

TEST_F(FixtureModuleTest, SetValuesReachTheMethod)
{
    // The value set becomes the starting point and is not itself reported as a change: before is
    // 3, not 1.5, and after is 3 * 2 = 6. The counter gets 1 + 10 = 11. JSON numbers compare by
    // value, so 6 also matches 6.0.
    const json out = runOnFixture({"run", "test_method", "--set", "test_value=3", "--answer", "0", "--answer", "0", "--answer", "1"});
    // The value set is what the method doubles: OK without a value entered, then choice 1.
    EXPECT_EQ(out["changedValues"], json::parse(R"([
        {"variable": "test_counter", "before": 0, "after": 11},
        {"variable": "test_value", "before": 3, "after": 6}
    ])"));
}

TEST_F(FixtureModuleTest, RelationsListTheCommandsVariablesAndTheDependencySets)
{
    const json out = runOnFixture({"relations"});
    // The order of the commands and of their variables counts in this comparison; the order of
    // keys within an object does not. write_test_reset has an empty request here although it sends
    // a constant, since only variables are listed.
    EXPECT_EQ(out["commands"], json::parse(R"([
        {"command": "read_test_value", "transaction": 0, "request": [],
         "reply": ["test_value", "test_value_quality", "test_value_limit"]},
        {"command": "write_test_value", "transaction": 0,
         "request": ["test_value", "test_value_quality", "test_value_limit"], "reply": []},
        {"command": "write_test_reset", "transaction": 0, "request": [], "reply": []}
    ])"));
    EXPECT_EQ(out["dependencies"], json::parse(R"([{"variable": "test_value", "items": ["test_text"]}])"));
}

// An unsigned variable's values past 2^31 are shown unsigned in every part of
// a run: the calls, the changed values, the device's commands and its table.
TEST_F(FixtureModuleTest, RunShowsUnsignedValuesUnsigned)
{
    // 0x80000000 is 2^31 = 2147483648, the first value that a signed 32-bit reading would show as
    // negative. The method writes back the same number, so nothing counts as changed.
    const json out = runOnFixture({"run", "test_flags", "--set", "trans1_tab_entry=0x80000000"});
    const std::vector<std::string> calls = callTexts(out);
    const auto has = [&](const std::string& text) { return std::find(calls.begin(), calls.end(), text) != calls.end(); };
    EXPECT_TRUE(has("getLongValue trans1_tab_entry -> 2147483648")) << out["calls"];
    EXPECT_TRUE(has("putLongValue trans1_tab_entry 2147483648 -> true")) << out["calls"];
    EXPECT_EQ(out["changedValues"], json::array()) << "the top bit was set already";

    // Starting from 4, the method adds the top bit: 4 + 2147483648 = 2147483652.
    const json raised = runOnFixture({"run", "test_flags", "--set", "trans1_tab_entry=4"});
    EXPECT_EQ(raised["changedValues"], json::parse(R"([
        {"variable": "trans1_tab_entry", "before": 4, "after": 2147483652}
    ])"));
    EXPECT_EQ(raised["deviceCommands"], json::parse(R"([{"command": "write_trans1_tab_entry", "direction": "write",
        "failed": false, "values": [{"name": "trans1_tab_entry", "value": 2147483652}]}])"));
    // The table ends up with the value that the write command carried.
    EXPECT_EQ(raised["deviceTable"]["selected"], 2147483652u);
}

TEST_F(FixtureModuleTest, ShowGivesTheAttributesOfEachKind)
{
    // The items come back in the order asked for, and the indexes below rely on it.
    const json out = runOnFixture({"show", "test_text", "read_test_value", "write_test_reset", "test_method",
                                   "test_collection", "test_menu"});
    ASSERT_EQ(out["items"].size(), 6u);
    const json& text = out["items"][0];
    EXPECT_EQ(text["available"], true);
    EXPECT_EQ(text["label"], "Text of test_value");
    EXPECT_EQ(text["type"]["name"], "string");
    // No value is set in this run, so the default and the current value are the same text.
    EXPECT_EQ(text["type"]["default"], json::parse(utf8(u8R"({"value": "Rücksetzen", "kind": "string"})")));
    EXPECT_EQ(text["value"], json::parse(utf8(u8R"({"value": "Rücksetzen", "kind": "string"})")));
    EXPECT_EQ(text["help"], nullptr);

    const json& read = out["items"][1];
    EXPECT_EQ(read["block"]["name"], "test_block");
    EXPECT_EQ(read["block"]["type"], "physical");
    EXPECT_EQ(read["index"], 8);
    EXPECT_EQ(read["operation"], "read");
    // The masks 252 (binary 11111100) and 3 (00000011) share no bit and together make 255;
    // test_value has mask 0.
    EXPECT_EQ(read["transactions"], json::parse(R"([{"number": 0, "request": [], "reply": [
        {"variable": "test_value", "constant": null, "mask": 0},
        {"variable": "test_value_quality", "constant": null, "mask": 252},
        {"variable": "test_value_limit", "constant": null, "mask": 3}]}])"));

    const json& reset = out["items"][2];
    EXPECT_EQ(reset["operation"], "write");
    // A constant in a request has neither variable nor mask, which is why the relations show this
    // command with an empty request.
    EXPECT_EQ(reset["transactions"][0]["request"], json::parse(R"([{"variable": null, "constant": 1, "mask": null}])"));

    const json& method = out["items"][3];
    EXPECT_EQ(method["label"], "Test method");
    EXPECT_EQ(method["validity"], true);

    const json& collection = out["items"][4];
    EXPECT_EQ(collection["members"], json::parse(R"([
        {"name": "VALUE", "item": "test_value", "description": "VALUE", "help": null},
        {"name": "MODE", "item": "test_mode", "description": "MODE", "help": null}])"));

    const json& menu = out["items"][5];
    EXPECT_EQ(menu["label"], "Test menu");
    // Without test_mode set the entries are null; the tree of the same menu is then its title
    // alone.
    EXPECT_EQ(menu["entries"], nullptr);
}

TEST_F(FixtureModuleTest, TreeOfAMenuWithoutEntriesIsItsTitle)
{
    const ProgramRun result = run({"--module", kFixtureModule, "tree", "test_menu"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Compares the whole output, final newline included, so an extra line would fail the test.
    EXPECT_EQ(result.out, "Test menu [test_menu]\n");
}

// Each form of a tree line: the name alone where the label is the name, a
// read-only mark, a method, a member entry by its description, a menu met
// again further up; invalid entries (the variable and the menu in mode 0)
// are left out.
TEST_F(FixtureModuleTest, TreeShowsEachKindOfEntryAndLeavesOutTheInvalid)
{
    // Setting test_mode gives the menu its entries, and with 3 all five are valid. The menu
    // contains itself; that entry is printed as a cycle and not opened again.
    const ProgramRun valid = run({"--module", kFixtureModule, "tree", "test_menu", "--set", "test_mode=3"});
    ASSERT_EQ(valid.exitCode, 0) << valid.err;
    EXPECT_EQ(valid.out, "Test menu [test_menu]\n"
                         "  test_value = 1.5 (read-only)\n"
                         "  test_value_limit = 0\n"
                         "  Test method [test_method] (method)\n"
                         "  Member\n"
                         "  test_menu (cycle)\n");
    const ProgramRun invalid = run({"--module", kFixtureModule, "tree", "test_menu", "--set", "test_mode=0"});
    ASSERT_EQ(invalid.exitCode, 0) << invalid.err;
    // Against mode 3, the lines of test_value_limit and of the nested menu are gone, and the other
    // three keep their order.
    EXPECT_EQ(invalid.out, "Test menu [test_menu]\n"
                           "  test_value = 1.5 (read-only)\n"
                           "  Test method [test_method] (method)\n"
                           "  Member\n");
}
