// Runs in which the host refuses a value a method puts (the frame's
// --fail-builtin) or the device fails a write (--fail), each without and with
// --continue-on-error: a refused value is never sent, the run reports the
// refusal or leaves out what relied on the value, and a failed write leaves
// no value in the data set that the device did not take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"

using app_test::ProgramTest;
using nlohmann::json;

namespace {

struct Case {
    std::vector<std::string> args;  // after "run"
    // Transfers that must not reach the device: "command", or "command
    // name=value" for one value of it.
    std::vector<std::string> never;
    // Transfers that still come with --continue-on-error.
    std::vector<std::string> goOn;
    // Variables the run leaves as they were; the second list only when it
    // aborts.
    std::vector<std::string> kept;
    std::vector<std::string> keptWhenAborted = {};
    // The run ends aborted even when told to go on.
    bool abortsAnyway = false;
};

const std::vector<std::string> kResetCode = {"--set", "phys_factory_reset=1", "--fail-builtin", "putIntValue"};
const std::vector<std::string> kLocking = {"--set", "phys_write_locking=2457", "--set", "phys_write_locking_BACKUP=0",
                                           "--fail-builtin", "putIntValue"};
const std::vector<std::string> kRange = {"--set", "span=8", "--set", "trans1_scale_in_upper_value=100",
                                         "--current-value", "5"};
const std::vector<std::string> kRangeValues = {"trans1_scale_in_lower_value", "trans1_scale_in_upper_value",
                                               "trans1_bias_press_last"};
const std::vector<std::string> kLimits = {"--set", "func1_AI_hi_hi_lim=50", "--set", "func1_AI_lo_lo_lim=-50"};

std::vector<std::string> join(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Each transfer as "command name=value ...", " failed" after a failed one.
std::vector<std::string> transfers(const json& run)
{
    std::vector<std::string> texts;
    for (const json& transfer : run["deviceCommands"]) {
        std::string text = transfer["command"].get<std::string>();
        if (transfer["failed"] == true) text += " failed";
        for (const json& value : transfer["values"])
            text += " " + value["name"].get<std::string>() + "=" + value["value"].dump();
        texts.push_back(text);
    }
    return texts;
}

bool matches(const std::string& transfer, const std::string& pattern)
{
    return transfer == pattern || transfer.rfind(pattern + " ", 0) == 0;
}

bool sent(const std::vector<std::string>& all, const std::string& pattern)
{
    for (const std::string& transfer : all)
        if (matches(transfer, pattern) && transfer.find(" failed") == std::string::npos) return true;
    return false;
}

bool changed(const json& run, const std::string& variable)
{
    for (const json& change : run["changedValues"])
        if (change["variable"] == variable) return true;
    return false;
}

class RefusedValues : public ProgramTest {
protected:
    void check(const Case& c)
    {
        for (const bool goOn : {false, true}) {
            std::vector<std::string> args = join({"run"}, c.args);
            if (goOn) args.push_back("--continue-on-error");
            std::string what;
            for (const std::string& arg : args) what += arg + " ";
            const json out = runJson(args);
            const std::vector<std::string> all = transfers(out);
            EXPECT_EQ(out["aborted"], !goOn || c.abortsAnyway) << what;
            for (const std::string& pattern : c.never)
                for (const std::string& transfer : all) EXPECT_FALSE(matches(transfer, pattern)) << what << transfer;
            if (goOn) {
                for (const std::string& pattern : c.goOn) EXPECT_TRUE(sent(all, pattern)) << what << pattern;
            }
            for (const std::string& variable : c.kept) EXPECT_FALSE(changed(out, variable)) << what << variable;
            if (!goOn || c.abortsAnyway) {
                for (const std::string& variable : c.keptWhenAborted)
                    EXPECT_FALSE(changed(out, variable)) << what << variable;
            }
        }
    }
};

// A refused reset code: the device would run the reset whose code the host
// still holds.
TEST_F(RefusedValues, Resets)
{
    for (const char* method :
         {"method_phys_factory_reset_params", "method_phys_factory_reset_warm", "method_phys_factory_reset_address"})
        check({join({method}, kResetCode), {"write_phys_factory_reset"}, {}, {"phys_factory_reset"}});
    check({{"meth_calibrate_reference", "--answer", "1", "--set", "phys_factory_reset=1", "--fail-builtin",
            "putLongValue"},
           {"write_phys_factory_reset"},
           {"write_trans1_lin_type", "write_trans1_primary_value_unit"},
           {"phys_factory_reset"}});
}

// The write locking around an upload: a refused value is not sent, and the
// device is not unlocked without its own locking saved first. Both actions
// end aborted whatever the host asked, so that no post-write action follows
// a pre-write action that failed, and a locking not given back is not
// passed over.
TEST_F(RefusedValues, WriteLocking)
{
    check({join({"post_write_upload_variables"}, kLocking),
           {"write_phys_write_locking"},
           {},
           {"phys_write_locking"},
           {},
           true});
    // The locking read back is the one the device kept.
    check({{"post_write_upload_variables", "--set", "phys_write_locking_BACKUP=0", "--device",
            "phys_write_locking=2457", "--fail", "write_phys_write_locking"},
           {},
           {"read_phys_write_locking phys_write_locking=2457"},
           {"phys_write_locking"},
           {},
           true});
    check({join({"pre_write_upload_variables"}, kLocking),
           {"write_phys_write_locking"},
           {},
           {"phys_write_locking", "phys_write_locking_BACKUP"},
           {},
           true});
    check({{"pre_write_upload_variables", "--fail-builtin", "putIntValue@2"},
           {"write_phys_write_locking"},
           {},
           {"phys_write_locking"},
           {},
           true});
    for (const char* failure : {"--fail", "--fail-builtin"})
        check({{"pre_write_upload_variables", "--device", "phys_write_locking=0", failure,
                failure == std::string("--fail") ? "read_phys_write_locking_DIAGNOSTIC" : "putIntValue@1"},
               {"write_phys_write_locking"},
               {},
               {"phys_write_locking", "phys_write_locking_BACKUP"},
               {},
               true});
}

// The level/volume table point by point, and the table download's codes and
// entries; the download's actions end aborted whatever the host asked.
TEST_F(RefusedValues, Tables)
{
    check({{"write_linearization_table", "--set", "lin_table_1_sem_level=11", "--set", "lin_table_1_sem_volume=22",
            "--set", "trans1_lin_table_x=99", "--fail-builtin", "putFloatValue@1"},
           {"write_trans1_lin_table_x trans1_lin_table_x[1]=99.0"},
           {"write_trans1_lin_table_y trans1_lin_table_y[1]=22.0", "write_trans1_lin_table_x trans1_lin_table_x[2]=0.0"},
           {}});
    for (const bool action : {false, true})
        check({{action ? "read_linearization_table_offline" : "read_linearization_table", "--device",
                "trans1_lin_table_x[1]=5", "--device", "trans1_lin_table_y[1]=6", "--set", "lin_table_1_sem_level=11",
                "--fail-builtin", "putFloatValue@1"},
               {},
               action ? std::vector<std::string>{}
                      : std::vector<std::string>{"read_trans1_lin_table_x trans1_lin_table_x=0.0"},
               {"lin_table_1_sem_level", "lin_table_1_sem_volume"},
               {},
               action});
    const std::vector<std::string> opCode = {"--set", "trans1_tab_op_code=3", "--fail-builtin", "putIntValue"};
    check({join({"method_start_table_transfer"}, opCode), {"write_trans1_tab_op_code"}, {}, {}, {}, true});
    check({join({"method_end_table_transfer"}, opCode), {"write_trans1_tab_op_code"}, {}, {}, {}, true});
    check({{"method_get_actual_number", "--set", "trans1_lin_type=1", "--set", "trans1_tab_actual_number=7",
            "--fail-builtin", "putLongValue"},
           {},
           {},
           {"trans1_tab_coordinate_number_loc"},
           {},
           true});
    for (const bool action : {false, true})
        check({{action ? "method_set_tab_entry_6" : "method_set_tab_entry", "--fail-builtin", "putIntValue"},
               {"write_trans1_tab_entry"},
               {},
               {"trans1_tab_entry"},
               {},
               action});
}

// The input scaling range: a refused span, upper end or shift is not sent;
// a failed write leaves the data set as the device holds it.
TEST_F(RefusedValues, SpanAndBias)
{
    const std::vector<std::string> refused = join(kRange, {"--fail-builtin", "putFloatValue"});
    check({join({"meth_calc_new_trans1_meas_end"}, refused),
           {"write_trans1_scale_in_upper_value"},
           {},
           {"trans1_scale_in_upper_value"}});
    check({join({"meth_calc_span"}, refused), {}, {"write_trans1_scale_in_lower_value"}, {"span"}});
    check({{"meth_set_trans1_bias_press_last", "--set", "trans1_bias_press=3", "--fail-builtin", "putFloatValue"},
           {},
           {},
           {"trans1_bias_press_last"}});
    for (const char* method : {"meth_save_values_offline", "meth_calc_new_trans1_meas_begin_trans1_meas_end"}) {
        check({join({method}, refused),
               {"write_trans1_scale_in_lower_value", "write_trans1_scale_in_upper_value"},
               {"write_trans1_bias_press"},
               kRangeValues});
        // Range and note move together.
        check({join({method}, join(kRange, {"--fail-builtin", "putFloatValue@3"})),
               {"write_trans1_scale_in_lower_value", "write_trans1_scale_in_upper_value"},
               {"write_trans1_bias_press"},
               kRangeValues});
        check({join({method}, join(kRange, {"--fail", "write_trans1_bias_press"})),
               {},
               {"write_trans1_scale_in_lower_value", "write_trans1_scale_in_upper_value"},
               {},
               kRangeValues});
    }
}

// The abort flag of the download list (its pre-read action ends aborted
// whatever the host asked), the preset alarm limits and the corrected
// hysteresis.
TEST_F(RefusedValues, FlagsAndLimits)
{
    check({{"pre_read_download_variables", "--set", "local_abort=1", "--fail-builtin", "putIntValue"},
           {"read_trans1_tab_actual_number", "read_trans1_lin_type"},
           {},
           {"local_abort"},
           {},
           true});
    check({{"meth_abort", "--fail-builtin", "putIntValue"}, {}, {}, {"local_abort"}});
    check({join({"method_preset_alarm"}, {"--fail-builtin", "putFloatValue"}),
           {"write_func1_AI_hi_hi_lim", "write_func1_AI_lo_lo_lim"},
           {},
           {"func1_AI_hi_hi_lim", "func1_AI_lo_lo_lim"}});
    for (const char* write : {"write_func1_AI_hi_hi_lim", "write_func1_AI_lo_lo_lim"})
        check({join({"method_preset_alarm"}, join(kLimits, {"--fail", write})),
               {},
               {},
               {"func1_AI_hi_hi_lim", "func1_AI_lo_lo_lim"}});
    check({{"method_check_func1_AI_alarm_hys", "--set", "func1_AI_alarm_hys=-1", "--fail-builtin", "putFloatValue"},
           {},
           {},
           {"func1_AI_alarm_hys"}});
}

}  // namespace
