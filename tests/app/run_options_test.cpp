// What run shows of the device, the data set's types and the options that
// reach a method's failure paths, on the real module and on the frame's
// test module; and a damaged module file refused cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "program.h"
#include "support/damaged_module.h"

using app_test::kFixtureModule;
using app_test::ProgramRun;
using app_test::ProgramTest;
using nlohmann::json;

namespace {

class RunOptionsTest : public ProgramTest {
protected:
    json runOnFixture(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--module", kFixtureModule});
        return runJson(args);
    }

    static std::vector<std::string> callTexts(const json& run, const std::string& name)
    {
        std::vector<std::string> texts;
        for (const json& call : run["calls"]) {
            if (call["name"] != name) continue;
            std::string text = name;
            for (const json& argument : call["arguments"]) text += " " + argument.get<std::string>();
            if (!call["answer"].is_null()) text += " -> " + call["answer"].get<std::string>();
            texts.push_back(text);
        }
        return texts;
    }

    static std::vector<json> commandValues(const json& run, const std::string& command)
    {
        std::vector<json> values;
        for (const json& transfer : run["deviceCommands"])
            if (transfer["command"] == command)
                values.push_back(transfer["failed"] == true ? json("failed") : transfer["values"][0]["value"]);
        return values;
    }
};

const std::vector<std::string> kPresetTable = {"--device", "trans1_lin_table_x[1]=1", "--device",
                                               "trans1_lin_table_x[2]=2", "--device", "trans1_lin_table_x[3]=3"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

// A float variable whose default is an int keeps what is put into it whole
// (it used to become -12).
TEST_F(RunOptionsTest, AFloatVariableKeepsAFloatWhateverItsDefault)
{
    const json out = runJson({"run", "meth_assign_trans1_displ_lin_end_to_trans1_scale_out_upper_value", "--set",
                              "trans1_displ_lin_end=-12.625"});
    EXPECT_EQ(out["changedValues"], json::parse(R"([
        {"variable": "trans1_scale_out_upper_value", "before": 100.0, "after": -12.625}
    ])"));

    const json shown = runJson({"show", "trans1_scale_out_upper_value", "--set", "trans1_scale_out_upper_value=0.5"});
    EXPECT_EQ(shown["items"][0]["value"], json::parse(R"({"value": 0.5, "kind": "float"})"));
}

// Infinities used to be shown as null, like an empty value.
TEST_F(RunOptionsTest, NonFiniteNumbersAreShownAsTexts)
{
    struct Case {
        std::string entered;
        std::string shown;
    };
    for (const Case& c : {Case{"=3e38", "inf"}, Case{"=-3e38", "-inf"}}) {
        // The fixture doubles the value entered: past the float's range.
        const json out = runOnFixture({"run", "test_method", "--answer", "0", "--answer", c.entered});
        EXPECT_EQ(out["changedValues"][1], json({{"variable", "test_value"}, {"before", 1.5}, {"after", c.shown}}))
            << c.entered;
        EXPECT_EQ(commandValues(out, "write_test_value"), std::vector<json>{c.shown}) << c.entered;
        EXPECT_EQ(commandValues(out, "read_test_value"), std::vector<json>{c.shown}) << c.entered;
        EXPECT_EQ(callTexts(out, "putFloatValue"), std::vector<std::string>{"putFloatValue test_value " + c.shown +
                                                                            " -> true"})
            << c.entered;
    }
}

TEST_F(RunOptionsTest, ArgumentAndContextReachTheMethod)
{
    const json out = runJson({"run", "method_calc_tab_max", "--argument", "7", "--context", "3"});
    EXPECT_EQ(out["calls"][0]["arguments"], json::array({"3", "method_calc_tab_max", "7"}));
    EXPECT_EQ(out["contextsCreated"], 1);
    EXPECT_EQ(out["contextsDeleted"], 1);
}

TEST_F(RunOptionsTest, TheDeviceKeepsItsTableAndShowsItAfterTheRun)
{
    // The real module: every parameter the selector governs keeps a value per
    // entry; the presets stay in their entries, the method selects entry 6.
    // A point's variable presets the entry of the address it shares.
    const json real = runJson({"run", "method_set_tab_entry_5", "--device", "trans1_tab_entry=2",
                               "--device", "trans1_lin_table_x[6]=12.5", "--device", "trans1_lin_table_y[6]=7.5",
                               "--device", "trans1_tab_x_value[6]=2.5", "--device", "trans1_tab_y_value_17[6]=3.5",
                               "--device", "trans1_lin_table_y[2]=1.5"});
    EXPECT_EQ(real["deviceTable"], json::parse(R"({"selector": "trans1_tab_entry", "selected": 6, "entries": [
        {"entry": 2, "values": [{"name": "trans1_lin_table_y", "value": 1.5}]},
        {"entry": 6, "values": [{"name": "trans1_lin_table_x", "value": 12.5},
                                {"name": "trans1_lin_table_y", "value": 7.5},
                                {"name": "trans1_tab_x_value", "value": 2.5},
                                {"name": "trans1_tab_y_value", "value": 3.5}]}]})"));

    // Reading the level table walks the entries: each read gives that entry's
    // level and volume, an entry that holds nothing the plain value.
    const json levels = runJson({"run", "read_linearization_table", "--device", "trans1_lin_table_y=9",
                                 "--device", "trans1_lin_table_x[2]=20", "--device", "trans1_lin_table_y[2]=200",
                                 "--device", "trans1_lin_table_y[3]=300"});
    const std::vector<json> volumes = commandValues(levels, "read_trans1_lin_table_y");
    const std::vector<json> heights = commandValues(levels, "read_trans1_lin_table_x");
    ASSERT_GE(volumes.size(), 4u);
    ASSERT_GE(heights.size(), 3u);
    EXPECT_EQ(std::vector<json>(volumes.begin(), volumes.begin() + 4), (std::vector<json>{9.0, 200.0, 300.0, 9.0}));
    EXPECT_EQ(std::vector<json>(heights.begin(), heights.begin() + 3), (std::vector<json>{0.0, 20.0, 0.0}));

    // The test module reads each entry and writes it back raised by 100.
    const json walked = runOnFixture(with({"run", "test_table"}, kPresetTable));
    EXPECT_EQ(walked["result"], 0);
    EXPECT_EQ(commandValues(walked, "read_trans1_lin_table_x"), (std::vector<json>{1.0, 2.0, 3.0}));
    EXPECT_EQ(commandValues(walked, "write_trans1_lin_table_x"), (std::vector<json>{101.0, 102.0, 103.0}));
    EXPECT_EQ(walked["deviceCommands"][2]["values"][0]["name"], "trans1_lin_table_x[1]");
    EXPECT_EQ(walked["deviceTable"]["selected"], 3);
    EXPECT_EQ(walked["deviceTable"]["entries"].size(), 3u);
    EXPECT_EQ(walked["deviceTable"]["entries"][2],
              json::parse(R"({"entry": 3, "values": [{"name": "trans1_lin_table_x", "value": 103.0}]})"));
}

// A preset under one name is what every command at its address reads: the
// upload reads the device's write locking through another variable (it used
// to read 2457, and saved a locked device as not locked).
TEST_F(RunOptionsTest, APresetReachesEveryCommandAtItsAddress)
{
    const json out = runJson({"run", "pre_write_upload_variables", "--device", "phys_write_locking=0"});
    EXPECT_EQ(commandValues(out, "read_phys_write_locking_DIAGNOSTIC"), std::vector<json>{0});
    const json& changed = out["changedValues"];
    EXPECT_NE(std::find(changed.begin(), changed.end(),
                        json({{"variable", "phys_write_locking_BACKUP"}, {"before", 2457}, {"after", 0}})),
              changed.end())
        << changed;
}

TEST_F(RunOptionsTest, FailuresAtOneCallOnly)
{
    // The second selection fails; going on, the second read lands on entry 1 again.
    const json command = runOnFixture(
        with({"run", "test_table", "--fail", "write_trans1_tab_entry@2", "--continue-on-error"}, kPresetTable));
    EXPECT_EQ(commandValues(command, "write_trans1_tab_entry"), (std::vector<json>{1, "failed", 3}));
    EXPECT_EQ(commandValues(command, "read_trans1_lin_table_x"), (std::vector<json>{1.0, 101.0, 3.0}));
    EXPECT_EQ(command["deviceTable"]["entries"][0]["values"][0]["value"], 201.0);

    // A refused put: the selection sends the entry still held.
    const json builtin = runOnFixture(with({"run", "test_table", "--fail-builtin", "putIntValue@2"}, kPresetTable));
    EXPECT_EQ(callTexts(builtin, "putIntValue"),
              (std::vector<std::string>{"putIntValue trans1_tab_entry 1 -> true",
                                        "putIntValue trans1_tab_entry 2 -> false",
                                        "putIntValue trans1_tab_entry 3 -> true"}));
    EXPECT_EQ(commandValues(builtin, "write_trans1_tab_entry"), (std::vector<json>{1, 1, 3}));

    // Without @N every call fails: the first selection aborts the run.
    const json every = runOnFixture({"run", "test_table", "--fail-builtin", "writeCommand"});
    EXPECT_EQ(every["aborted"], true);
    EXPECT_EQ(every["deviceCommands"], json::array());
    EXPECT_EQ(every["contextsCreated"], 1);
    EXPECT_EQ(every["contextsDeleted"], 1);
}

TEST_F(RunOptionsTest, BadRunOptionsAreUsageErrors)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--device", "trans1_lin_type[2]=1"}, "not per table entry"},
        {{"--device", "nosuch=1"}, "no variable named 'nosuch'"},
        {{"--device", "trans1_lin_table_x=abc"}, "not a number"},
        {{"--device", "trans1_lin_table_x"}, "expected NAME=VALUE"},
        {{"--device", "trans1_lin_table_x[2=1"}, "expected NAME[ENTRY]=VALUE"},
        // ENTRY is a value of the selector, a one-byte unsigned of range 1 to 21.
        {{"--device", "trans1_lin_table_x[x]=1"}, "'x' is not an unsigned integer (trans1_tab_entry is unsigned)"},
        {{"--device", "trans1_lin_table_x[-1]=1"}, "'-1' is not an unsigned integer"},
        {{"--device", "trans1_lin_table_x[300]=1"}, "the selector 'trans1_tab_entry' cannot hold entry 300"},
        {{"--device", "trans1_lin_table_x[22]=1"},
         "entry 22 is outside the range of the selector 'trans1_tab_entry' (1 to 21)"},
        {{"--device", "trans1_tab_x_value_3[0]=1"}, "entry 0 is outside the range"},
        // Variables the device holds no value of.
        {{"--device", "phys_write_locking_BACKUP=0"},
         "no device command carries 'phys_write_locking_BACKUP' in a field of its own"},
        {{"--device", "trans1_totalizer_value_status_limit=1"}, "in a field of its own"},
        {{"--current-value", "1e400"}, "'1e400' is out of the range of a double"},
        {{"--fail", "write_trans1_tab_entry@0"}, "call number from 1"},
        {{"--fail", "write_trans1_tab_entry@x"}, "call number from 1"},
        {{"--fail", "nosuch@2"}, "no item named 'nosuch'"},
        {{"--fail-builtin", "checkpoint"}, "no builtin that can fail"},
        {{"--fail-builtin", "putIntValue@-1"}, "call number from 1"},
        {{"--argument", "abc"}, "--argument"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(with({"run", "method_set_tab_entry_5"}, c.args));
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_EQ(result.exitCode, 2) << shown << ": " << result.err;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << ": " << result.err;
    }
}

// A value the device measures is refused in the words --set uses for a
// double variable and the same fault.
TEST_F(RunOptionsTest, ACurrentValueIsRefusedInTheWordsOfSet)
{
    const std::string variable = "func1_AI_hi_alm_time_stamp";  // a double
    for (const std::string value : {"abc", "", "1e400", "-1e99999999999999999999", "0x1p3", "nan", "inf"}) {
        const ProgramRun set = run({"show", variable, "--set", variable + "=" + value});
        const ProgramRun current = run({"run", "method_set_tab_entry_5", "--current-value", value});
        const std::string setHead = "dtmframe: --set '" + variable + "=" + value + "': ";
        const std::string currentHead = "dtmframe: --current-value '" + value + "': ";
        const std::string setTail = " (" + variable + " is timeStamp)\n";
        ASSERT_TRUE(set.err.starts_with(setHead) && set.err.ends_with(setTail)) << set.err;
        ASSERT_TRUE(current.err.starts_with(currentHead) && current.err.ends_with("\n")) << current.err;
        EXPECT_EQ(current.err.substr(currentHead.size(), current.err.size() - currentHead.size() - 1),
                  set.err.substr(setHead.size(), set.err.size() - setHead.size() - setTail.size()))
            << value;
        EXPECT_EQ(current.exitCode, 2) << value;
    }
}

// A copy of the module cut short used to kill the program with a bus error
// inside the system loader.
TEST_F(RunOptionsTest, AModuleCutShortIsRefusedWithOneLine)
{
    const std::string image = test_support::fileBytes(TVQ_MODULE_PATH);
    const damaged_module::Module module(image);
    const Elf64_Phdr lastLoad = module.segment(module.segments(PT_LOAD).back());
    const std::filesystem::path cut = work() / "cut.so";
    for (const std::size_t size : {std::size_t{1024}, std::size_t{65536}, lastLoad.p_offset + lastLoad.p_filesz / 2}) {
        std::ofstream(cut, std::ios::binary | std::ios::trunc) << image.substr(0, size);
        const ProgramRun result = run({"--module", cut.string(), "info"});
        EXPECT_EQ(result.exitCode, 1) << size << ": " << result.err;
        EXPECT_EQ(result.out, "") << size;
        EXPECT_EQ(result.err, "dtmframe: cannot load module '" + cut.string() +
                                  "': damaged or cut short (a segment lies beyond the end of the file)\n")
            << size;
    }
}
