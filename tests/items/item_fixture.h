// A calculation object with its definitions built against a recording host,
// and a log that shows library calls and host requests in one sequence.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ddlib/call_trace.h"
#include "engine/attribute_calculation.h"
#include "engine/registry/item_registry.h"
#include "support/recording_host.h"

namespace item_tests {

// The host double, also writing each request for an object or a value into
// the call log while one is attached.
class LoggingHost : public testing_host::RecordingHost {
public:
    CDDBlock* getBlock(int context, CDDDefinition* block) override
    {
        note("host.getBlock(" + block->name().bytes() + ")");
        return RecordingHost::getBlock(context, block);
    }
    CDDCollection* getCollection(int context, CDDDefinition* collection) override
    {
        note("host.getCollection(" + collection->name().bytes() + ")");
        return RecordingHost::getCollection(context, collection);
    }
    CDDObject* resolveMember(int context, CDDCollection* collection, CStrPP memberName) override
    {
        note("host.resolveMember(" + memberName.bytes() + ")");
        return nullMembers ? nullptr : RecordingHost::resolveMember(context, collection, memberName);
    }
    CDDCommonVariant* getVariableValue(int context, CDDDefinition* variable) override
    {
        note("host.getVariableValue(" + variable->name().bytes() + ")");
        return RecordingHost::getVariableValue(context, variable);
    }

    std::vector<std::string>* log = nullptr;
    bool nullMembers = false;

private:
    void note(const std::string& line)
    {
        if (log != nullptr) log->push_back(line);
    }
};

// Library calls as "Class::operation(arguments)" and the host's requests,
// in the order they happen, while the log lives.
class CallLog {
public:
    explicit CallLog(LoggingHost& host) : m_host(host)
    {
        m_host.log = &lines;
        ddlib::setTraceSink([this](const ddlib::TraceEvent& event) {
            lines.push_back(event.operation + "(" + event.arguments + ")");
        });
    }
    ~CallLog()
    {
        ddlib::setTraceSink({});
        m_host.log = nullptr;
    }
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    std::vector<std::string> lines;

private:
    LoggingHost& m_host;
};

class ItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calculation.initialize(&host);
        calculation.buildDefinitions();
        // The host answers profil_par as the module describes it.
        auto collection = std::make_unique<CDDCollection>(*definition(item_id::profil_par));
        calculate(item_id::profil_par, collection.get());
        host.collections[item_id::profil_par] = std::move(collection);
    }

    CDDDefinition* definition(DDLong id) { return calculation.definitionTable[id]; }

    // A fresh object of the item's kind, as the host hands it in.
    template <class Object>
    std::unique_ptr<Object> objectFor(DDLong id)
    {
        return std::make_unique<Object>(*definition(id));
    }

    // The item's function as the dispatchers reach it.
    CDDObject* calculate(DDLong id, CDDObject* object, int context = 5)
    {
        const CAttributeCalculation::CalcFunction function = calculation.callbackTable[id];
        return (calculation.*function)(context, object);
    }

    void setValue(DDLong variable, const CDDCommonVariant& value) { host.values[variable] = value; }

    LoggingHost host;
    CAttributeCalculation calculation;
};

inline std::string text(const std::optional<CStrPP>& value)
{
    return value ? value->bytes() : "<unset>";
}

// An item's name, for messages.
inline std::string nameOf(DDLong id) { return findItem(id)->name; }

// A command's data item as the tests compare it: the variable it refers to
// and its mask (-1 where it has none).
struct DataItemView {
    std::string variable;
    DDLong mask;
    bool operator==(const DataItemView&) const = default;
};

inline std::vector<DataItemView> itemsOf(const CDDDataItemList& list)
{
    std::vector<DataItemView> items;
    for (std::size_t i = 0; i < list.getCount(); ++i) {
        const CDDDataItem& item = list.getAt(i);
        EXPECT_EQ(item.getKind(), DDDataItemReference);
        const auto& definition = item.reference().getDefinition();
        items.push_back({definition ? definition->getName().bytes() : "<none>", item.getMask().value_or(-1)});
    }
    return items;
}

}  // namespace item_tests
