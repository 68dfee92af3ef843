// Every item's answers against the reference tables in this folder: what the
// module registered and calculated for each of its items (a file per kind),
// what changes under the data sets below (datasets.tsv), and the validity
// of every variable, menu and method under each (validity.tsv). Any
// difference is named by its item and attribute; the module's answers are
// written beside the build for a diff against the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/frame.h"
#include "frame/text.h"
#include "item_rows.h"

namespace {

using reference::Row;

const std::filesystem::path kTables = std::filesystem::path(TVQ_SOURCE_DIR) / "tests" / "reference";
const std::filesystem::path kAnswers = std::filesystem::path(TVQ_BINARY_DIR).parent_path() / "reference-answers";

// A data set: the values set before the module is asked; every other
// variable keeps its default.
struct DataSetCase {
    const char* name;
    std::vector<std::pair<const char*, CDDCommonVariant>> values;
};

CDDCommonVariant number(DDLong value) { return CDDCommonVariant::fromLong(value); }

// The values the module's attribute and validity code reads from the host,
// each case of its conditions once: the characterisation type (every type
// the conditions name), the level table's edit mode, the number of points of
// the user table, the V0H0 selection, the abort flag of the transfer lists,
// the GSD protection slots and the Analog Input block's mode, fail-safe
// type, decimal point (one of the listed settings and one past them),
// output range, channel (each unit it selects) and a limit beyond the
// fixed-decimal range. The first is the default data set.
// The builtins that show texts to the user.
const std::set<std::string> kDialogs = {"acknowledge", "displayMessage", "editVariableValue", "selectFromList"};
// The steps that put a value, get one or reach the device.
const std::set<std::string> kFailingSteps = {"putFloatValue",   "putIntValue",   "putLongValue", "getCurrentValue",
                                             "getFloatValue",   "getIntValue",   "getLongValue", "readCommand",
                                             "writeCommand"};

// One way to answer a method's dialogs.
struct MethodScriptCase {
    DDLong first;  // to the first dialog
    DDLong rest;   // to every later one
    bool failing;  // every dialog fails instead
    bool goOn;     // continue on error

    dtmframe::MethodScript script(double currentValue) const
    {
        dtmframe::MethodScript script;
        script.currentValues.assign(8, currentValue);
        if (failing) script.failingBuiltins.insert(kDialogs.begin(), kDialogs.end());
        script.answers.push_back({first, {}, false});
        for (int i = 0; i < 64; ++i) script.answers.push_back({rest, {}, false});
        return script;
    }
};

// Puts back the values a run changed.
void restore(dtmframe::DataSet& data, const dtmframe::DataSet::Values& saved)
{
    for (const auto& [name, value] : saved) {
        const CDDCommonVariant* now = data.find(name);
        if (!now || now->getKind() != value.getKind() || !(*now == value)) data.set(name, value);
    }
}

const std::vector<DataSetCase> kDataSets = {
    {"default", {}},
    {"square_root", {{"trans1_lin_type", number(10)}}},
    {"level_linear", {{"trans1_lin_type", number(240)}}},
    {"level_cylinder", {{"trans1_lin_type", number(20)}}},
    {"user_table", {{"trans1_lin_type", number(1)}}},
    {"user_table_5_points", {{"trans1_lin_type", number(1)}, {"trans1_tab_coordinate_number_loc", number(5)}}},
    {"level_manual", {{"trans1_lin_type", number(240)}, {"trans1_lin_tab_edit_mode", number(1)}}},
    {"level_semi_automatic", {{"trans1_lin_type", number(240)}, {"trans1_lin_tab_edit_mode", number(2)}}},
    {"other_selections",
     {{"phys_pa_select_v0h0", number(1)},
      {"local_abort", number(1)},
      {"_TVQGSD_ChannelProtectionSlot01", number(1)},
      {"_TVQGSD_ChannelProtectionSlot02", number(1)},
      {"_TVQGSD_ChannelProtectionSlot03", number(1)},
      {"_TVQGSD_ChannelProtectionSlot04", number(1)}}},
    {"analog_input_manual",
     {{"func1_AI_target_mode", number(16)},
      {"func1_AI_FSafeType", number(1)},
      {"func1_AI_out_decimal_point", number(3)},
      {"func1_AI_out_upper_range_value", CDDCommonVariant(50.0f)},
      {"func1_AI_channel", number(283)},
      {"func1_AI_hi_lim", CDDCommonVariant(2e9f)}}},
    {"analog_input_other", {{"func1_AI_out_decimal_point", number(9)}, {"func1_AI_channel", number(285)}}},
};

struct ItemAnswers {
    std::string name;  // the module's bytes
    enumDDObjectKind kind;
    std::vector<Row> rows;
    std::optional<bool> valid;  // variables, menus and methods
};

// Every item's answers under one data set, in ID order.
std::vector<ItemAnswers> answersUnder(const DataSetCase& dataSet)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    for (const auto& [name, value] : dataSet.values)
        EXPECT_TRUE(frame.dataSet().assign(name, value)) << dataSet.name << ": cannot set " << name;
    std::map<DDLong, const CDDObject*> byId;
    for (const auto& registered : frame.items()) byId[registered->getcDefinition()->getID()] = registered.get();
    std::vector<ItemAnswers> items;
    for (const auto& [id, registered] : byId) {
        const CDDDefinition& definition = *registered->getcDefinition();
        ItemAnswers& item = items.emplace_back();
        item.name = definition.name().bytes();
        item.kind = definition.getKind();
        item.rows = reference::itemRows(frame, *registered);
        if (item.kind == DDKindVariable || item.kind == DDKindMenu || item.kind == DDKindMethod)
            item.valid = frame.isValid(id);
    }
    EXPECT_EQ(frame.errorReports(), std::vector<std::string>{}) << dataSet.name;
    return items;
}

// The reference files as the module answers them: file name to lines.
using Files = std::map<std::string, std::vector<std::string>>;

std::string utf8(const std::string& bytes) { return dtmframe::cp1252ToUtf8(bytes); }

// The texts every method shows: its dialogs' prompts and lists, met over
// runs that answer the first dialog with 0, 1 or 2 and the others with 0 or
// 1 (stopping at a failed builtin or going on) and with failing dialogs,
// under the default data set, a level characterisation, and a lower range
// value and measured values whose difference no float holds, with alarm
// limits narrower than the widest; under the last, also answered 0
// throughout with each put, get and command of the run failing in turn, the
// first of the same calls only (stopping or going on). Each text once per
// method, in the order met.
const std::vector<std::pair<DataSetCase, double>> kTextDataSets = {
    {kDataSets[0], 0.0},
    {kDataSets[2], 0.0},
    {{"beyond_float_narrow_limits",
      {{"trans1_scale_in_lower_value", CDDCommonVariant(-3e38f)},
       {"func1_AI_hi_hi_lim", CDDCommonVariant(100.0f)},
       {"func1_AI_lo_lo_lim", CDDCommonVariant(-5.0f)}}},
     3e38},
};

std::vector<std::string> methodTexts()
{
    std::vector<MethodScriptCase> scripts;
    for (DDLong first : {0, 1, 2})
        for (DDLong rest : {0, 1})
            for (bool goOn : {false, true}) scripts.push_back({first, rest, false, goOn});
    scripts.push_back({0, 0, true, false});

    std::map<DDLong, std::pair<std::string, std::vector<std::string>>> texts;  // by method ID
    for (const auto& [dataSet, currentValue] : kTextDataSets) {
        dtmframe::Frame frame(TVQ_MODULE_PATH);
        for (const auto& [name, value] : dataSet.values) EXPECT_TRUE(frame.dataSet().assign(name, value)) << name;
        const dtmframe::DataSet::Values data = frame.dataSet().values();
        const dtmframe::DataSet::Values device = frame.device().parameters().values();
        for (const auto& registered : frame.items()) {
            const CDDDefinition& method = *registered->getcDefinition();
            if (method.getKind() != DDKindMethod) continue;
            auto& [name, seen] = texts[method.getID()];
            name = utf8(method.name().bytes());
            const auto note = [&](const dtmframe::MethodRun& run) {
                for (const dtmframe::MethodCall& call : run.calls) {
                    if (!kDialogs.count(call.name)) continue;
                    std::string text = call.name;
                    for (const std::string& argument : call.arguments) text += " " + argument;
                    if (std::find(seen.begin(), seen.end(), text) == seen.end()) seen.push_back(text);
                }
                restore(frame.dataSet(), data);
                restore(frame.device().parameters(), device);
            };
            // The puts and commands of the first run, by builtin and number;
            // of those that reach the same item, the first only.
            std::vector<std::pair<std::string, int>> failing;
            for (const MethodScriptCase& c : scripts) {
                const dtmframe::MethodRun run =
                    frame.runMethod(method.getID(), c.script(currentValue), {.continueOnError = c.goOn});
                if (failing.empty()) {
                    std::map<std::string, int> numbers;
                    std::set<std::pair<std::string, std::vector<std::string>>> reached;
                    for (const dtmframe::MethodCall& call : run.calls) {
                        if (!kFailingSteps.count(call.name)) continue;
                        const int number = ++numbers[call.name];
                        if (reached.emplace(call.name, call.arguments).second)
                            failing.emplace_back(call.name, number);
                    }
                }
                note(run);
            }
            if (&dataSet != &kTextDataSets.back().first) continue;
            for (const auto& [builtin, number] : failing) {
                for (const bool goOn : {false, true}) {
                    dtmframe::MethodScript script = scripts.front().script(currentValue);
                    script.failingCalls[builtin] = {number};
                    note(frame.runMethod(method.getID(), script, {.continueOnError = goOn}));
                }
            }
        }
    }
    std::vector<std::string> lines;
    for (const auto& [id, method] : texts)
        for (std::size_t i = 0; i < method.second.size(); ++i)
            lines.push_back(method.first + "\ttext " + std::to_string(i + 1) + "\t" + reference::jsonText(method.second[i]));
    return lines;
}

Files moduleAnswers()
{
    Files files;
    std::vector<ItemAnswers> defaults;
    std::map<std::string, std::string> validity;  // item to its line
    std::vector<std::string>& changes = files["datasets.tsv"];
    std::string validityHeader = "# item\tkind";
    for (const DataSetCase& dataSet : kDataSets) {
        validityHeader += std::string("\t") + dataSet.name;
        std::vector<ItemAnswers> items = answersUnder(dataSet);
        if (defaults.empty()) {
            for (const ItemAnswers& item : items)
                for (const Row& row : item.rows)
                    files[reference::kindFile(item.kind) + ".tsv"].push_back(utf8(item.name) + "\t" + row.attribute +
                                                                              "\t" + row.value);
            defaults = items;
        } else {
            EXPECT_EQ(items.size(), defaults.size()) << dataSet.name;
            for (std::size_t i = 0; i < items.size() && i < defaults.size(); ++i) {
                std::map<std::string, std::string> before;
                for (const Row& row : defaults[i].rows) before[row.attribute] = row.value;
                const std::string prefix = std::string(dataSet.name) + "\t" + utf8(items[i].name) + "\t";
                for (const Row& row : items[i].rows) {
                    const auto found = before.find(row.attribute);
                    if (found == before.end() || found->second != row.value)
                        changes.push_back(prefix + row.attribute + "\t" + row.value);
                    if (found != before.end()) before.erase(found);
                }
                for (const Row& row : defaults[i].rows)
                    if (before.count(row.attribute)) changes.push_back(prefix + row.attribute + "\tabsent");
            }
        }
        for (const ItemAnswers& item : items) {
            if (!item.valid) continue;
            std::string& line = validity[item.name];
            if (line.empty()) {
                const std::string file = reference::kindFile(item.kind);
                line = utf8(item.name) + "\t" + file.substr(0, file.size() - 1);  // "variable", "menu", "method"
            }
            line += *item.valid ? "\t1" : "\t0";
        }
    }
    files["texts.tsv"] = methodTexts();
    std::vector<std::string>& validityLines = files["validity.tsv"];
    validityLines.push_back(validityHeader);
    for (const ItemAnswers& item : defaults)
        if (item.valid) validityLines.push_back(validity[item.name]);
    for (auto& [file, lines] : files) {
        if (file == "validity.tsv") continue;
        lines.insert(lines.begin(), file == "datasets.tsv" ? "# data set\titem\tattribute\tvalue (absent: not answered)"
                                                           : "# item\tattribute\tvalue");
    }
    return files;
}

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> columns;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        columns.push_back(line.substr(start, tab - start));
    columns.push_back(line.substr(start));
    return columns;
}

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// A file's rows by their key: the item and attribute (and the data set), or
// for validity the item and the data set's name from the header.
std::map<std::string, std::string> keyed(const std::string& file, const std::vector<std::string>& lines)
{
    std::map<std::string, std::string> rows;
    std::vector<std::string> header;
    for (const std::string& line : lines) {
        std::vector<std::string> columns = split(line);
        if (line.rfind("# ", 0) == 0) {
            header = columns;
            continue;
        }
        if (file == "validity.tsv") {
            for (std::size_t i = 2; i < columns.size(); ++i)
                rows[columns[0] + " (" + columns[1] + ") validity under " + (i < header.size() ? header[i] : "?")] =
                    columns[i];
        } else {
            const std::string value = columns.back();
            columns.pop_back();
            std::string key;
            for (const std::string& column : columns) key += (key.empty() ? "" : " ") + column;
            if (file == "datasets.tsv") key = "under " + key;
            rows[key] = value;
        }
    }
    return rows;
}

}  // namespace

TEST(ReferenceTables, TheModuleAnswersWhatTheTablesHold)
{
    const Files answers = moduleAnswers();
    std::filesystem::create_directories(kAnswers);
    std::set<std::string> names;
    for (const auto& [file, lines] : answers) {
        names.insert(file);
        std::ofstream out(kAnswers / file);
        for (const std::string& line : lines) out << line << '\n';
    }
    for (const auto& entry : std::filesystem::directory_iterator(kTables))
        if (entry.path().extension() == ".tsv") names.insert(entry.path().filename().string());

    std::size_t differences = 0;
    for (const std::string& file : names) {
        const auto found = answers.find(file);
        const auto expected = keyed(file, readLines(kTables / file));
        const auto actual = keyed(file, found == answers.end() ? std::vector<std::string>{} : found->second);
        // A row that datasets.tsv lacks is answered as under the default data set.
        const std::string none = file == "datasets.tsv" ? "as by default" : "nothing";
        std::set<std::string> keys;
        for (const auto& [key, value] : expected) keys.insert(key);
        for (const auto& [key, value] : actual) keys.insert(key);
        std::ostringstream report;
        std::size_t inFile = 0;
        for (const std::string& key : keys) {
            const auto want = expected.find(key);
            const auto got = actual.find(key);
            const std::string wanted = want == expected.end() ? none : want->second;
            const std::string answered = got == actual.end() ? none : got->second;
            if (wanted == answered) continue;
            ++inFile;
            report << "  " << key << ": the table holds " << wanted << ", the module answers " << answered << "\n";
        }
        if (inFile > 0) ADD_FAILURE() << file << ": " << inFile << " differences\n" << report.str();
        differences += inFile;
    }
    EXPECT_EQ(differences, 0u) << "the module's answers are in " << kAnswers.string() << " (diff -r "
                               << kTables.string() << " " << kAnswers.string() << ")";
}
