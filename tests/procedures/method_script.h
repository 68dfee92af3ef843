// A host whose method contexts follow a script: variables live in a store the
// builtins read and write, dialogs answer from a queue, chosen builtins fail
// (every time, or at one call only), assignments are refused, or a builtin
// throws. Every context call is written to one log, prompts by their
// English part.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/attribute_calculation.h"
#include "support/item_lookup.h"
#include "support/recording_host.h"

namespace procedure_tests {

using Locals = std::vector<std::pair<std::string, std::string>>;

struct Script {
    std::map<std::string, double> store;  // by variable name; absent reads 0
    std::deque<DDLong> answers;           // acknowledge, editVariableValue, selectFromList; 0 once used up
    std::set<std::string> failing;        // log lines after which hasFailed answers true
    // A log line and which of its occurrences (1 = the first): hasFailed
    // answers true after that call only.
    std::set<std::pair<std::string, int>> failingAt;
    // Assignments (log lines of a put builtin) that answer false and change
    // nothing; occurrence 0 refuses every one.
    std::set<std::pair<std::string, int>> refusing;
    // The device behind the commands: called with each command's name and
    // whether that call fails, after the call is logged.
    std::function<void(const std::string& command, bool failed)> device;
    std::string throwAt;                  // log line at which the builtin throws std::runtime_error
    double currentValue = 0.0;
    std::vector<int> results;  // getResult of the first, second, ... context; 0 beyond
    bool noContext = false;

    std::vector<std::string> log;
    std::vector<std::string> prompts;  // whole texts, in order
    std::vector<Locals> locals;        // each collection handed, in order
    int contextsCreated = 0;
    int contextsDeleted = 0;
    std::map<std::string, int> seen;  // how often each log line has come so far
};

inline std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The text up to its first language tag, without the blanks before it.
inline std::string english(const std::string& text)
{
    std::string part = text.substr(0, text.find('|'));
    while (!part.empty() && part.back() == ' ') part.pop_back();
    return part;
}

class ScriptedContext : public IMethodExecutionContext {
public:
    ScriptedContext(Script& script, int result) : m_script(script), m_result(result) {}
    ~ScriptedContext() override
    {
        m_script.log.push_back("delete");
        ++m_script.contextsDeleted;
    }

    int beginMethod(int, IAttributeCalculationHost*, const CDDDefinition* method, int hostArgument) override
    {
        note("begin(" + method->name().bytes() + "," + std::to_string(hostArgument) + ")");
        return 0;
    }
    void setLocalVariables(CVBCollection* collection) override
    {
        std::unique_ptr<CVBCollection> owned(collection);
        Locals locals;
        std::string line;
        for (std::size_t i = 0; i < owned->getCount(); ++i) {
            const CDDNamedVariant& local = owned->getAt(i);
            const CDDCommonVariant& value = local.getValue();
            std::string text;
            if (value.getKind() == CDDCommonVariant::LongPointer)
                text = "&" + std::to_string(value.getLongPointer()[0]);
            else if (value.getKind() == CDDCommonVariant::String)
                text = value.getString().bytes();
            else
                text = number(value.getDouble());
            locals.emplace_back(local.getName().bytes(), text);
            line += (i > 0 ? "," : "") + local.getName().bytes() + "=" + english(text);
        }
        m_script.locals.push_back(std::move(locals));
        note("locals(" + line + ")");
    }
    int getResult() override { return note("getResult"), m_result; }
    void reportAbort(int code) override { note("reportAbort(" + std::to_string(code) + ")"); }
    bool hasFailed() override
    {
        const bool failed = lastFails();
        m_script.log.push_back("hasFailed");
        return failed;
    }
    void abortOnError(int code) override { note("abortOnError(" + std::to_string(code) + ")"); }
    int acknowledge(const CStrPP& prompt, const DDLong* ids) override
    {
        note("acknowledge(" + english(prompt.bytes()) + idsText(ids) + ")");
        m_script.prompts.push_back(prompt.bytes());
        return answer();
    }
    bool addAbortMethod(const CStrPP& method) override { return note("addAbortMethod(" + method.bytes() + ")"), true; }
    bool putFloatValue(const CStrPP& name, float value) override { return put("putFloatValue", name, value); }
    double getCurrentValue() override { return note("getCurrentValue"), m_script.currentValue; }
    float getFloatValue(const CStrPP& name) override
    {
        return note("getFloatValue(" + name.bytes() + ")"), static_cast<float>(stored(name));
    }
    int editVariableValue(const CStrPP& prompt, const DDLong* ids, const CStrPP& name) override
    {
        note("editVariableValue(" + name.bytes() + "," + english(prompt.bytes()) + idsText(ids) + ")");
        m_script.prompts.push_back(prompt.bytes());
        return answer();
    }
    bool putIntValue(const CStrPP& name, int value) override { return put("putIntValue", name, value); }
    DDLong getIntValue(const CStrPP& name) override
    {
        return note("getIntValue(" + name.bytes() + ")"), static_cast<DDLong>(stored(name));
    }
    bool putLongValue(const CStrPP& name, DDLong value) override { return put("putLongValue", name, value); }
    DDLong getLongValue(const CStrPP& name) override
    {
        return note("getLongValue(" + name.bytes() + ")"), static_cast<DDLong>(stored(name));
    }
    void abortMethod() override { note("abortMethod"); }
    void checkpoint() override { note("checkpoint"); }
    DDLong selectFromList(const CStrPP& prompt, const DDLong* ids, const CStrPP& options) override
    {
        note("selectFromList(" + english(prompt.bytes()) + idsText(ids) + "," + english(options.bytes()) + ")");
        m_script.prompts.push_back(prompt.bytes());
        return answer();
    }
    DDLong getItemId(const CStrPP& name) override
    {
        note("getItemId(" + name.bytes() + ")");
        const ItemRecord* item = findItem(name.ptr());
        return item != nullptr ? item->id : 0;
    }
    void readCommand(const CStrPP& name) override { command("readCommand", name); }
    void writeCommand(const CStrPP& name) override { command("writeCommand", name); }
    void displayMessage(const CStrPP& text, const DDLong*) override { note("displayMessage(" + text.bytes() + ")"); }

private:
    void note(const std::string& line)
    {
        m_last = line;
        m_script.log.push_back(line);
        ++m_script.seen[line];
        if (line == m_script.throwAt) throw std::runtime_error("host failure");
    }
    bool lastFails() const
    {
        const auto seen = m_script.seen.find(m_last);
        const int occurrence = seen != m_script.seen.end() ? seen->second : 0;
        return m_script.failing.count(m_last) > 0 || m_script.failingAt.count({m_last, occurrence}) > 0;
    }
    void command(const char* builtin, const CStrPP& name)
    {
        note(std::string(builtin) + "(" + name.bytes() + ")");
        if (m_script.device) m_script.device(name.bytes(), lastFails());
    }
    bool put(const char* builtin, const CStrPP& name, double value)
    {
        const std::string line = std::string(builtin) + "(" + name.bytes() + "," + number(value) + ")";
        note(line);
        if (m_script.refusing.count({line, 0}) > 0 || m_script.refusing.count({line, m_script.seen[line]}) > 0)
            return false;
        m_script.store[name.bytes()] = value;
        return true;
    }
    double stored(const CStrPP& name) const
    {
        auto it = m_script.store.find(name.bytes());
        return it != m_script.store.end() ? it->second : 0.0;
    }
    DDLong answer()
    {
        if (m_script.answers.empty()) return 0;
        const DDLong value = m_script.answers.front();
        m_script.answers.pop_front();
        return value;
    }
    static std::string idsText(const DDLong* ids) { return ids != nullptr ? ",ids=" + std::to_string(ids[0]) : ""; }

    Script& m_script;
    int m_result;
    std::string m_last;
};

class ScriptHost : public testing_host::RecordingHost {
public:
    IMethodExecutionContext* createMethodContext(int context) override
    {
        script.log.push_back("create(" + std::to_string(context) + ")");
        if (script.noContext) return nullptr;
        const std::size_t index = static_cast<std::size_t>(script.contextsCreated++);
        return new ScriptedContext(script, index < script.results.size() ? script.results[index] : 0);
    }
    Script script;
};

// A calculation object with its definitions built against the scripted host;
// every test ends with as many library objects alive as it began with.
class ProcedureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calculation.initialize(&host);
        calculation.buildDefinitions();
        m_liveAtStart = CDDPersistent::liveObjects();
    }
    void TearDown() override { EXPECT_EQ(CDDPersistent::liveObjects(), m_liveAtStart) << "library objects leaked"; }

    CDDDefinition* definition(DDLong id) { return calculation.definitionTable[id]; }

    // The method run as the host runs it, with context value 7.
    int run(DDLong id, bool continueOnError = false, int hostArgument = 0)
    {
        CDDMethod method(*definition(id));
        return calculation.executeMethod(7, &method, hostArgument, continueOnError);
    }

    // The log without the frame's own lines and the failure checks.
    std::vector<std::string> statements() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : script.log) {
            if (line == "hasFailed" || line == "getResult" || line == "delete" || line.rfind("create(", 0) == 0 ||
                line.rfind("begin(", 0) == 0)
                continue;
            lines.push_back(line);
        }
        return lines;
    }

    double stored(const std::string& name) const
    {
        auto it = script.store.find(name);
        return it != script.store.end() ? it->second : 0.0;
    }

    ScriptHost host;
    Script& script = host.script;
    CAttributeCalculation calculation;

private:
    long m_liveAtStart = 0;
};

}  // namespace procedure_tests
