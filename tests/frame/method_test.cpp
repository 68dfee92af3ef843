/*
 * Runs methods of the fixture module through a Frame with scripted dialog answers and compares the
 * recorded builtin calls, as text and in order, with the expected ones. A MethodScript supplies
 * answers and forced builtin failures, RunOptions changes how failures and abort methods are
 * handled, and the returned MethodRun carries the call texts, the result and the context counts.
 * The tests cover a run to the end, aborts after a failed builtin or by the method itself, and the
 * defaults of an empty script. Effects on the data set and the device are read back from the Frame
 * after the run.
 */
#include <gtest/gtest.h>

#include "frame/frame.h"
#include "frame_test_support.h"

using namespace dtmframe;
using frame_test::kFixtureModule;
using frame_test::utf8;

namespace {

// Expected records of the locals set ahead of a dialog: x is 7 before acknowledge, 8 before
// editVariableValue and 9 before selectFromList, while 0 belongs to the abort method's own
// acknowledge. The u8 literals fix the bytes of the umlaut whatever character set the compiler
// uses for plain strings.
const std::string kLocals7 = utf8(u8"setLocalVariables(x=7, text=\"Rücksetzen\")");
const std::string kLocals8 = utf8(u8"setLocalVariables(x=8, text=\"Rücksetzen\")");
const std::string kLocals9 = utf8(u8"setLocalVariables(x=9, text=\"Rücksetzen\")");
const std::string kLocals0 = utf8(u8"setLocalVariables(x=0, text=\"Rücksetzen\")");

// The last count texts, in their order.
std::vector<std::string> tail(const std::vector<std::string>& texts, std::size_t count)
{
    // Capping count at the size keeps the start iterator inside the vector: asked for 5 of 3
    // texts, it returns all 3, and the comparison fails with a readable list.
    return {texts.end() - static_cast<std::ptrdiff_t>(std::min(count, texts.size())), texts.end()};
}

class MethodTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so values written to the data set or
    // device in one test do not reach the next.
    Frame frame{kFixtureModule};
};

}  // namespace

TEST_F(MethodTest, RecordsAScriptedRunInOrder)
{
    MethodScript script;
    // One answer per dialog, in call order: acknowledge returns 0, the edit returns 0 and stores
    // 2.5, the selection returns 2. The selection shows up later in putIntValue(test_counter, 12),
    // where entry 0 gives 10.
    script.answers = {{0, {}, false}, {0, CDDCommonVariant(2.5), false}, {2, {}, false}};
    const MethodRun run = frame.runMethod("test_method", script);

    EXPECT_EQ(run.callTexts(), (std::vector<std::string>{
                                   "beginMethod(0, test_method, 0) -> 0",
                                   "addAbortMethod(test_abort) -> true",
                                   kLocals7,
                                   "acknowledge(\"Start the test?\") -> 0",
                                   "hasFailed -> false",
                                   kLocals8,
                                   "editVariableValue(\"Enter the value\", test_value) -> 0, test_value=2.5",
                                   "hasFailed -> false",
                                   "getItemId(test_mode) -> 6",
                                   "hasFailed -> false",
                                   kLocals9,
                                   "selectFromList(\"Pick %{0}\", ids=[6], \"one;two;three\") -> 2",
                                   "hasFailed -> false",
                                   "putIntValue(test_counter, 12) -> true",
                                   "getFloatValue(test_value) -> 2.5",
                                   "putFloatValue(test_value, 5) -> true",
                                   "writeCommand(write_test_value) -> ok",
                                   "hasFailed -> false",
                                   "readCommand(read_test_value) -> ok",
                                   "hasFailed -> false",
                                   utf8(u8"displayMessage(\"Done, Größe\")"),
                                   "hasFailed -> false",
                                   "checkpoint",
                                   "getResult -> 0",
                               }));
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.abortMethods, std::vector<std::string>{"test_abort"});
    // test_abort was registered but a run that succeeds does not start it, so a single context is
    // created.
    EXPECT_EQ(run.contextsCreated, 1);
    EXPECT_EQ(run.contextsDeleted, 1);

    // The run worked on the data set and the device.
    EXPECT_EQ(frame.dataSet().value("test_counter").getLong(), 12);
    // The edit was answered with the double literal 2.5, yet the variable still holds a Float.
    EXPECT_EQ(frame.dataSet().value("test_value").getKind(), CDDCommonVariant::Float);
    EXPECT_EQ(frame.device().value("test_value").getFloat(), 5.0f);
    // ASSERT ends the test on a wrong count, before the indexing below could go out of range.
    ASSERT_EQ(frame.device().transfers().size(), 2u);
    EXPECT_EQ(frame.device().transfers()[0].direction, CommandDirection::Write);
    EXPECT_EQ(frame.device().transfers()[1].direction, CommandDirection::Read);
}

TEST_F(MethodTest, AFailedBuiltinAbortsTheRunAndRunsTheAbortMethod)
{
    struct Case {
        const char* what;
        // Takes both script and frame, as some failures are set up in the script and others on the
        // simulated device.
        std::function<void(MethodScript&, Frame&)> arrange;
        std::string failedCall;
    };
    // The recorded return value need not reveal a failure: the failed acknowledge still reads "->
    // 0" and displayMessage shows no result, so the hasFailed record that follows is what tells.
    const Case cases[] = {
        {"dialog failure", [](MethodScript& s, Frame&) { s.answers = {{0, {}, true}}; },
         "acknowledge(\"Start the test?\") -> 0"},
        {"unknown variable edited", [](MethodScript& s, Frame&) { s.failingBuiltins = {"editVariableValue"}; },
         "editVariableValue(\"Enter the value\", test_value) -> 0"},
        {"device refuses the write",
         [](MethodScript&, Frame& f) { f.device().setCommandFails("write_test_value"); },
         "writeCommand(write_test_value) -> failed"},
        {"device refuses the read", [](MethodScript&, Frame& f) { f.device().setCommandFails("read_test_value"); },
         "readCommand(read_test_value) -> failed"},
        {"message not shown", [](MethodScript& s, Frame&) { s.failingBuiltins = {"displayMessage"}; },
         utf8(u8"displayMessage(\"Done, Größe\")")},
    };
    for (const Case& c : cases) {
        // A refused command is set on the frame's device, so a shared frame would carry one case's
        // failure into the next.
        Frame fresh(kFixtureModule);
        MethodScript script;
        c.arrange(script, fresh);
        const MethodRun run = fresh.runMethod("test_method", script);
        // Calls are picked by context number: 1 is the method itself, 2 the abort method started
        // after it.
        const std::vector<std::string> main = run.callTexts(1);
        EXPECT_EQ(tail(main, 5), (std::vector<std::string>{c.failedCall, "hasFailed -> true", "abortOnError(0)",
                                                             "reportAbort(-2)", "getResult -> -1"}))
            << c.what;
        // The abort method ends with getResult 0, but the run keeps the -1 of the aborted method.
        EXPECT_EQ(run.result, -1) << c.what;
        EXPECT_TRUE(run.aborted) << c.what;
        EXPECT_EQ(run.callTexts(2), (std::vector<std::string>{"beginMethod(0, test_abort, 0) -> 0", kLocals0,
                                                                "acknowledge(\"Aborted\") -> 0",
                                                                "hasFailed -> false", "getResult -> 0"}))
            << c.what;
        EXPECT_EQ(run.contextsDeleted, run.contextsCreated) << c.what;
    }
}

TEST_F(MethodTest, ContinueOnErrorOnlyObservesTheFailure)
{
    frame.device().setCommandFails("write_test_value");
    RunOptions options;
    options.continueOnError = true;
    const MethodRun run = frame.runMethod("test_method", {}, options);
    const std::vector<std::string> texts = run.callTexts();
    const auto failed = std::find(texts.begin(), texts.end(), "writeCommand(write_test_value) -> failed");
    // Guards the dereferences below, which need a found element.
    ASSERT_NE(failed, texts.end());
    EXPECT_EQ(*(failed + 1), "hasFailed -> true");
    // The read directly after the failed check shows that no abortOnError came between.
    EXPECT_EQ(*(failed + 2), "readCommand(read_test_value) -> ok");
    EXPECT_EQ(texts.back(), "getResult -> 0");
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.contextsCreated, 1);
}

TEST_F(MethodTest, TheMethodsOwnAbortEndsTheRun)
{
    RunOptions options;
    // The method still registers test_abort, but with this option off no second context is created
    // for it.
    options.runAbortMethods = false;
    const MethodRun run = frame.runMethod("test_self_abort", {}, options);
    EXPECT_EQ(run.callTexts(), (std::vector<std::string>{"beginMethod(0, test_self_abort, 0) -> 0",
                                                          "addAbortMethod(test_abort) -> true", "checkpoint",
                                                          "abortMethod", "reportAbort(-2)", "getResult -> -1"}));
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.contextsCreated, 1);

    // A cancelled first dialog takes the same way out.
    MethodScript cancel;
    // Return code 1 without the failure flag: the method goes straight to abortMethod, with
    // neither hasFailed nor abortOnError in between.
    cancel.answers = {{1, {}, false}};
    const MethodRun cancelled = frame.runMethod("test_method", cancel, options);
    EXPECT_EQ(tail(cancelled.callTexts(), 4),
              (std::vector<std::string>{"acknowledge(\"Start the test?\") -> 1", "abortMethod", "reportAbort(-2)",
                                        "getResult -> -1"}));
}

TEST_F(MethodTest, ScriptedValuesAndUnknownNames)
{
    // An exhausted script answers OK and the first entry; an edit without a
    // value leaves the variable alone.
    const MethodRun run = frame.runMethod("test_method");
    const std::vector<std::string> texts = run.callTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "editVariableValue(\"Enter the value\", test_value) -> 0"),
              texts.end());
    // Selecting the first entry, index 0, gives 10 here, against 12 for index 2 in the scripted
    // run.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "putIntValue(test_counter, 10) -> true"), texts.end());
    // 1.5 is what the variable held before the edit.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "getFloatValue(test_value) -> 1.5"), texts.end());

    // test_value names a variable, not a method, and is refused just as the number 99 is.
    EXPECT_THROW(frame.runMethod("test_value"), FrameError);
    EXPECT_THROW(frame.runMethod(99), FrameError);
}
