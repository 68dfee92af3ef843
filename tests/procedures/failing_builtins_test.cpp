// A dialog or lookup builtin that fails stops every method that calls it: the
// method asks hasFailed straight after the call and gives up.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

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

}  // namespace
