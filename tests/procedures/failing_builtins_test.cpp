// A dialog or lookup builtin that fails stops every method that calls it: the
// method asks hasFailed straight after the call and gives up. A value the
// host refuses is never sent: every method that puts a value and then sends
// it gives up right after the refused put, or, told to go on, leaves the send
// out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/frame.h"

namespace {

constexpr const char* kBuiltins[] = {"getItemId", "selectFromList", "editVariableValue"};

TEST(FailingBuiltins, EveryMethodThatCallsOneAbortsRightAfterItFails)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    std::map<std::string, int> methodsPerBuiltin;
    for (const auto& item : frame.items()) {
        if (item->getcDefinition()->getKind() != DDKindMethod) continue;
        const std::string method = item->getcDefinition()->name().bytes();
        // Which of the builtins the method reaches when every answer is OK.
        std::set<std::string> called;
        for (const dtmframe::MethodCall& call : frame.runMethod(method).calls)
            if (call.context == 1) called.insert(call.name);

        for (const char* builtin : kBuiltins) {
            if (!called.count(builtin)) continue;
            SCOPED_TRACE(method + ", failing " + builtin);
            ++methodsPerBuiltin[builtin];
            dtmframe::MethodScript script;
            script.failingBuiltins = {builtin};
            const dtmframe::MethodRun run = frame.runMethod(method, script, {.runAbortMethods = false});
            const std::vector<std::string> texts = run.callTexts(1);
            std::size_t at = 0;
            while (at < run.calls.size() && !(run.calls[at].context == 1 && run.calls[at].name == builtin)) ++at;
            ASSERT_LT(at + 2, run.calls.size()) << ::testing::PrintToString(texts);
            EXPECT_EQ(run.calls[at + 1].name, "hasFailed") << ::testing::PrintToString(texts);
            EXPECT_EQ(run.calls[at + 2].name, "abortOnError") << ::testing::PrintToString(texts);
            EXPECT_TRUE(run.aborted);
            EXPECT_EQ(run.contextsCreated, run.contextsDeleted);
        }
    }
    for (const char* builtin : kBuiltins) EXPECT_GT(methodsPerBuiltin[builtin], 0) << builtin;
    for (const auto& [builtin, methods] : methodsPerBuiltin) std::cout << builtin << ": " << methods << " methods\n";
}

bool isPut(const std::string& builtin)
{
    return builtin == "putIntValue" || builtin == "putFloatValue" || builtin == "putLongValue";
}

// A put whose value a later write of the same context sends, before the
// variable is put again: which builtin, its call's number in the run (from 1,
// per builtin), the context, and the write's command.
struct SentPut {
    std::size_t at;
    std::string builtin;
    int number;
    int context;
    std::string command;
};

std::vector<SentPut> sentPuts(const dtmframe::Frame& frame, const dtmframe::MethodRun& run)
{
    std::vector<SentPut> found;
    std::map<std::string, int> numbers;
    for (std::size_t i = 0; i < run.calls.size(); ++i) {
        const dtmframe::MethodCall& put = run.calls[i];
        if (!isPut(put.name)) continue;
        const int number = ++numbers[put.name];
        const std::string& variable = put.arguments.at(0);
        for (std::size_t j = i + 1; j < run.calls.size(); ++j) {
            const dtmframe::MethodCall& later = run.calls[j];
            if (later.context != put.context) continue;
            if (isPut(later.name) && later.arguments.at(0) == variable) break;
            if (later.name != "writeCommand") continue;
            const dtmframe::CommandRelation* relation = frame.findCommandRelation(later.arguments.at(0));
            if (relation == nullptr) continue;
            const auto& sent = relation->requestVariables;
            if (std::find(sent.begin(), sent.end(), variable) == sent.end()) continue;
            found.push_back({i, put.name, number, put.context, later.arguments.at(0)});
            break;
        }
    }
    return found;
}

TEST(FailingBuiltins, ARefusedValueIsNeverSent)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    std::set<std::string> methods;
    for (const auto& item : frame.items()) {
        if (item->getcDefinition()->getKind() != DDKindMethod) continue;
        const std::string method = item->getcDefinition()->name().bytes();
        // The first answer 1 as well: "Yes" where a method asks before it sends.
        std::vector<std::string> firstCalls;
        for (const DDLong firstAnswer : {0, 1}) {
            dtmframe::MethodScript normal;
            normal.answers.push_back({firstAnswer, {}, false});
            const dtmframe::MethodRun run = frame.runMethod(method, normal, {.runAbortMethods = false});
            if (run.callTexts() == firstCalls) continue;
            firstCalls = run.callTexts();
            // One put per variable and write: the table methods repeat theirs per point.
            std::set<std::string> tried;
            for (const SentPut& put : sentPuts(frame, run)) {
                if (!tried.insert(run.calls[put.at].arguments.at(0) + " " + put.command).second) continue;
                methods.insert(method);
                const std::string what = method + ", refusing " + run.calls[put.at].text();
                SCOPED_TRACE(what);
                for (const bool goOn : {false, true}) {
                    dtmframe::MethodScript script;
                    script.answers.push_back({firstAnswer, {}, false});
                    script.failingCalls[put.builtin] = {put.number};
                    const dtmframe::MethodRun refused =
                        frame.runMethod(method, script, {.continueOnError = goOn, .runAbortMethods = false});
                    ASSERT_GT(refused.calls.size(), put.at + 1);
                    EXPECT_EQ(refused.calls[put.at].answer, "false");
                    // Up to the refused put the run is the same; the value is
                    // not sent before the variable is put again.
                    bool sent = false;
                    for (std::size_t j = put.at + 1; j < refused.calls.size(); ++j) {
                        const dtmframe::MethodCall& later = refused.calls[j];
                        if (later.context != put.context) continue;
                        if (isPut(later.name) && later.arguments.at(0) == refused.calls[put.at].arguments.at(0)) break;
                        sent = sent || (later.name == "writeCommand" && later.arguments.at(0) == put.command);
                    }
                    EXPECT_FALSE(sent) << goOn;
                    if (goOn) {
                        EXPECT_FALSE(refused.aborted);
                    } else {
                        EXPECT_EQ(refused.calls[put.at + 1].name, "abortOnError");
                        EXPECT_TRUE(refused.aborted);
                    }
                    EXPECT_EQ(refused.contextsCreated, refused.contextsDeleted);
                }
            }
        }
    }
    // The methods of every kind that send a value they put.
    for (const char* method :
         {"method_phys_factory_reset_params", "method_phys_factory_reset_warm", "method_phys_factory_reset_address",
          "meth_calibrate_reference", "post_write_upload_variables", "pre_write_upload_variables",
          "write_linearization_table", "read_linearization_table", "method_start_table_transfer",
          "method_end_table_transfer", "method_set_tab_entry", "method_set_tab_entry_30",
          "meth_calc_new_trans1_meas_end", "meth_save_values_offline",
          "meth_calc_new_trans1_meas_begin_trans1_meas_end", "method_preset_alarm"})
        EXPECT_TRUE(methods.count(method)) << method;
    std::cout << methods.size() << " methods send a value they put\n";
}

}  // namespace
