// What the program prints about the real module against what the frame
// library computes in this process: the fields every outside check reads
// (access, actions, handling, enumerators, ranges, class bits) and the calls
// of method runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "frame/frame.h"
#include "frame/text.h"
#include "program.h"

using app_test::ProgramTest;
using nlohmann::json;

namespace {

// An absent text becomes JSON null and an empty one becomes "", so the comparison keeps the two
// apart. The bytes go from Windows-1252 to UTF-8 first, because the program's JSON holds UTF-8:
// byte 0xB0 must become the two bytes C2 B0 to equal a shown degree sign.
json textOf(const std::optional<CStrPP>& text)
{
    return text ? json(dtmframe::cp1252ToUtf8(text->bytes())) : json(nullptr);
}

// Gives null for an access that is not set and "online" for DDAccessOnline. Whatever other value
// is set comes out as "offline", so a further enumerator would need a branch of its own here.
json accessOf(const std::optional<enumDDAccessType>& access)
{
    if (!access) return nullptr;
    return *access == DDAccessOnline ? "online" : "offline";
}

// Three states stay distinct: null for not set, true and false. Both branches are wrapped in json
// because the conditional operator needs one common type.
json handlingOf(const std::optional<bool>& handling) { return handling ? json(*handling) : json(nullptr); }

// A null list gives null, while a list without entries gives []. The names keep the list's order,
// so a dump that shows the same actions in another order fails.
json namesOf(const CDDDefinitionList* list)
{
    if (!list) return nullptr;
    // Starts as an explicit array, since a default json value is null and a list with no entries
    // would then look like a missing list.
    json names = json::array();
    for (std::size_t i = 0; i < list->getCount(); ++i)
        names.push_back(dtmframe::cp1252ToUtf8(list->getAt(i).name().bytes()));
    return names;
}

// Lists the positions of the bits that are on, in ascending order: mask 0x5 gives [0, 2]. The
// shift binds tighter than the &, so each round tests the lowest bit of the shifted mask.
template <class Bits>
json bitsOf(const Bits& bits)
{
    json on = json::array();
    for (int bit = 0; bit < 32; ++bit)
        if (bits.getMask() >> bit & 1u) on.push_back(bit);
    return on;
}

// A number as the program prints it: a float in its shortest form, so it is
// compared at the value's own precision.
void expectSameNumber(const json& shown, const CDDCommonVariant& value, const std::string& what)
{
    // Empty, infinite and NaN values are left uncompared, as JSON has no number for them.
    if (value.isEmpty() || !std::isfinite(value.getDouble())) return;
    // An ASSERT in a void helper leaves just this helper; the caller goes on with its next check.
    ASSERT_TRUE(shown.is_number()) << what << ": " << shown;
    // The float 0.1f is shown as 0.1, which reads back as the double 0.1, while the float widened
    // to double is 0.10000000149011612. Casting the shown number back to float makes the two equal
    // again; other kinds are compared as doubles.
    if (value.getKind() == CDDCommonVariant::Float)
        EXPECT_EQ(static_cast<float>(shown.get<double>()), value.getFloat()) << what;
    else
        EXPECT_EQ(shown.get<double>(), value.getDouble()) << what;
}

// Compares class bits, handling, actions and type of one variable. A failing ASSERT ends the
// checks of this variable, and the dump loop goes on with the next item.
void expectVariable(const json& shown, const CDDVariable& variable)
{
    EXPECT_EQ(shown["classMask"], variable.getClassInfo().getMask());
    EXPECT_EQ(shown["classBits"], bitsOf(variable.getClassInfo()));
    // The objects are compared whole, so a missing or an additional key fails as well as a wrong
    // value.
    EXPECT_EQ(shown["handling"], json({{"read", handlingOf(variable.getHandling(DDHandlingRead))},
                                       {"write", handlingOf(variable.getHandling(DDHandlingWrite))}}));
    EXPECT_EQ(shown["actions"], json({{"preEdit", namesOf(variable.getPreEditActions())},
                                      {"postEdit", namesOf(variable.getPostEditActions())},
                                      {"preRead", namesOf(variable.getPreReadActions())},
                                      {"postRead", namesOf(variable.getPostReadActions())},
                                      {"preWrite", namesOf(variable.getPreWriteActions())},
                                      {"postWrite", namesOf(variable.getPostWriteActions())}}));
    const CDDType* type = variable.getTypeInfo();
    // A variable without type information must be shown with a null type; the return keeps the
    // code below from using the null pointer.
    if (!type) {
        EXPECT_TRUE(shown["type"].is_null());
        return;
    }
    const json& shownType = shown["type"];
    EXPECT_EQ(shownType["code"], type->getType());
    const CDDEnumeratorSet& enumerators = type->enumerators();
    // The sizes must agree before the loop, because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(shownType["enumerators"].size(), enumerators.getCount());
    for (std::size_t i = 0; i < enumerators.getCount(); ++i) {
        EXPECT_EQ(shownType["enumerators"][i]["value"], enumerators.getAt(i).getValue()) << "enumerator " << i;
        EXPECT_EQ(shownType["enumerators"][i]["description"], textOf(enumerators.getAt(i).getDescription()));
    }
    // Collects the range numbers that have a minimum, a maximum or both. The set drops duplicates
    // and sorts: minima for 0 and 1 and maxima for 1 and 2 give the three ranges 0, 1, 2, which is
    // also the order the dump must show.
    std::set<int> ranges;
    for (const auto& [range, value] : type->getMinValues()) ranges.insert(range);
    for (const auto& [range, value] : type->getMaxValues()) ranges.insert(range);
    ASSERT_EQ(shownType["ranges"].size(), ranges.size());
    std::size_t at = 0;
    for (int range : ranges) {
        const json& shownRange = shownType["ranges"][at++];
        EXPECT_EQ(shownRange["range"], range);
        // Checks one bound of the current range. A range that has a maximum but no minimum must
        // show null for "min". The lambda holds range and shownRange by reference, so it is valid
        // within this iteration alone.
        const auto expectBound = [&](const char* key, const std::map<int, CDDCommonVariant>& bounds) {
            const auto bound = bounds.find(range);
            if (bound == bounds.end())
                EXPECT_TRUE(shownRange[key].is_null()) << key;
            else
                expectSameNumber(shownRange[key], bound->second, std::string(key) + " of range " + std::to_string(range));
        };
        expectBound("min", type->getMinValues());
        expectBound("max", type->getMaxValues());
    }
}

// A menu is compared without a class mask or handling, which are checked for variables; its
// actions cover read and write but no edit lists.
void expectMenu(const json& shown, const CDDMenu& menu)
{
    EXPECT_EQ(shown["access"], accessOf(menu.getAccess()));
    EXPECT_EQ(shown["label"], textOf(menu.getLabel()));
    EXPECT_EQ(shown["actions"], json({{"preRead", namesOf(menu.getPreReadActions())},
                                      {"postRead", namesOf(menu.getPostReadActions())},
                                      {"preWrite", namesOf(menu.getPreWriteActions())},
                                      {"postWrite", namesOf(menu.getPostWriteActions())}}));
}

void expectMethod(const json& shown, const CDDMethod& method)
{
    EXPECT_EQ(shown["access"], accessOf(method.getAccess()));
    EXPECT_EQ(shown["label"], textOf(method.getLabel()));
    EXPECT_EQ(shown["classMask"], method.getClassInfo().getMask());
    EXPECT_EQ(shown["classBits"], bitsOf(method.getClassInfo()));
}

using DtmframeOutputTest = ProgramTest;

// Each dumped item is recalculated here by its ID and compared by its dynamic type. Items that are
// neither variable, menu nor method take part in the count check but in no field comparison.
TEST_F(DtmframeOutputTest, DumpShowsWhatTheFrameComputesForEveryVariableMenuAndMethod)
{
    const json out = runJson({"dump"});
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    ASSERT_EQ(out["items"].size(), frame.items().size());
    std::map<std::string, int> access;
    for (const json& shown : out["items"]) {
        const std::string name = shown["name"];
        SCOPED_TRACE(name);
        // The unique_ptr owns the calculated object; the pointers from the casts below borrow it
        // and end with this iteration.
        const std::unique_ptr<CDDObject> item = frame.calculate(shown["id"].get<DDLong>());
        if (const auto* variable = dynamic_cast<const CDDVariable*>(item.get())) {
            expectVariable(shown, *variable);
        } else if (const auto* menu = dynamic_cast<const CDDMenu*>(item.get())) {
            expectMenu(shown, *menu);
            ++access[shown["access"].dump()];
        } else if (const auto* method = dynamic_cast<const CDDMethod*>(item.get())) {
            expectMethod(shown, *method);
            ++access[shown["access"].dump()];
        }
    }
    // Both ways occur, so a swap cannot pass unseen.
    EXPECT_GT(access["\"online\""], 0);
    // The keys carry quotes because dump() gives the JSON text, so an unset access counts under
    // null. A key that was not met is created here with 0 and fails the check.
    EXPECT_GT(access["\"offline\""], 0);
}

TEST_F(DtmframeOutputTest, ShowOfMenusAndMethodsMatchesTheDump)
{
    // One menu and one method of each access, as show names them.
    const json dump = runJson({"dump"});
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const json& item : dump["items"]) {
        if (item["kind"] != "menu" && item["kind"] != "method") continue;
        // The key joins the kind and the access as JSON text, for example menu"online"; the insert
        // below succeeds for the first item of each such pair, so later ones are passed over.
        const std::string key = item["kind"].get<std::string>() + item["access"].dump();
        if (seen.insert(key).second) names.push_back(item["name"]);
    }
    ASSERT_GE(names.size(), 3u);
    std::vector<std::string> args{"show"};
    args.insert(args.end(), names.begin(), names.end());
    const json shown = runJson(args);
    ASSERT_EQ(shown["items"].size(), names.size());
    for (const json& item : shown["items"]) {
        SCOPED_TRACE(item["name"].get<std::string>());
        // IDs start at 1 and the dump is in ID order, so the item with ID 62 is at index 61. The
        // whole objects must be equal.
        EXPECT_EQ(item, dump["items"][item["id"].get<int>() - 1]);
    }
}

TEST_F(DtmframeOutputTest, RunShowsTheCallsResultAndAbortOfTheFramesRun)
{
    // Methods that ask the user, each run once with a list choice, an OK and
    // a failing dialog, in the program and in this process.
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    const auto script = [] {
        dtmframe::MethodScript script;
        // Three answers in order: the first chooses 1, the second keeps its defaults and the third
        // fails. They must stay in step with the three --answer options passed to the program
        // below.
        script.answers.resize(3);
        script.answers[0].answer = 1;
        script.answers[2].fails = true;
        return script;
    };
    int compared = 0;
    for (const auto& item : frame.items()) {
        // After four compared methods the remaining items are passed over, which bounds the number
        // of program runs.
        if (item->getcDefinition()->getKind() != DDKindMethod || compared == 4) continue;
        const std::string method = item->getcDefinition()->name().bytes();
        // A first run without a script finds out whether the method opens one of the two dialogs;
        // methods that ask nothing would not use the answers.
        bool asks = false;
        for (const dtmframe::MethodCall& call : frame.runMethod(method).calls)
            asks = asks || call.name == "selectFromList" || call.name == "editVariableValue";
        if (!asks) continue;
        ++compared;
        SCOPED_TRACE(method);

        // A fresh frame per method keeps what the probing runs may have changed out of the
        // expected result, as the program also starts anew for its run.
        dtmframe::Frame fresh(TVQ_MODULE_PATH);
        const dtmframe::MethodRun expected = fresh.runMethod(method, script());
        const json out = runJson({"run", method, "--answer", "1", "--answer", "0", "--answer", "fail"});
        EXPECT_EQ(out["name"], method);
        EXPECT_EQ(out["result"], expected.result);
        EXPECT_EQ(out["aborted"], expected.aborted);
        EXPECT_EQ(out["abortMethods"], json(expected.abortMethods));
        ASSERT_EQ(out["calls"].size(), expected.calls.size());
        for (std::size_t i = 0; i < expected.calls.size(); ++i) {
            const json& call = out["calls"][i];
            const dtmframe::MethodCall& want = expected.calls[i];
            EXPECT_EQ(call["context"], want.context) << i;
            EXPECT_EQ(call["name"], want.name) << i;
            EXPECT_EQ(call["arguments"], json(want.arguments)) << want.text();
            // An empty answer in this process corresponds to null in the program's output, not to
            // "".
            if (want.answer.empty())
                EXPECT_TRUE(call["answer"].is_null()) << want.text();
            else
                EXPECT_EQ(call["answer"], want.answer) << want.text();
        }
    }
    // Fails if the module offers fewer than four methods that ask, so the comparison cannot pass
    // by skipping them.
    EXPECT_EQ(compared, 4);
}

}  // namespace

namespace {

// A module item that throws: the program names the module's failure on
// stderr in one line and exits 1, and the module's other items still answer.
// An information answer that throws is named with the module.
TEST_F(DtmframeOutputTest, AModuleThatThrowsIsReportedInOneLine)
{
    // The fixture module is passed with --module in front of the command; the info case also needs
    // its path for the expected message.
    const std::string& module = test_modules::kThrowingModule;
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"show", "test_throwing"}, "the fixture item fails"},
        {{"dump"}, "the fixture item fails"},
        {{"run", "test_throwing_method"}, "the fixture method fails"},
        {{"info"}, "dtmframe: module '" + module + "': asking the information object for technicalDescription failed: out of memory\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--module", module};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front());
        const app_test::ProgramRun result = run(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        // rfind with position 0 can match at the start alone, so this tests the prefix without
        // searching the whole text.
        EXPECT_EQ(result.err.rfind("dtmframe: ", 0), 0u) << result.err;
        // Exactly one newline means one line, even where the exception's own text is longer than
        // the part looked for below.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // An item of the same module that does not throw is still shown as available.
    const json menu = runJson({"--module", module, "show", "test_menu"});
    EXPECT_EQ(menu["items"][0]["available"], true);
}

}  // namespace
