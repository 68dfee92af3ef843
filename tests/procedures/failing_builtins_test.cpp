// A dialog or lookup builtin that fails stops every method that calls it: the
// method asks hasFailed straight after the call and gives up. A value the
// host refuses is never sent: every method that puts a value and then sends
// it gives up right after the refused put, or, told to go on, leaves the send
// out; and no message states a result that a refused put or a failed command
// kept from coming. A value the host could not give (a failed get) is never
// put, sent or copied, whatever the host answered for it. A range shift that
// a failure broke is completed by a retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/text.h"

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

// The values every method of the sweep starts from: the module's own, and
// those that lead the methods down their other branches; the device's own
// where they differ from the data set's.
struct StartValues {
    const char* name;
    std::vector<std::pair<const char*, CDDCommonVariant>> values;
    std::vector<std::pair<const char*, CDDCommonVariant>> device = {};
};

const std::vector<StartValues> kStartValues = {
    {"start values", {}},
    {"user table", {{"trans1_lin_type", CDDCommonVariant(1)}, {"trans1_tab_actual_number", CDDCommonVariant(5)}}},
    {"square root", {{"trans1_lin_type", CDDCommonVariant(10)}}},
    {"level, cylinder", {{"trans1_lin_type", CDDCommonVariant(20)}}},
    {"level, semi-automatic table",
     {{"trans1_lin_type", CDDCommonVariant(240)}, {"trans1_lin_tab_edit_mode", CDDCommonVariant(2)}}},
    {"hysteresis out of the span",
     {{"func1_AI_hi_hi_lim", CDDCommonVariant(100.0f)}, {"func1_AI_alarm_hys", CDDCommonVariant(-1.0f)}}},
    {"Good qualities in manual mode",
     {{"func1_AI_simulate_status_quality", CDDCommonVariant(32)},
      {"func1_AI_target_mode", CDDCommonVariant(16)},
      {"func1_AI_out_status_quality", CDDCommonVariant(48)}}},
    {"initialising, download aborted",
     {{"phys_matrix_error_code", CDDCommonVariant(103)}, {"local_abort", CDDCommonVariant(1)}}},
    {"range noted at 1",
     {{"trans1_bias_press_last", CDDCommonVariant(1.0f)}, {"trans1_scale_in_upper_value", CDDCommonVariant(10.0f)}}},
    {"software revision 2.17 in the device",
     {},
     {{"phys_software_rev_001", CDDCommonVariant(int{'2'})},
      {"phys_software_rev_002", CDDCommonVariant(int{'.'})},
      {"phys_software_rev_003", CDDCommonVariant(int{'1'})},
      {"phys_software_rev_004", CDDCommonVariant(int{'7'})}}},
};

// The user's answers, first to last: OK or the first entry, Yes, and the
// choices of the pointer resets confirmed.
const std::vector<std::vector<DDLong>> kAnswers = {{0}, {1}, {0, 1}, {1, 1}, {2, 1}};

// Messages that state a result, by their English start: shown only when the
// result came. Null: any failure before them makes them false; else only a
// failure of this command, whose reply they show.
struct ResultMessage {
    const char* start;
    const char* falseAfter;
};
const ResultMessage kResultMessages[] = {
    {"The error signal hysteresis is invalid and will be set", nullptr},
    {"All points are read from device", nullptr},
    {"All points are written to device", nullptr},
    {"Reference pressure calibration was successfully processed", nullptr},
    {"Pointer max (R) is reset", nullptr},
    {"Pointer min (R) is reset", nullptr},
    {"Pointers max (R) & min (R) are reset", nullptr},
    {"lin_tab_status_", "read_trans1_tab_status"},
};

bool isMessage(const std::string& builtin) { return builtin == "acknowledge" || builtin == "displayMessage"; }

const ResultMessage* resultMessage(const dtmframe::MethodCall& call)
{
    if (!isMessage(call.name) || call.arguments.empty()) return nullptr;
    for (const ResultMessage& message : kResultMessages)
        if (call.arguments[0].find(message.start) <= 1) return &message;  // after the opening quote
    return nullptr;
}

// The data set and the device as they were, put back before each run.
class StartState {
public:
    explicit StartState(dtmframe::Frame& frame)
        : m_frame(frame), m_data(frame.dataSet().values()), m_device(frame.device().parameters().values())
    {
    }
    void restore(const StartValues& start)
    {
        for (const auto& [name, value] : m_data) m_frame.dataSet().set(name, value);
        for (const auto& [name, value] : m_device) m_frame.device().parameters().set(name, value);
        m_frame.device().clearHeld();
        m_frame.device().clearTransfers();
        for (const auto& [name, value] : start.values) ASSERT_TRUE(m_frame.dataSet().assign(name, value)) << name;
        for (const auto& [name, value] : start.device) ASSERT_TRUE(m_frame.device().preset(name, value)) << name;
    }

private:
    dtmframe::Frame& m_frame;
    dtmframe::DataSet::Values m_data;
    dtmframe::DataSet::Values m_device;
};

// The path a run took: each builtin with the item or text it was given.
std::vector<std::string> path(const dtmframe::MethodRun& run)
{
    std::vector<std::string> steps;
    for (const dtmframe::MethodCall& call : run.calls)
        steps.push_back(call.name + (call.arguments.empty() ? "" : " " + call.arguments[0]));
    return steps;
}

bool isCommand(const std::string& builtin) { return builtin == "readCommand" || builtin == "writeCommand"; }

// The methods' paths under the sweep: every method under every start value
// and answer, each path once; `body(method, start, normal, run)` gets the
// script of the answers and the run. Answers the paths by method.
template <class Body>
std::map<std::string, std::set<std::vector<std::string>>> sweepPaths(dtmframe::Frame& frame, StartState& state,
                                                                     Body body)
{
    std::map<std::string, std::set<std::vector<std::string>>> swept;
    for (const auto& item : frame.items()) {
        if (item->getcDefinition()->getKind() != DDKindMethod) continue;
        const std::string method = item->getcDefinition()->name().bytes();
        for (const StartValues& start : kStartValues) {
            for (const std::vector<DDLong>& answers : kAnswers) {
                dtmframe::MethodScript normal;
                for (const DDLong answer : answers) normal.answers.push_back({answer, {}, false});
                normal.currentValues = {1.5, 1.5};
                state.restore(start);
                const dtmframe::MethodRun run = frame.runMethod(method, normal, {.runAbortMethods = false});
                if (swept[method].insert(path(run)).second) body(method, start, normal, run);
            }
        }
    }
    return swept;
}

// The position of the number-th call of builtin, or the calls' count.
std::size_t callAt(const dtmframe::MethodRun& run, const std::string& builtin, int number)
{
    for (std::size_t i = 0; i < run.calls.size(); ++i)
        if (run.calls[i].name == builtin && --number == 0) return i;
    return run.calls.size();
}

// The methods the module's variables and menus name as read or write
// actions: the host runs them around its own transfer, which relies on what
// they prepare or restore.
std::set<std::string> transferActions(dtmframe::Frame& frame)
{
    std::set<std::string> actions;
    const auto add = [&](const CDDDefinitionList* list) {
        if (list == nullptr) return;
        for (std::size_t i = 0; i < list->getCount(); ++i) actions.insert(list->getAt(i).name().bytes());
    };
    for (const auto& item : frame.items()) {
        const CDDDefinition& definition = *item->getcDefinition();
        if (definition.getKind() == DDKindVariable) {
            const auto variable = frame.calculateAs<CDDVariable>(definition.getID());
            for (const CDDDefinitionList* list : {variable->getPreReadActions(), variable->getPostReadActions(),
                                                  variable->getPreWriteActions(), variable->getPostWriteActions()})
                add(list);
        } else if (definition.getKind() == DDKindMenu) {
            const auto menu = frame.calculateAs<CDDMenu>(definition.getID());
            for (const CDDDefinitionList* list : {menu->getPreReadActions(), menu->getPostReadActions(),
                                                  menu->getPreWriteActions(), menu->getPostWriteActions()})
                add(list);
        }
    }
    return actions;
}

// Every method under every start value and answer, and in each run every put
// refused in turn and every command failed in turn, without and with leave
// to go on: a refused value is never sent before it is put again, and no
// message states a result that a failure before it kept from coming. A put
// whose value a later write sends ends the run right after it, or, told to
// go on, leaves the send out, unless it is a transfer action, which goes on
// past no failure.
TEST(FailingBuiltins, ARefusedValueIsNeverSent)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    StartState state(frame);
    const std::set<std::string> actions = transferActions(frame);
    std::set<std::string> sendingMethods;
    std::set<std::string> shownResults;
    int runs = 0;
    std::map<std::string, int> failures;  // puts and commands failed, by builtin
    const auto swept = sweepPaths(frame, state, [&](const std::string& method, const StartValues& start,
                                                    const dtmframe::MethodScript& normal,
                                                    const dtmframe::MethodRun& run) {
        for (const dtmframe::MethodCall& call : run.calls)
            if (const ResultMessage* message = resultMessage(call)) shownResults.insert(message->start);

        // Every put and command of the run, by builtin and number.
        std::vector<std::pair<std::string, int>> failing;
        std::map<std::string, int> numbers;
        for (const dtmframe::MethodCall& call : run.calls)
            if (isPut(call.name) || isCommand(call.name)) failing.emplace_back(call.name, ++numbers[call.name]);
        const std::vector<SentPut> sent = sentPuts(frame, run);
        for (const auto& [builtin, number] : failing) {
            ++failures[builtin];
            const auto sentPut = std::find_if(sent.begin(), sent.end(), [&](const SentPut& put) {
                return put.builtin == builtin && put.number == number;
            });
            if (sentPut != sent.end()) sendingMethods.insert(method);
            for (const bool goOn : {false, true}) {
                dtmframe::MethodScript script = normal;
                script.failingCalls[builtin] = {number};
                state.restore(start);
                const dtmframe::MethodRun failed =
                    frame.runMethod(method, script, {.continueOnError = goOn, .runAbortMethods = false});
                ++runs;
                const std::size_t at = callAt(failed, builtin, number);
                ASSERT_LT(at, failed.calls.size());
                const dtmframe::MethodCall& failure = failed.calls[at];
                SCOPED_TRACE(method + " under " + start.name + ", failing " + failure.text() +
                             (goOn ? ", going on" : ""));
                EXPECT_EQ(failed.contextsCreated, failed.contextsDeleted);

                for (std::size_t j = at + 1; j < failed.calls.size(); ++j) {
                    const dtmframe::MethodCall& later = failed.calls[j];
                    if (const ResultMessage* message = resultMessage(later)) {
                        const bool madeFalse =
                            message->falseAfter == nullptr ||
                            (isCommand(builtin) && failure.arguments.at(0) == message->falseAfter);
                        EXPECT_FALSE(madeFalse) << later.text();
                    }
                }
                if (!isPut(builtin)) continue;
                EXPECT_EQ(failure.answer, "false");
                // The refused value is not sent before the variable is put again.
                const std::string& variable = failure.arguments.at(0);
                for (std::size_t j = at + 1; j < failed.calls.size(); ++j) {
                    const dtmframe::MethodCall& later = failed.calls[j];
                    if (isPut(later.name) && later.arguments.at(0) == variable) break;
                    if (later.name != "writeCommand") continue;
                    const dtmframe::CommandRelation* relation =
                        frame.findCommandRelation(later.arguments.at(0));
                    ASSERT_NE(relation, nullptr) << later.text();
                    const auto& values = relation->requestVariables;
                    EXPECT_EQ(std::find(values.begin(), values.end(), variable), values.end()) << later.text();
                }
                if (sentPut == sent.end()) continue;
                if (goOn && !actions.count(method)) {
                    EXPECT_EQ(failed.aborted, run.aborted);
                } else {
                    EXPECT_EQ(failed.calls[at + 1].name, "abortOnError");
                    EXPECT_TRUE(failed.aborted);
                }
            }
        }
    });
    // The methods of every kind that send a value they put.
    for (const char* method :
         {"method_phys_factory_reset_params", "method_phys_factory_reset_warm", "method_phys_factory_reset_address",
          "meth_calibrate_reference", "post_write_upload_variables", "pre_write_upload_variables",
          "write_linearization_table", "read_linearization_table", "method_start_table_transfer",
          "method_end_table_transfer", "method_set_tab_entry", "method_set_tab_entry_30",
          "meth_calc_new_trans1_meas_end", "meth_save_values_offline",
          "meth_calc_new_trans1_meas_begin_trans1_meas_end", "method_preset_alarm"})
        EXPECT_TRUE(sendingMethods.count(method)) << method;
    // Every result message is reached.
    for (const ResultMessage& message : kResultMessages)
        EXPECT_TRUE(shownResults.count(message.start)) << message.start;
    std::size_t paths = 0;
    for (const auto& [method, methodPaths] : swept) paths += methodPaths.size();
    std::cout << sendingMethods.size() << " methods send a value they put; " << paths << " paths of " << swept.size()
              << " methods; failed in turn:";
    for (const auto& [builtin, count] : failures) std::cout << " " << count << " " << builtin;
    std::cout << "; " << runs << " runs\n";
}

// A locked device that selects entry 3 behind a data set of the module's own
// values, and the same device as the data set knows it, with a locking saved
// as not locked; and the user table at its last point, where the closing
// action closes and the count is taken over, with a locking saved as locked.
const std::vector<StartValues> kActionStarts = {
    {"a locked device at entry 3",
     {},
     {{"phys_write_locking", CDDCommonVariant(0)}, {"trans1_tab_entry", CDDCommonVariant(3)}}},
    {"a locked device at entry 3 that the data set knows",
     {{"phys_write_locking", CDDCommonVariant(0)},
      {"trans1_tab_entry", CDDCommonVariant(3)},
      {"phys_write_locking_BACKUP", CDDCommonVariant(2457)}},
     {{"phys_write_locking", CDDCommonVariant(0)}, {"trans1_tab_entry", CDDCommonVariant(3)}}},
    {"the user table at its last point",
     {{"trans1_lin_type", CDDCommonVariant(1)},
      {"trans1_tab_actual_number", CDDCommonVariant(5)},
      {"trans1_tab_coordinate_number_loc", CDDCommonVariant(5)},
      {"trans1_tab_entry", CDDCommonVariant(5)},
      {"phys_write_locking_BACKUP", CDDCommonVariant(0)}},
     {{"trans1_lin_type", CDDCommonVariant(1)},
      {"trans1_tab_actual_number", CDDCommonVariant(5)},
      {"trans1_tab_entry", CDDCommonVariant(5)}}},
};

// The builtins that only a transfer action checks: the gets and the abort method's registration.
bool isCheckedInAnAction(const std::string& builtin)
{
    return builtin == "getIntValue" || builtin == "getFloatValue" || builtin == "getLongValue" ||
           builtin == "getCurrentValue" || builtin == "addAbortMethod";
}

// How an action's run is made to fail: one call of a builtin, or every
// command from one on, as when the link to the device is lost.
struct ActionFailure {
    std::string name;
    dtmframe::MethodScript script;
    std::size_t lostAt = 0;  // the command (from 1, reads and writes together) the link is lost at; 0: none
};

std::vector<ActionFailure> actionFailures(const dtmframe::MethodRun& normal)
{
    const auto commands = static_cast<int>(
        std::count_if(normal.calls.begin(), normal.calls.end(), [](const auto& call) { return isCommand(call.name); }));
    std::vector<ActionFailure> failures;
    std::map<std::string, int> numbers;
    int sent = 0;
    for (const dtmframe::MethodCall& call : normal.calls) {
        if (!isPut(call.name) && !isCommand(call.name) && !isCheckedInAnAction(call.name)) continue;
        const int number = ++numbers[call.name];
        ActionFailure one{call.name + "@" + std::to_string(number), {}};
        one.script.failingCalls[call.name] = {number};
        failures.push_back(std::move(one));
        if (!isCommand(call.name)) continue;
        // Every write and read from this one on fails; a failed run sends no
        // more than twice the commands of the normal one (each write read back).
        ActionFailure lost{"the link lost at " + call.name + " " + call.arguments.at(0), {},
                           static_cast<std::size_t>(++sent)};
        for (const char* builtin : {"readCommand", "writeCommand"}) {
            const int first = numbers[builtin] + (call.name == builtin ? 0 : 1);
            for (int later = first; later <= first + 2 * commands; ++later)
                lost.script.failingCalls[builtin].insert(later);
        }
        failures.push_back(std::move(lost));
    }
    return failures;
}

// Every read or write action, under each put, command, get and abort method
// registration of its run failing in turn, and with the link to the device
// lost at each command, without and with leave to go on, as a host runs it
// (its abort methods after an abort): an action that could not prepare or
// restore what the host's transfer relies on ends aborted, a failed get or
// registration ends it at once, and every value it changed in the data set
// that the device keeps is the one the device holds.
TEST(FailingBuiltins, ATransferActionThatFailsEndsAbortedWithTheDataSetAsTheDeviceHoldsIt)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    StartState state(frame);
    const std::set<std::string> actions = transferActions(frame);
    for (const char* action : {"pre_read_download_variables", "read_linearization_table_offline",
                               "post_write_upload_variables", "method_set_tab_entry_30", "method_end_table_transfer"})
        EXPECT_TRUE(actions.count(action)) << action;
    int runs = 0;
    std::map<std::string, int> failed;  // runs by the builtin failed
    for (const std::string& action : actions) {
        for (const StartValues& start : kActionStarts) {
            state.restore(start);
            const dtmframe::MethodRun normal = frame.runMethod(action);
            EXPECT_FALSE(normal.aborted) << action << " under " << start.name;
            for (const ActionFailure& failure : actionFailures(normal)) {
                for (const bool goOn : {false, true}) {
                    SCOPED_TRACE(action + " under " + start.name + ", failing " + failure.name +
                                 (goOn ? ", going on" : ""));
                    state.restore(start);
                    const dtmframe::DataSet::Values before = frame.dataSet().values();
                    const dtmframe::MethodRun run = frame.runMethod(action, failure.script, {.continueOnError = goOn});
                    ++runs;
                    ++failed[failure.lostAt != 0 ? "lost link" : failure.script.failingCalls.begin()->first];
                    const std::vector<std::string> texts = run.callTexts(1);
                    EXPECT_TRUE(run.aborted) << ::testing::PrintToString(texts);
                    if (failure.lostAt != 0) {
                        std::size_t sent = 0;
                        for (const dtmframe::MethodCall& call : run.calls) {
                            if (isCommand(call.name) && ++sent >= failure.lostAt) {
                                EXPECT_EQ(call.answer, "failed") << call.text();
                            }
                        }
                    } else if (const auto& [builtin, numbers] = *failure.script.failingCalls.begin();
                               isCheckedInAnAction(builtin)) {
                        // Nothing more is done after a failed get or registration.
                        const std::size_t at = callAt(run, builtin, *numbers.begin());
                        ASSERT_LT(at + 2, run.calls.size());
                        EXPECT_EQ(run.calls[at + 1].name, "hasFailed");
                        EXPECT_EQ(run.calls[at + 2].name, "abortOnError");
                    }
                    for (const auto& [name, value] : frame.dataSet().values()) {
                        const auto type = frame.dataSet().type(name);
                        const std::string now = dtmframe::formatValue(value, type);
                        if (now == dtmframe::formatValue(before.at(name), type)) continue;
                        if (frame.device().addressesOf(name).empty()) continue;  // the host's own
                        EXPECT_EQ(now, dtmframe::formatValue(frame.device().value(name), type)) << name;
                    }
                }
            }
        }
    }
    // Each kind of failure is met.
    for (const char* builtin : {"putIntValue", "putFloatValue", "putLongValue", "readCommand", "writeCommand",
                                "getIntValue", "getFloatValue", "getLongValue", "addAbortMethod", "lost link"})
        EXPECT_GT(failed[builtin], 0) << builtin;
    std::cout << actions.size() << " actions; " << runs << " runs:";
    for (const auto& [builtin, count] : failed) std::cout << " " << count << " " << builtin;
    std::cout << "\n";
}

// One variable's value, as a start puts it into the data set or the device.
std::vector<std::pair<const char*, CDDCommonVariant>> heldValue(const char* name, int value)
{
    return {{name, CDDCommonVariant(value)}};
}

// The commands that send, and read back, the locking, the table entry and
// the table's operation code.
struct SendCommands {
    std::vector<const char*> locking, entry, opCode;
};
const SendCommands kSendCommands = {{"write_phys_write_locking", "read_phys_write_locking"},
                                    {"write_trans1_tab_entry", "read_trans1_tab_entry"},
                                    {"write_trans1_tab_op_code", "read_trans1_tab_op_code"}};

// An unlocked device whose locking was saved as not locked, to be locked again.
std::vector<std::pair<const char*, CDDCommonVariant>> unlockedWithLockingSaved()
{
    auto values = heldValue("phys_write_locking", 2457);
    values.emplace_back("phys_write_locking_BACKUP", CDDCommonVariant(0));
    return values;
}

// A table download open at its last point, 5, to be closed.
std::vector<std::pair<const char*, CDDCommonVariant>> downloadAtItsLastPoint()
{
    auto values = heldValue("trans1_tab_op_code", 1);
    values.emplace_back("trans1_tab_entry", CDDCommonVariant(5));
    values.emplace_back("trans1_tab_coordinate_number_loc", CDDCommonVariant(5));
    return values;
}

// The link lost as a value that selects, opens, unlocks or locks is sent:
// the send and the read-back of what the device kept both fail, and the
// value the data set held, the device's, is put back. The run ends aborted,
// or, told to go on outside a transfer action, goes on.
TEST(LostLink, AValueThatNeitherReachedTheDeviceNorCameBackIsPutBack)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    StartState state(frame);
    struct Case {
        const char* method;
        StartValues start;  // the variable first, as the data set and the device hold it
        std::vector<const char*> lost;
        bool goOn = false;
    };
    const auto& [locking, entry, opCode] = kSendCommands;
    const std::vector<std::pair<const char*, CDDCommonVariant>> backup = unlockedWithLockingSaved();
    const std::vector<std::pair<const char*, CDDCommonVariant>> lastPoint = downloadAtItsLastPoint();
    const Case cases[] = {
        {"post_write_upload_variables", {"locking not given back", backup, heldValue("phys_write_locking", 2457)}, locking},
        {"pre_write_upload_variables", {"not unlocked", heldValue("phys_write_locking", 0), heldValue("phys_write_locking", 0)},
         locking},
        {"method_set_tab_entry_6", {"point 6 not selected", heldValue("trans1_tab_entry", 3), heldValue("trans1_tab_entry", 3)},
         entry},
        {"method_start_table_transfer",
         {"download not opened", heldValue("trans1_tab_op_code", 3), heldValue("trans1_tab_op_code", 3)}, opCode},
        {"method_end_table_transfer", {"download not closed", lastPoint, heldValue("trans1_tab_op_code", 1)}, opCode},
        {"read_linearization_table",
         {"no point selected", heldValue("trans1_tab_entry", 3), heldValue("trans1_tab_entry", 3)}, entry, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + ", " + c.start.name);
        state.restore(c.start);
        for (const char* command : c.lost) frame.device().setCommandFails(command);
        const dtmframe::MethodRun run = frame.runMethod(c.method, {}, {.continueOnError = c.goOn});
        for (const char* command : c.lost) frame.device().setCommandFails(command, false);
        const auto& [name, value] = c.start.values.front();
        const auto type = frame.dataSet().type(name);
        EXPECT_EQ(dtmframe::formatValue(frame.dataSet().value(name), type), dtmframe::formatValue(value, type));
        EXPECT_EQ(dtmframe::formatValue(frame.device().value(name), type), dtmframe::formatValue(value, type));
        EXPECT_EQ(run.aborted, !c.goOn);
    }
}

// The link lost as a value of each kind is sent, and the host refusing the
// value the data set held before as well: the data set and the device agree,
// or the user is told which value to enter again, the device's; either way
// the run ends aborted whatever the host asked, unless nothing was lost and
// the host asked to go on outside a transfer action.
TEST(LostLink, AValueThatCannotBePutBackEitherIsToldAndEndsTheRun)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    StartState state(frame);
    const std::set<std::string> actions = transferActions(frame);
    struct Case {
        const char* method;
        const char* parameter;  // as the user is told it
        StartValues start;      // the variable first, as the data set and the device hold it
        int putBack;            // the putIntValue that puts the held value back
        std::vector<const char*> lost;
    };
    const auto& [locking, entry, opCode] = kSendCommands;
    const std::vector<std::pair<const char*, CDDCommonVariant>> backup = unlockedWithLockingSaved();
    const std::vector<std::pair<const char*, CDDCommonVariant>> lastPoint = downloadAtItsLastPoint();
    const Case cases[] = {
        {"post_write_upload_variables", "WRITE_LOCKING",
         {"not locked", backup, heldValue("phys_write_locking", 2457)}, 2, locking},
        {"pre_write_upload_variables", "WRITE_LOCKING",
         {"not unlocked", heldValue("phys_write_locking", 0), heldValue("phys_write_locking", 0)}, 3, locking},
        {"method_set_tab_entry_6", "TAB_ENTRY",
         {"point 6 not selected", heldValue("trans1_tab_entry", 3), heldValue("trans1_tab_entry", 3)}, 2, entry},
        {"read_linearization_table", "TAB_ENTRY",
         {"no point selected", heldValue("trans1_tab_entry", 3), heldValue("trans1_tab_entry", 3)}, 2, entry},
        {"write_linearization_table", "TAB_ENTRY",
         {"no point selected", heldValue("trans1_tab_entry", 3), heldValue("trans1_tab_entry", 3)}, 2, entry},
        {"method_start_table_transfer", "TAB_OP_CODE",
         {"download not opened", heldValue("trans1_tab_op_code", 3), heldValue("trans1_tab_op_code", 3)}, 2, opCode},
        {"method_start_table_transfer", "TAB_OP_CODE",
         {"download open already", heldValue("trans1_tab_op_code", 1), heldValue("trans1_tab_op_code", 1)}, 2, opCode},
        {"method_end_table_transfer", "TAB_OP_CODE",
         {"download not closed", lastPoint, heldValue("trans1_tab_op_code", 1)}, 2, opCode},
    };
    for (const Case& c : cases) {
        for (const bool goOn : {false, true}) {
            SCOPED_TRACE(std::string(c.method) + ", " + c.start.name + (goOn ? ", going on" : ""));
            state.restore(c.start);
            for (const char* command : c.lost) frame.device().setCommandFails(command);
            dtmframe::MethodScript script;
            script.failingCalls["putIntValue"] = {c.putBack};
            const dtmframe::MethodRun run = frame.runMethod(c.method, script, {.continueOnError = goOn});
            for (const char* command : c.lost) frame.device().setCommandFails(command, false);
            const std::vector<std::string> texts = run.callTexts(1);

            const auto& [name, value] = c.start.values.front();
            const auto type = frame.dataSet().type(name);
            const std::string device = dtmframe::formatValue(frame.device().value(name), type);
            ASSERT_EQ(device, dtmframe::formatValue(value, type));
            const std::size_t refused = callAt(run, "putIntValue", c.putBack);
            ASSERT_LT(refused, run.calls.size());
            EXPECT_EQ(run.calls[refused].arguments, (std::vector<std::string>{name, device}));
            EXPECT_EQ(run.calls[refused].answer, "false");

            const std::string told = "\"The new value of " + std::string(c.parameter) + " could not be sent, and " +
                                     c.parameter + " could not be set back to " + device + ". Please enter " + device +
                                     " again.  |de|";
            const auto message = std::find_if(run.calls.begin(), run.calls.end(), [&](const auto& call) {
                return call.name == "acknowledge" && call.arguments.at(0).rfind(told, 0) == 0;
            });
            if (dtmframe::formatValue(frame.dataSet().value(name), type) == device) {
                EXPECT_EQ(message, run.calls.end()) << ::testing::PrintToString(texts);
                EXPECT_EQ(run.aborted, !goOn || actions.count(c.method) != 0);
                continue;
            }
            // The unsent value stays in the data set: the user is told, and nothing follows.
            ASSERT_NE(message, run.calls.end()) << ::testing::PrintToString(texts);
            const auto after = message - run.calls.begin();
            ASSERT_EQ(run.calls.size(), static_cast<std::size_t>(after) + 5) << ::testing::PrintToString(texts);
            EXPECT_EQ(run.calls[after + 1].name, "hasFailed");
            EXPECT_EQ(run.calls[after + 2].name, "abortOnError");
            EXPECT_EQ(run.calls[after + 3].name, "reportAbort");
            EXPECT_TRUE(run.aborted);
        }
    }
}

// The get of the entry the data set holds failing as the table methods send
// an entry, and the link to the device lost from that send on, or, told to
// go on, from the first: the entry held before is unknown, so nothing can
// put it back; the user is told which value could not be sent and nothing
// follows, whatever the host asked, also where the failed get answers the
// entry that was to be sent (3, the one put back after each lost send). No
// later send takes the unsent entry as the one held.
TEST(LostLink, AnUnsentValueWhoseEarlierValueIsUnknownIsToldAndEndsTheRun)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    StartState state(frame);
    const StartValues start{"entry 3", heldValue("trans1_tab_entry", 3), heldValue("trans1_tab_entry", 3)};
    struct Case {
        int get;       // the getIntValue that fails, the one before the send of that number
        int lostFrom;  // the send of the entry from which the link is lost
        bool goOn;
    };
    const Case cases[] = {
        {1, 1, false}, {1, 1, true}, {2, 2, false}, {2, 2, true}, {2, 1, true}, {3, 1, true}, {4, 4, false},
        {4, 4, true},  {4, 1, true}, {5, 5, false}, {5, 5, true}, {5, 1, true},
    };
    for (const char* method : {"read_linearization_table", "write_linearization_table"}) {
        state.restore(start);
        const dtmframe::MethodRun normal = frame.runMethod(method);
        std::vector<dtmframe::MethodScript> lostAtSend;
        for (ActionFailure& failure : actionFailures(normal))
            if (failure.name == "the link lost at writeCommand write_trans1_tab_entry")
                lostAtSend.push_back(std::move(failure.script));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(method) + ", failing getIntValue@" + std::to_string(c.get) +
                         ", the link lost from send " + std::to_string(c.lostFrom) + (c.goOn ? ", going on" : ""));
            ASSERT_LE(static_cast<std::size_t>(c.lostFrom), lostAtSend.size());
            const std::size_t get = callAt(normal, "getIntValue", c.get);
            ASSERT_LT(get, normal.calls.size());
            ASSERT_EQ(normal.calls[get].arguments.at(0), "trans1_tab_entry");
            state.restore(start);
            dtmframe::MethodScript script = lostAtSend[c.lostFrom - 1];
            script.failingCalls["getIntValue"] = {c.get};
            const dtmframe::MethodRun run = frame.runMethod(method, script, {.continueOnError = c.goOn});
            const std::vector<std::string> texts = run.callTexts(1);

            // The data set keeps the unsent entry, and the user is told so.
            const std::string entry = dtmframe::formatValue(frame.dataSet().value("trans1_tab_entry"),
                                                            frame.dataSet().type("trans1_tab_entry"));
            const std::string told = "\"The new value " + entry +
                                     " of TAB_ENTRY could not be sent, and the value TAB_ENTRY held before could not "
                                     "be read. Please read TAB_ENTRY from the device again.  |de|";
            const auto message = std::find_if(run.calls.begin(), run.calls.end(), [&](const auto& call) {
                return call.name == "acknowledge" && call.arguments.at(0).rfind(told, 0) == 0;
            });
            ASSERT_NE(message, run.calls.end()) << ::testing::PrintToString(texts);
            const auto after = message - run.calls.begin();
            ASSERT_EQ(run.calls.size(), static_cast<std::size_t>(after) + 5) << ::testing::PrintToString(texts);
            EXPECT_EQ(run.calls[after + 2].name, "abortOnError");
            EXPECT_TRUE(run.aborted);
        }
    }
}

// The preset of the widest alarm limits with the get of a limit failing: the
// user's limit is unknown, so nothing could put it back; that limit's preset
// is neither put nor sent, the user is told, and nothing follows, whatever
// the host asked, also where the failed get answers the preset itself. The
// data set keeps the user's limits, and the device holds the preset only of
// a limit read before.
TEST(FailedGets, APresetReplacesNoLimitTheHostCouldNotGive)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    StartState state(frame);
    const char* const limits[] = {"func1_AI_hi_hi_lim", "func1_AI_lo_lo_lim"};
    const char* const names[] = {"HI_HI_LIM", "LO_LO_LIM"};
    const char* const presets[] = {"3.4e+38", "-3.4e+38"};
    struct Case {
        int get;  // the getFloatValue that fails: 1 HI_HI_LIM's, 2 LO_LO_LIM's
        float held[2];
    };
    const Case cases[] = {{1, {50.0f, -0.125f}}, {1, {3.4e38f, -0.125f}}, {2, {50.0f, -0.125f}}, {2, {50.0f, -3.4e38f}}};
    for (const Case& c : cases) {
        for (const bool goOn : {false, true}) {
            SCOPED_TRACE("failing getFloatValue@" + std::to_string(c.get) + " of " +
                         dtmframe::formatValue(CDDCommonVariant(c.held[0])) + ", " +
                         dtmframe::formatValue(CDDCommonVariant(c.held[1])) + (goOn ? ", going on" : ""));
            state.restore({"", {{limits[0], CDDCommonVariant(c.held[0])}, {limits[1], CDDCommonVariant(c.held[1])}}});
            const dtmframe::DataSet::Values data = frame.dataSet().values();
            const CDDCommonVariant device[] = {frame.device().value(limits[0]), frame.device().value(limits[1])};
            dtmframe::MethodScript script;
            script.failingCalls["getFloatValue"] = {c.get};
            const dtmframe::MethodRun run = frame.runMethod("method_preset_alarm", script, {.continueOnError = goOn});
            const std::vector<std::string> texts = run.callTexts(1);

            const std::size_t failed = callAt(run, "getFloatValue", c.get);
            ASSERT_LT(failed, run.calls.size());
            const std::size_t limit = static_cast<std::size_t>(c.get - 1);
            ASSERT_EQ(run.calls[failed].arguments.at(0), limits[limit]);
            const std::string told = "\"The new value " + std::string(presets[limit]) + " of " + names[limit] +
                                     " could not be sent, and the value " + names[limit] +
                                     " held before could not be read. Please read " + names[limit] +
                                     " from the device again.  |de|";
            // Asked whether it failed, the user told, and nothing more.
            ASSERT_EQ(run.calls.size(), failed + 8) << ::testing::PrintToString(texts);
            EXPECT_EQ(run.calls[failed + 1].name, "hasFailed");
            EXPECT_EQ(run.calls[failed + 3].name, "acknowledge");
            EXPECT_EQ(run.calls[failed + 3].arguments.at(0).substr(0, told.size()), told);
            EXPECT_EQ(run.calls[failed + 5].name, "abortOnError");
            EXPECT_TRUE(run.aborted);
            // The whole text once, its literal in the module's character set.
            if (&c == &cases[0]) {
                EXPECT_EQ(run.calls[failed + 3].arguments.at(0),
                          dtmframe::cp1252ToUtf8("\"The new value 3.4e+38 of HI_HI_LIM could not be sent, and the value HI_HI_LIM held before "
                          "could not be read. Please read HI_HI_LIM from the device again.  |de|Der neue Wert 3.4e+38 "
                          "von HI_HI_LIM konnte nicht gesendet werden, und der vorherige Wert von HI_HI_LIM konnte "
                          "nicht gelesen werden. Bitte lesen Sie HI_HI_LIM erneut aus dem Gerät.  |fr|La nouvelle "
                          "valeur 3.4e+38 de HI_HI_LIM n'a pas pu être envoyée, et la valeur précédente de HI_HI_LIM "
                          "n'a pas pu être lue. Veuillez relire HI_HI_LIM depuis l'appareil.  |it|Non è stato "
                          "possibile inviare il nuovo valore 3.4e+38 di HI_HI_LIM né leggere il valore precedente di "
                          "HI_HI_LIM. Rileggere HI_HI_LIM dal dispositivo.  |es|No se ha podido enviar el nuevo valor "
                          "3.4e+38 de HI_HI_LIM ni leer el valor anterior de HI_HI_LIM. Vuelva a leer HI_HI_LIM del "
                          "aparato.\""));
            }

            for (const auto& [name, value] : frame.dataSet().values()) {
                const auto type = frame.dataSet().type(name);
                EXPECT_EQ(dtmframe::formatValue(value, type), dtmframe::formatValue(data.at(name), type)) << name;
            }
            const std::vector<std::string> written = c.get == 2 ? std::vector<std::string>{"write_func1_AI_hi_hi_lim"}
                                                                : std::vector<std::string>{};
            std::vector<std::string> commands;
            for (const dtmframe::DeviceTransfer& transfer : frame.device().transfers())
                commands.push_back(transfer.command);
            EXPECT_EQ(commands, written);
            for (std::size_t i = 0; i < 2; ++i) {
                const auto type = frame.dataSet().type(limits[i]);
                EXPECT_EQ(dtmframe::formatValue(frame.device().value(limits[i]), type),
                          i == 0 && c.get == 2 ? presets[0] : dtmframe::formatValue(device[i], type))
                    << limits[i];
            }
        }
    }
}

bool isGet(const std::string& builtin)
{
    return builtin == "getIntValue" || builtin == "getFloatValue" || builtin == "getLongValue" ||
           builtin == "getCurrentValue";
}

// How the message of a failed get names the variable: by the first
// (English) part of its label, as UTF-8; by its name where it has none.
std::string shownName(dtmframe::Frame& frame, const std::string& variable)
{
    const std::unique_ptr<CDDObject> calculated = frame.calculate(variable);
    const auto* shown = dynamic_cast<const CDDVariable*>(calculated.get());
    std::string label = shown && shown->getLabel() ? shown->getLabel()->bytes() : std::string();
    label.erase(std::min(label.find('|'), label.size()));
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label.empty() ? variable : dtmframe::cp1252ToUtf8(label);
}

// Answers of a failed get that no value of the sweep holds, exact as a float.
constexpr DDLong kForeignAnswers[] = {7919, 104729};

// What a run left: its calls (the failed get's answer blanked), the data set,
// the device and what the device received.
struct RunTrace {
    std::vector<std::string> calls;
    std::vector<std::string> data;
    std::vector<std::string> device;
    std::vector<std::string> received;
};

std::vector<std::string> shownValues(const dtmframe::DataSet& data)
{
    std::vector<std::string> shown;
    for (const auto& [name, value] : data.values())
        shown.push_back(name + "=" + dtmframe::formatValue(value, data.type(name)));
    return shown;
}

RunTrace traceOf(dtmframe::Frame& frame, dtmframe::MethodRun run, std::size_t failedGet)
{
    run.calls.at(failedGet).answer.clear();
    RunTrace trace{run.callTexts(), shownValues(frame.dataSet()), shownValues(frame.device().parameters()), {}};
    for (const dtmframe::DeviceTransfer& transfer : frame.device().transfers())
        for (const auto& [name, value] : transfer.values)
            trace.received.push_back(transfer.command + " " + name + "=" + dtmframe::formatValue(value));
    return trace;
}

// Whether a shown value is the number.
bool shows(const std::string& shown, DDLong number)
{
    const std::string text = std::to_string(number);
    return shown.size() >= text.size() && shown.compare(shown.size() - text.size(), text.size(), text) == 0 &&
           (shown.size() == text.size() || shown[shown.size() - text.size() - 1] == '=');
}

// Every method under every start value and answer, and in each run every get
// failing in turn, without and with leave to go on, with a host whose failed
// get answers a value no variable holds (two such values), or the value held:
// what the run puts, sends and leaves is the same whatever the failed get
// answered, and its answer is never put, sent or left in the data set or the
// device. A run that needed the value ends right after the get: the user is
// told which value could not be read (in a read or write action the run ends
// at once, as at any failed step), and nothing is put or sent after it.
TEST(FailedGets, NoAnswerOfAFailedGetIsPutSentOrCopied)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    StartState state(frame);
    const std::set<std::string> actions = transferActions(frame);
    for (const StartValues& start : kStartValues) {
        state.restore(start);
        for (const dtmframe::DataSet* data : {&frame.dataSet(), &frame.device().parameters()})
            for (const std::string& shown : shownValues(*data))
                for (const DDLong answer : kForeignAnswers) ASSERT_FALSE(shows(shown, answer)) << shown;
    }
    int runs = 0;
    std::map<std::string, int> failed;  // gets failed, by builtin
    std::map<std::string, int> ended;   // of those, runs that ended at the get: told, or in an action
    std::set<std::string> methodsWithGets;
    sweepPaths(frame, state, [&](const std::string& method, const StartValues& start,
                                 const dtmframe::MethodScript& normal, const dtmframe::MethodRun& run) {
        std::vector<std::pair<std::string, int>> gets;
        std::map<std::string, int> numbers;
        for (const dtmframe::MethodCall& call : run.calls)
            if (isGet(call.name)) gets.emplace_back(call.name, ++numbers[call.name]);
        if (!gets.empty()) methodsWithGets.insert(method);
        for (const auto& [builtin, number] : gets) {
            for (const bool goOn : {false, true}) {
                const dtmframe::RunOptions options{.continueOnError = goOn, .runAbortMethods = false};
                dtmframe::MethodScript script = normal;
                script.failingCalls[builtin] = {number};
                state.restore(start);
                const dtmframe::MethodRun heldRun = frame.runMethod(method, script, options);
                const std::size_t at = callAt(heldRun, builtin, number);
                ASSERT_LT(at + 2, heldRun.calls.size());
                const dtmframe::MethodCall& get = heldRun.calls[at];
                SCOPED_TRACE(method + " under " + start.name + ", failing " + builtin + "@" +
                             std::to_string(number) + " " + get.text() + (goOn ? ", going on" : ""));
                const RunTrace held = traceOf(frame, heldRun, at);
                ++runs;
                ++failed[builtin];

                for (const DDLong answer : kForeignAnswers) {
                    script.failedGetAnswer = answer;
                    state.restore(start);
                    const dtmframe::MethodRun foreign = frame.runMethod(method, script, options);
                    ++runs;
                    ASSERT_EQ(callAt(foreign, builtin, number), at);
                    ASSERT_TRUE(shows(foreign.calls[at].answer, answer)) << foreign.calls[at].text();
                    const RunTrace trace = traceOf(frame, foreign, at);
                    EXPECT_EQ(trace.calls, held.calls);
                    EXPECT_EQ(trace.data, held.data);
                    EXPECT_EQ(trace.device, held.device);
                    EXPECT_EQ(trace.received, held.received);
                    for (const std::vector<std::string>* shown : {&trace.data, &trace.device, &trace.received})
                        for (const std::string& value : *shown) EXPECT_FALSE(shows(value, answer)) << value;
                    for (const dtmframe::MethodCall& call : foreign.calls)
                        EXPECT_FALSE(isPut(call.name) && shows(call.arguments.at(1), answer)) << call.text();
                }

                // The host is asked; a run that needed the value ends there.
                EXPECT_EQ(heldRun.calls[at + 1].text(), "hasFailed -> true");
                const std::vector<std::string> texts = heldRun.callTexts(1);
                std::size_t end = at + 2;
                if (actions.count(method)) {
                    EXPECT_EQ(heldRun.calls[end].name, "abortOnError") << ::testing::PrintToString(texts);
                } else if (heldRun.calls[end].name == "setLocalVariables") {
                    const std::string told =
                        builtin == "getCurrentValue"
                            ? "\"The measured value could not be read. The procedure was stopped without "
                              "using it; settings are possibly not completed.  |de|"
                            : "\"The value of " + shownName(frame, get.arguments.at(0)) +
                                  " could not be read. The procedure was stopped without using it; settings "
                                  "are possibly not completed.  |de|";
                    ASSERT_LT(end + 3, heldRun.calls.size());
                    const dtmframe::MethodCall& message = heldRun.calls[end + 1];
                    EXPECT_EQ(message.name, "acknowledge");
                    // The preset's limit is told by its own text (APresetReplacesNoLimitTheHostCouldNotGive).
                    if (message.arguments.at(0).find("held before could not be read") == std::string::npos) {
                        EXPECT_EQ(message.arguments.at(0).substr(0, told.size()), told);
                    }
                    EXPECT_EQ(heldRun.calls[end + 3].name, "abortOnError");
                    end += 3;
                } else {
                    continue;  // went on without the value
                }
                EXPECT_TRUE(heldRun.aborted);
                ++ended[builtin];
                for (std::size_t j = end; j < heldRun.calls.size(); ++j)
                    EXPECT_FALSE(isPut(heldRun.calls[j].name) || isCommand(heldRun.calls[j].name))
                        << heldRun.calls[j].text();
            }
        }
    });
    // The methods the failed gets were found harmful in are among those swept.
    for (const char* method :
         {"meth_post_trans1_lin_type", "meth_save_values_offline", "meth_calc_new_trans1_meas_begin_trans1_meas_end",
          "set_unit_to_bus_offline_post_edit", "method_check_func1_AI_alarm_hys", "meth_set_auto_meas_begin",
          "meth_set_auto_meas_end", "meth_trans1_sensor_unit__has_changed",
          "meth_assign_trans1_meas_end_to_trans1_scale_in_upper_value", "method_preset_alarm",
          "pre_write_upload_variables", "write_linearization_table", "GetNumericSoftwareRevision"})
        EXPECT_TRUE(methodsWithGets.count(method)) << method;
    for (const char* builtin : {"getIntValue", "getFloatValue", "getLongValue", "getCurrentValue"})
        EXPECT_GT(ended[builtin], 0) << builtin;
    std::cout << methodsWithGets.size() << " methods get values; failed in turn (ended at the get):";
    for (const auto& [builtin, count] : failed)
        std::cout << " " << count << " " << builtin << " (" << ended[builtin] << ")";
    std::cout << "; " << runs << " runs\n";
}

// The runs in which a failed get's answer was put back or sent before, with a
// host whose failed get answers 0: the user's value stays in the data set and
// the device, nothing is sent, and the user is told which value could not be
// read; the run ends aborted whatever the host asked.
TEST(FailedGets, AHostThatAnswersZeroChangesNoValueOfTheUser)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    StartState state(frame);
    struct Case {
        const char* method;
        StartValues start;  // the value the failed get reads first
        std::map<std::string, std::set<int>, std::less<>> failing;
    };
    const Case cases[] = {
        {"meth_post_trans1_lin_type", {"type 20", heldValue("trans1_lin_type", 20)}, {{"getIntValue", {1}}}},
        {"meth_save_values_offline",
         {"noted at 5", {{"trans1_bias_press_last", CDDCommonVariant(5.0f)}}},
         {{"getFloatValue", {1}}, {"writeCommand", {1}}}},
        {"meth_calc_new_trans1_meas_begin_trans1_meas_end",
         {"noted at 5", {{"trans1_bias_press_last", CDDCommonVariant(5.0f)}}},
         {{"getFloatValue", {1}}, {"writeCommand", {1}}}},
        {"meth_save_values_offline",
         {"upper end 10",
          {{"trans1_scale_in_upper_value", CDDCommonVariant(10.0f)}},
          {{"trans1_scale_in_upper_value", CDDCommonVariant(10.0f)}}},
         {{"getFloatValue", {3}}}},
    };
    for (const Case& c : cases) {
        for (const bool goOn : {false, true}) {
            SCOPED_TRACE(std::string(c.method) + ", " + c.start.name + (goOn ? ", going on" : ""));
            state.restore(c.start);
            const auto& [name, value] = c.start.values.front();
            const auto type = frame.dataSet().type(name);
            const std::string device = dtmframe::formatValue(frame.device().value(name), type);
            dtmframe::MethodScript script;
            script.failingCalls = c.failing;
            script.failedGetAnswer = 0;
            const dtmframe::MethodRun run = frame.runMethod(c.method, script, {.continueOnError = goOn});
            const std::vector<std::string> texts = run.callTexts();
            EXPECT_TRUE(run.aborted);
            EXPECT_EQ(dtmframe::formatValue(frame.dataSet().value(name), type), dtmframe::formatValue(value, type));
            EXPECT_EQ(dtmframe::formatValue(frame.device().value(name), type), device);
            EXPECT_TRUE(frame.device().transfers().empty());
            const std::string told = "acknowledge(\"The value of " + shownName(frame, name) + " could not be read.";
            EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                    [&](const std::string& text) { return text.rfind(told, 0) == 0; }),
                      1)
                << ::testing::PrintToString(texts);
        }
    }
}

// A range shift of 539 or 540 broken by a failed write or a refused value,
// then run again at the same bias pressure with nothing failing: the device
// ends with the range one successful shift gives, whether the broken run
// aborted or went on.
TEST(FailedRuns, ARetryAtTheSamePressureCompletesABrokenRangeShift)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    const char* const ends[] = {"trans1_scale_in_lower_value", "trans1_scale_in_upper_value"};
    struct Failure {
        const char* command;  // a write the device fails
        int put;              // or the n-th putFloatValue the host refuses (0: none)
    };
    const Failure failures[] = {
        {nullptr, 0},
        {"write_trans1_bias_press", 0},
        {"write_trans1_scale_in_lower_value", 0},
        {"write_trans1_scale_in_upper_value", 0},
        {nullptr, 1},
        {nullptr, 2},
        {nullptr, 3},
    };
    for (const char* method : {"meth_save_values_offline", "meth_calc_new_trans1_meas_begin_trans1_meas_end"}) {
        for (const Failure& failure : failures) {
            for (const bool goOn : {false, true}) {
                SCOPED_TRACE(std::string(method) + ", failing " +
                             (failure.command ? failure.command : "putFloatValue@" + std::to_string(failure.put)) +
                             (goOn ? ", going on" : ""));
                // Range 0 to 10, noted at bias pressure 1, in the host and the device.
                for (const float value : {0.0f, 10.0f}) {
                    const char* end = ends[value == 0.0f ? 0 : 1];
                    ASSERT_TRUE(frame.dataSet().assign(end, CDDCommonVariant(value)));
                    ASSERT_TRUE(frame.device().preset(end, CDDCommonVariant(value)));
                }
                ASSERT_TRUE(frame.dataSet().assign("trans1_bias_press_last", CDDCommonVariant(1.0f)));

                dtmframe::MethodScript broken;
                broken.currentValues = {1.5};
                if (failure.command != nullptr) frame.device().setCommandFails(failure.command);
                if (failure.put != 0) broken.failingCalls["putFloatValue"] = {failure.put};
                frame.runMethod(method, broken, {.continueOnError = goOn, .runAbortMethods = false});
                if (failure.command != nullptr) frame.device().setCommandFails(failure.command, false);

                dtmframe::MethodScript retry;
                retry.currentValues = {1.5};
                EXPECT_FALSE(frame.runMethod(method, retry).aborted);
                EXPECT_EQ(frame.device().value(ends[0]).getDouble(), -0.5);
                EXPECT_EQ(frame.device().value(ends[1]).getDouble(), 9.5);
                EXPECT_EQ(frame.dataSet().value("trans1_bias_press_last").getDouble(), 1.5);
            }
        }
    }
}

}  // namespace
