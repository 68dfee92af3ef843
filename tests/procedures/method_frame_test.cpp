// The run frame every method shares: context lifetime, failure check, the
// method's own abort, locals before dialogs, parameterised entries, nested
// runs and exceptions that are not the frame's own.
#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "frame/frame.h"
#include "procedures/method_frame.h"
#include "procedures/method_script.h"

namespace procedure_tests {
namespace {

using Lines = std::vector<std::string>;

// The fixture adds no members; it only gives these tests their own group name. Everything used
// below comes from ProcedureTest: `script` is a reference to the host's own Script, so assigning a
// fresh Script{} resets the host in place without rebuilding the calculation object.
class MethodFrame : public ProcedureTest {};

// Compares the whole log, so a checkpoint, a failure check or a locals collection added to one of
// these bodies would break the test.
TEST_F(MethodFrame, EmptyBodyOpensBeginsAndClosesItsContext)
{
    for (DDLong id : {item_id::std_NodeAddress, item_id::std_LoadinDevice, item_id::std_LoadinPC,
                      item_id::std_Funktionsleiste, item_id::std_Statuszeile, item_id::std_Update,
                      item_id::meth_invisible, item_id::method_set}) {
        const std::string name = g_itemRegistry[id].name;
        script = Script{};
        // A fresh script also sets contextsCreated back to 0, so each run's only context takes
        // results[0] and the 42 has to come from getResult.
        script.results = {42};
        EXPECT_EQ(run(id, false, 3), 42) << name;
        // The 7 is the context value run() hands to executeMethod; the 3 is the host argument,
        // which has to reach beginMethod unchanged.
        EXPECT_EQ(script.log, (Lines{"create(7)", "begin(" + name + ",3)", "getResult", "delete"})) << name;
    }
}

// Runs one method twice with the same refused write. The only difference is continueOnError, which
// decides whether the true answer of hasFailed leads to abortOnError and reportAbort or the rest
// of the body runs.
TEST_F(MethodFrame, FailedWriteEndsTheRunUnlessTheHostGoesOn)
{
    script.results = {5};
    // Failures are keyed by the exact log line of the last noted call. The hasFailed line itself
    // is not noted that way, so asking again still answers for the write.
    script.failing = {"writeCommand(write_phys_factory_reset)"};
    EXPECT_EQ(run(item_id::method_phys_factory_reset_address), 5);
    // An aborted run still asks getResult before the context is deleted, which is why the call
    // above returns 5 and not an error code.
    EXPECT_EQ(script.log, (Lines{"create(7)", "begin(method_phys_factory_reset_address,0)",
                                 "putIntValue(phys_factory_reset,2712)", "writeCommand(write_phys_factory_reset)",
                                 "hasFailed", "abortOnError(0)", "reportAbort(-2)", "getResult", "delete"}));

    // Only the log and the context counter are reset, so the failing write and the result 5 stay
    // in force. Without the counter at 0 the second context would take index 1, past the end of
    // results, and return 0.
    script.log.clear();
    script.contextsCreated = 0;
    EXPECT_EQ(run(item_id::method_phys_factory_reset_address, true), 5);
    EXPECT_EQ(script.log, (Lines{"create(7)", "begin(method_phys_factory_reset_address,0)",
                                 "putIntValue(phys_factory_reset,2712)", "writeCommand(write_phys_factory_reset)",
                                 "hasFailed", "checkpoint", "checkpoint", "getResult", "delete"}));
}

// A failed get ends the run whatever the host asked: outside a read or write
// action the user is told which value could not be read first; in one the
// run ends at once, as at any failed step, and so it does at a failed abort
// method registration, which elsewhere goes on unasked. A get for a body that
// copes with a missing value answers none outside an action.
TEST_F(MethodFrame, AFailedGetEndsTheRun)
{
    using procedures::MethodRun;
    // Only the English part is needed, because the scripted context cuts a prompt at its first
    // language tag before logging it.
    const std::string notRead = " could not be read. The procedure was stopped without using it; settings are "
                                "possibly not completed.";
    struct Case {
        // Serves twice: it is the log line set to fail, and the first line expected after the
        // context has begun.
        std::string line;
        void (*call)(MethodRun&);
        Lines outside;  // what follows the call outside an action
    };
    const Lines ended = {"hasFailed", "abortOnError(0)", "reportAbort(-2)"};
    // The first hasFailed answers true for the get. The one that opens `ended` comes after the
    // dialog and answers false, since the acknowledge line is not set to fail; the run must abort
    // all the same, so the failure of the get may not be forgotten while the dialog is shown.
    const auto endedTelling = [&](const std::string& text) {
        Lines lines = {"hasFailed", "locals()", "acknowledge(" + text + ")"};
        lines.insert(lines.end(), ended.begin(), ended.end());
        return lines;
    };
    const Case cases[] = {
        {"getIntValue(phys_write_locking_BACKUP)",
         [](MethodRun& run) { run.getIntValue(item_id::phys_write_locking_BACKUP); },
         endedTelling("The value of Write Locking" + notRead)},
        {"getFloatValue(trans1_lin_table_x)", [](MethodRun& run) { run.getFloatValue(item_id::trans1_lin_table_x); },
         endedTelling("The value of V3H8   Input Level" + notRead)},
        {"getLongValue(trans1_lin_type)", [](MethodRun& run) { run.getLongValue(item_id::trans1_lin_type); },
         endedTelling("The value of Characterization Type" + notRead)},
        {"getCurrentValue", [](MethodRun& run) { run.getCurrentValue(); },
         endedTelling("The measured value" + notRead)},
        {"getIntValue(trans1_tab_entry)",
         [](MethodRun& run) {
             // The abort is a probe: if the missing value came back as something that tests true,
             // an abortMethod line would show up in the log.
             if (run.getIntValueIfGiven(item_id::trans1_tab_entry)) run.abortMethod();
         },
         {"hasFailed", "checkpoint"}},
        {"getFloatValue(func1_AI_hi_hi_lim)",
         [](MethodRun& run) {
             if (run.getFloatValueIfGiven(item_id::func1_AI_hi_hi_lim)) run.abortMethod();
         },
         {"hasFailed", "checkpoint"}},
        {"addAbortMethod(meth_abort)", [](MethodRun& run) { run.addAbortMethod(item_id::meth_abort); },
         {"checkpoint"}},
    };
    // The 7 cases each run with two definitions and both host wishes, 28 runs in all. The expected
    // lines depend on the definition but not on goOn, which is the point of the test.
    for (const Case& c : cases) {
        for (const DDLong id : {item_id::post_write_upload_variables, item_id::method_phys_factory_reset_warm}) {
            for (const bool goOn : {false, true}) {
                // The body is the lambda below in either case, so only the definition tells the
                // frame whether it is inside a read or write action. Here
                // post_write_upload_variables is the action and the warm reset is not.
                const bool action = id == item_id::post_write_upload_variables;
                script = Script{};
                script.failing = {c.line};
                CDDMethod method(*definition(id));
                const procedures::RunOutcome outcome = procedures::runMethodWithOutcome(
                    calculation, {7, &method, 0, goOn, &host}, [&c](MethodRun& run) {
                        c.call(run);
                        // Marks that the run got past the call: a run ended by the failure never
                        // logs this checkpoint.
                        run.checkpoint();
                    });
                Lines tail = {c.line};
                const Lines& after = action ? ended : c.outside;
                tail.insert(tail.end(), after.begin(), after.end());
                // Drops create and begin at the front and getResult and delete at the back, which
                // leaves the lines caused by the call and the checkpoint after it.
                EXPECT_EQ(Lines(script.log.begin() + 2, script.log.end() - 2), tail) << c.line << action << goOn;
                // The outcome has to agree with the log: aborted exactly when the last expected
                // line is the abort report.
                EXPECT_EQ(outcome.aborted, tail.back() == "reportAbort(-2)") << c.line << goOn;
            }
        }
    }
}

// The value a failed get left unread is named as the user sees it: by its
// label, in each language by the label's part in it (else its first), or
// by its name where it has no label.
TEST_F(MethodFrame, AFailedGetNamesTheValueByItsLabel)
{
    // Each `told` entry is a fragment to be found somewhere in the one multilingual prompt. For
    // trans1_lin_table_x the French and Spanish fragments carry the first label part, while the
    // German one carries its own.
    const struct {
        DDLong variable;
        std::vector<std::string> told;
    } cases[] = {
        {item_id::trans1_lin_type,
         {"The value of Characterization Type could not be read. ", "  |de|Der Wert von Kennlinientyp konnte nicht",
          "leggere il valore di Tipo curve caratteristiche. L'operazione"}},
        {item_id::trans1_lin_table_x,
         {"The value of V3H8   Input Level could not", "|de|Der Wert von V3H8   Eingabe F",
          "|fr|La valeur de V3H8   Input Level n'a pas pu", "leer el valor de V3H8   Input Level. El procedimiento"}},
        {item_id::dummy_float_value,
         {"The value of dummy_float_value could not", "|de|Der Wert von dummy_float_value konnte"}},
    };
    for (const auto& c : cases) {
        const std::string name = g_itemRegistry[c.variable].name;
        script = Script{};
        // All three variables are read through getFloatValue, whatever getter suits them
        // elsewhere, so one failing line pattern serves every case.
        script.failing = {"getFloatValue(" + name + ")"};
        CDDMethod method(*definition(item_id::method_phys_factory_reset_warm));
        procedures::runMethodWithOutcome(calculation, {7, &method, 0, false, &host},
                                         [&c](procedures::MethodRun& run) { run.getFloatValue(c.variable); });
        // Has to be an ASSERT, because the loop below indexes prompts[0]. The prompts list keeps
        // the whole text, whereas the log has only the English part.
        ASSERT_EQ(script.prompts.size(), 1u) << name;
        for (const std::string& part : c.told)
            EXPECT_NE(script.prompts[0].find(part), std::string::npos) << part << "\n" << script.prompts[0];
    }
}

// Unlike a failed step, the method's own abort goes through abortMethod and not abortOnError, but
// it ends in the same reportAbort(-2) and getResult.
TEST_F(MethodFrame, OwnAbortSkipsTheRestAndStillReturnsTheResult)
{
    script.results = {9};
    script.answers = {1};
    EXPECT_EQ(run(item_id::meth_set_unit_to_bus), 9);
    EXPECT_EQ(script.log,
              (Lines{"create(7)", "begin(meth_set_unit_to_bus,0)", "addAbortMethod(meth_abort)", "locals(ret=0)",
                     "acknowledge(Apply the unit!)", "hasFailed", "abortMethod", "reportAbort(-2)", "getResult",
                     "delete"}));
}

TEST_F(MethodFrame, LocalsBeforeADialogCarryTheirValuesAtThatMoment)
{
    run(item_id::method_phys_factory_reset_warm);
    ASSERT_EQ(script.locals.size(), 1u);
    // The number is compared as text because the context renders each local into a string when the
    // collection is handed over; a later change to the variable could not alter this record.
    EXPECT_EQ(script.locals[0],
              (Locals{{"sz", "Warm start|de|Warmstart|fr|Démarrage à chaud|it|Avvio a caldo|sp|Arranque en caliente"},
                      {"iLen", "512"}}));
    EXPECT_EQ(script.prompts, (Lines{script.locals[0][0].second}));

    // Methods without locals hand an empty collection.
    for (DDLong id : {item_id::method_phys_factory_reset_params, item_id::meth_abort}) {
        // The expected value is one collection with nothing in it. A run that never called
        // setLocalVariables would leave the outer vector empty and fail here.
        script = Script{};
        run(id);
        EXPECT_EQ(script.locals, (std::vector<Locals>{Locals{}})) << id;
    }
}

TEST_F(MethodFrame, ParameterisedEntriesPassTheFirstNamedParameter)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> parameters;
        int expected;
        DDLong read;  // the variable whose value was read, once; 0 for none
    };
    // 403 in the table below is the ID of trans1_lin_type, so a parameter naming it must yield
    // 240, the variable's value, and not 403.
    host.values[item_id::trans1_lin_type] = CDDCommonVariant(240);
    host.values[kHighestItemId] = CDDCommonVariant(77);
    const Case cases[] = {
        {"own integer", {{"", 7}, {"other", 403}}, 7, 0},
        {"variable by ID", {{"lin_type", 403}}, 240, item_id::trans1_lin_type},
        {"the highest ID", {{"device_id", kHighestItemId}}, 77, kHighestItemId},
        {"the ID past the highest", {{"lin_type", kHighestItemId + 1}}, 0, 0},
        {"ID 0", {{"lin_type", 0}}, 0, 0},
        {"ID of no item", {{"lin_type", 5000}}, 0, 0},
        {"no parameter", {}, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case builds its own definition, so parameters added for one case cannot reach the
        // next.
        CDDDefinition definition(item_id::method_calc_tab_max, "method_calc_tab_max", DDKindMethod);
        for (const auto& [name, value] : c.parameters)
            definition.getNamedParameters()->Add(CDDNamedVariant(name, CDDCommonVariant(value)));
        CDDMethod method(definition);
        host.valueReads.clear();
        EXPECT_EQ(procedures::methodParameterValue(calculation, 7, &method), c.expected) << c.what;
        // Comparing the whole map checks that no other variable was read and none twice. For an ID
        // out of range or without an item it must be empty: the answer 0 has to come without
        // asking the host.
        std::map<DDLong, int> reads;
        if (c.read != 0) reads[c.read] = 1;
        EXPECT_EQ(host.valueReads, reads) << c.what;
    }
    // The host outlives TearDown, which counts the live library objects, so the values put in
    // above are dropped here and not left to its destructor.
    host.values.clear();
}

TEST_F(MethodFrame, ParameterisedEntriesRunTheirConstantBodies)
{
    for (auto [id, statement] : {std::pair{item_id::method_calc_tab_max, "putIntValue(trans1_tab_max_number,31)"},
                                 std::pair{item_id::method_calc_tab_min, "putIntValue(trans1_tab_min_number,2)"}}) {
        // The `this->` is needed: the local variable being declared already hides the fixture's
        // definition() inside its own initializer.
        CDDDefinition definition(*this->definition(id));
        definition.getNamedParameters()->Add(CDDNamedVariant("value", CDDCommonVariant(403)));
        CDDMethod method(definition);
        script = Script{};
        script.results = {4};
        EXPECT_EQ(calculation.executeMethod(7, &method, 0, false), 4);
        // The parameter 403 must leave no trace: the bodies write their fixed 31 and 2.
        EXPECT_EQ(statements(), (Lines{statement, "checkpoint"}));
    }
}

TEST_F(MethodFrame, OtherExceptionsPassOutWithTheContextDeleted)
{
    // The context logs the line before it throws, so the exception leaves from the middle of the
    // method body.
    script.throwAt = "writeCommand(write_phys_factory_reset)";
    EXPECT_THROW(run(item_id::method_phys_factory_reset_warm), std::runtime_error);
    // Deletion during unwinding is the last thing logged. The frame must neither ask for a result
    // nor report this as an abort, because the exception is the caller's to handle.
    EXPECT_EQ(script.log.back(), "delete");
    EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "getResult"), 0);
    EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "reportAbort(-2)"), 0);
}

TEST_F(MethodFrame, NoContextFromTheHostRunsNothing)
{
    // The host logs the request before it answers null, so a lone create line shows that nothing
    // was begun or deleted. The -1 comes from the frame, as there is no context to ask.
    script.noContext = true;
    EXPECT_EQ(run(item_id::meth_abort), -1);
    EXPECT_EQ(script.log, (Lines{"create(7)"}));
}

// 540 runs the statements of 539 in a second context. When that run aborts,
// the outer run puts back what the device did not take and aborts as well.
TEST_F(MethodFrame, NestedRunOpensItsOwnContextAndPassesItsAbortOn)
{
    // With the measured value 1.5 and the last bias 1, the shift is 0.5, so the range 0 to 10
    // becomes -0.5 to 9.5.
    const std::map<std::string, double> range = {
        {"trans1_bias_press_last", 1}, {"trans1_scale_in_lower_value", 0}, {"trans1_scale_in_upper_value", 10}};
    // Contexts take results in order of creation: 11 belongs to the outer run and 22 to the nested
    // one. The host must get 11.
    script.results = {11, 22};
    script.currentValue = 1.5;
    script.store = range;
    script.failing = {"writeCommand(write_trans1_bias_press)"};
    EXPECT_EQ(run(item_id::meth_calc_new_trans1_meas_begin_trans1_meas_end, false, 6), 11);
    // The first delete closes the nested context; the lines after it belong to the outer run. That
    // run logs no reads of its own, so the old values it puts back are those the nested run read
    // before shifting the range.
    const Lines expected = {
        "create(7)",
        "begin(meth_calc_new_trans1_meas_begin_trans1_meas_end,6)",
        "create(7)",
        "begin(meth_calc_new_trans1_meas_begin_trans1_meas_end,6)",
        "getCurrentValue",
        "hasFailed",
        "getFloatValue(trans1_bias_press_last)",
        "hasFailed",
        "getFloatValue(trans1_scale_in_lower_value)",
        "hasFailed",
        "getFloatValue(trans1_scale_in_upper_value)",
        "hasFailed",
        "putFloatValue(trans1_scale_in_lower_value,-0.5)",
        "putFloatValue(trans1_scale_in_upper_value,9.5)",
        "putFloatValue(trans1_bias_press_last,1.5)",
        "checkpoint",
        "writeCommand(write_trans1_bias_press)",
        "hasFailed",
        "abortOnError(0)",
        "reportAbort(-2)",
        "getResult",
        "delete",
        "putFloatValue(trans1_scale_in_lower_value,0)",
        "putFloatValue(trans1_scale_in_upper_value,10)",
        "putFloatValue(trans1_bias_press_last,1)",
        "reportAbort(-2)",
        "getResult",
        "delete",
    };
    EXPECT_EQ(script.log, expected);

    // Once a range end reached the device, the new range and note stay, for a
    // retry to complete; a nested run that ends normally ends the outer one
    // normally.
    struct Case {
        const char* failing;
        Lines restored;
    };
    const Case cases[] = {
        {"writeCommand(write_trans1_scale_in_upper_value)", {"reportAbort(-2)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        script = Script{};
        script.currentValue = 1.5;
        script.store = range;
        script.failing = {c.failing};
        run(item_id::meth_calc_new_trans1_meas_begin_trans1_meas_end);
        // The nested context is deleted before the outer one, so the first delete marks where the
        // outer run takes over again.
        const auto inner = std::find(script.log.begin(), script.log.end(), "delete");
        ASSERT_NE(inner, script.log.end());
        Lines outer(std::next(inner), script.log.end());
        // What remains is the outer run's own work: just the abort report after a refused upper
        // range write, with no values put back, and nothing after a normal end.
        outer.resize(outer.size() - 2);  // getResult, delete
        EXPECT_EQ(outer, c.restored) << c.failing;
    }
}

// In a frame: the run that shifts the range answers aborted when the device
// refuses the bias pressure, and the data set holds what it held before.
TEST(NestedRunInAFrame, FailedWriteLeavesTheDataSetAsTheDeviceHasIt)
{
    dtmframe::Frame frame{std::filesystem::path(TVQ_MODULE_PATH)};
    const std::pair<const char*, float> before[] = {
        {"trans1_bias_press_last", 1.0f}, {"trans1_scale_in_lower_value", 0.0f}, {"trans1_scale_in_upper_value", 10.0f}};
    // The values 1, 0 and 10 are exact as float, so comparing them with getDouble further down
    // needs no tolerance.
    for (const auto& [name, value] : before) frame.dataSet().set(name, CDDCommonVariant(value));
    frame.device().setCommandFails("write_trans1_bias_press");

    dtmframe::MethodScript script;
    script.currentValues = {1.5};
    const dtmframe::MethodRun run = frame.runMethod("meth_calc_new_trans1_meas_begin_trans1_meas_end", script);
    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.result, -1);
    // Two contexts show that the nested run took place here too; equal counts show that the abort
    // left neither open.
    EXPECT_EQ(run.contextsCreated, 2);
    EXPECT_EQ(run.contextsDeleted, 2);
    for (const auto& [name, value] : before) EXPECT_EQ(frame.dataSet().value(name).getDouble(), value) << name;

    // Once the device takes it, the same run shifts the range.
    frame.device().setCommandFails("write_trans1_bias_press", false);
    // This run starts from the restored 1, 0 and 10. Had the failed run left its shifted values
    // behind, the results below would differ.
    EXPECT_FALSE(frame.runMethod("meth_calc_new_trans1_meas_begin_trans1_meas_end", script).aborted);
    // One range end is checked in the data set and the other in the device, so the shift must have
    // arrived on both sides.
    EXPECT_EQ(frame.dataSet().value("trans1_scale_in_lower_value").getDouble(), -0.5);
    EXPECT_EQ(frame.device().value("trans1_scale_in_upper_value").getDouble(), 9.5);
}

}  // namespace
}  // namespace procedure_tests
