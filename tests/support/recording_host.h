// A host double for module tests: records what the module registers and
// asks, answers variable values from a table the test fills, and hands out a
// method context that records its calls.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/interfaces.h"

namespace testing_host {

// Stands in for the host on all three sides that a module talks to: the calculation host, its
// services and its error reporter are one object, which returns itself for the other two. What the
// module registers or declares is copied into public vectors in call order, mostly as plain
// strings, so a test can compare it after the library's own objects are gone. Questions about
// values and collections are answered from maps keyed by ID, which the test fills before it calls
// the module, and counters keep how often the module asked. A method context handed out writes to
// the host's methodLog, so the host must outlive it.
struct RelationRecord {
    std::string command;
    int transaction;
    std::vector<std::string> variables;
};

struct DependencyRecord {
    std::string variable;
    std::vector<std::string> items;
};

// Keeps the set's order and any duplicates, so a comparison with an expected list checks the order
// too. An empty set gives an empty vector.
inline std::vector<std::string> namesOf(const CDDDefinitionSet& set)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < set.getCount(); ++i) names.push_back(set.getAt(i).name().bytes());
    return names;
}

// Records every builtin call as "name(args)"; answers from queues.
class RecordingMethodContext : public IMethodExecutionContext {
public:
    // The log is held by reference and the result by value: a later change of the host's
    // methodResult does not reach a context that already exists.
    explicit RecordingMethodContext(std::vector<std::string>& log, int result) : m_log(log), m_result(result) {}
    // The entry shows a test when the context was destroyed, and after which of its calls.
    ~RecordingMethodContext() override { m_log.push_back("~context"); }

    int beginMethod(int, IAttributeCalculationHost*, const CDDDefinition* method, int hostArgument) override
    {
        // The comma operator logs the call first and then yields 0 as the return value; the other
        // answering methods are built the same way. For a method M and argument 3 the entry is
        // "beginMethod(M,3)".
        return note("beginMethod(" + method->name().bytes() + "," + std::to_string(hostArgument) + ")"), 0;
    }
    void setLocalVariables(CVBCollection* locals) override
    {
        // Takes ownership: the collection is deleted when this method returns, so the caller must
        // not use it afterwards. A null collection is logged with a count of 0.
        std::unique_ptr<CVBCollection> owned(locals);
        note("setLocalVariables(" + std::to_string(owned ? owned->getCount() : 0) + ")");
    }
    int getResult() override { return note("getResult"), m_result; }
    void reportAbort(int code) override { note("reportAbort(" + std::to_string(code) + ")"); }
    // Reading failNext does not reset it, so the same answer comes back until the flag is changed.
    bool hasFailed() override { return note("hasFailed"), failNext; }
    void abortOnError(int code) override { note("abortOnError(" + std::to_string(code) + ")"); }
    int acknowledge(const CStrPP& prompt, const DDLong*) override
    {
        return note("acknowledge(" + prompt.bytes() + ")"), answer;
    }
    bool addAbortMethod(const CStrPP& method) override { return note("addAbortMethod(" + method.bytes() + ")"), true; }
    bool putFloatValue(const CStrPP& name, float value) override
    {
        // std::to_string writes a float with six decimals, so 1.5 is logged as "1.500000";
        // expected entries must be spelled that way.
        return note("putFloatValue(" + name.bytes() + "," + std::to_string(value) + ")"), true;
    }
    double getCurrentValue() override { return note("getCurrentValue"), 0.0; }
    float getFloatValue(const CStrPP& name) override { return note("getFloatValue(" + name.bytes() + ")"), 0.0f; }
    int editVariableValue(const CStrPP& prompt, const DDLong*, const CStrPP& name) override
    {
        return note("editVariableValue(" + prompt.bytes() + "," + name.bytes() + ")"), answer;
    }
    bool putIntValue(const CStrPP& name, int value) override
    {
        return note("putIntValue(" + name.bytes() + "," + std::to_string(value) + ")"), true;
    }
    DDLong getIntValue(const CStrPP& name) override { return note("getIntValue(" + name.bytes() + ")"), intValue; }
    bool putLongValue(const CStrPP& name, DDLong value) override
    {
        return note("putLongValue(" + name.bytes() + "," + std::to_string(value) + ")"), true;
    }
    DDLong getLongValue(const CStrPP& name) override { return note("getLongValue(" + name.bytes() + ")"), intValue; }
    void abortMethod() override { note("abortMethod"); }
    void checkpoint() override { note("checkpoint"); }
    DDLong selectFromList(const CStrPP& prompt, const DDLong*, const CStrPP& options) override
    {
        return note("selectFromList(" + prompt.bytes() + "," + options.bytes() + ")"), answer;
    }
    DDLong getItemId(const CStrPP& name) override { return note("getItemId(" + name.bytes() + ")"), 0; }
    void readCommand(const CStrPP& name) override { note("readCommand(" + name.bytes() + ")"); }
    void writeCommand(const CStrPP& name) override { note("writeCommand(" + name.bytes() + ")"); }
    void displayMessage(const CStrPP& text, const DDLong*) override { note("displayMessage(" + text.bytes() + ")"); }

    bool failNext = false;
    // Shared by acknowledge, editVariableValue and selectFromList.
    int answer = 0;
    // Shared by getIntValue and getLongValue, whatever name is asked for.
    DDLong intValue = 0;

private:
    void note(const std::string& call) { m_log.push_back(call); }
    std::vector<std::string>& m_log;
    int m_result;
};

class RecordingHost : public IAttributeCalculationHost, public IHostServices, public IErrorReporter {
public:
    // IAttributeCalculationHost
    IMethodExecutionContext* createMethodContext(int context) override
    {
        methodLog.push_back("createMethodContext(" + std::to_string(context) + ")");
        // The host keeps no pointer to the new context, so its deletion falls to the caller.
        return new RecordingMethodContext(methodLog, methodResult);
    }
    // Counts the fetch before returning, so a test can tell whether a module asks again or keeps
    // the pointer.
    IHostServices* getServices() override { return ++servicesFetched, this; }
    IErrorReporter* getErrorReporter() override { return this; }

    // IErrorReporter
    void reportError(const CStrPP& message) override { errors.push_back(message.bytes()); }

    // IHostServices
    void registerItem(CDDObject* item) override
    {
        // Stores its own clone, so the record does not depend on how long the caller's item lives.
        registered.emplace_back(item->clone());
    }
    void setRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override
    {
        requests.push_back({transaction->getCommand().name().bytes(), transaction->getNumber(), namesOf(*variables)});
    }
    void setReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override
    {
        replies.push_back({transaction->getCommand().name().bytes(), transaction->getNumber(), namesOf(*variables)});
    }
    void setDependentItems(CDDDefinition* variable, CDDDefinitionSet* items) override
    {
        dependencies.push_back({variable->name().bytes(), namesOf(*items)});
    }
    CDDBlock* getBlock(int, CDDDefinition* block) override
    {
        ++blockRequests;
        // A new block for each request, built from the definition asked for; the host keeps no
        // pointer to it.
        return new CDDBlock(*block);
    }
    CDDCollection* getCollection(int, CDDDefinition* collection) override
    {
        ++collectionRequests;
        // find is used instead of operator[] so that asking for an unknown ID adds no entry to the
        // test's map. A known collection is cloned, which leaves the test's one in place for the
        // next request; an unknown one is built from its definition alone.
        auto it = collections.find(collection->getID());
        return it != collections.end() ? it->second->clone() : new CDDCollection(*collection);
    }
    CDDObject* resolveMember(int, CDDCollection* collection, CStrPP memberName) override
    {
        ++memberResolutions;
        CDDMemberSet* members = collection->getMemberSet();
        // Null comes back for a collection without a member set, for an unknown name and for a
        // member without a definition. The request has been counted by then in all three cases.
        const CDDMember* member = members != nullptr ? members->getItem(memberName) : nullptr;
        if (member == nullptr || !member->definition()) return nullptr;
        return new CDDVariable(*member->definition());
    }
    CDDCommonVariant* getVariableValue(int, CDDDefinition* variable) override
    {
        // operator[] starts a new ID at 0, so its first read makes the count 1. Reads of variables
        // without a value are counted as well.
        ++valueReads[variable->getID()];
        ++totalValueReads;
        auto it = values.find(variable->getID());
        // A variable the test gave no value answers with a default-constructed variant, not with
        // null.
        return it != values.end() ? new CDDCommonVariant(it->second) : new CDDCommonVariant();
    }

    // What the test sets.
    std::map<DDLong, CDDCommonVariant> values;  // by variable ID
    std::map<DDLong, std::unique_ptr<CDDCollection>> collections;
    int methodResult = 0;

    // What the module did.
    std::vector<std::unique_ptr<CDDObject>> registered;
    std::vector<RelationRecord> requests;
    std::vector<RelationRecord> replies;
    std::vector<DependencyRecord> dependencies;
    std::vector<std::string> errors;
    std::vector<std::string> methodLog;
    std::map<DDLong, int> valueReads;
    int totalValueReads = 0;
    int servicesFetched = 0;
    int blockRequests = 0;
    int collectionRequests = 0;
    int memberResolutions = 0;
};

}  // namespace testing_host
