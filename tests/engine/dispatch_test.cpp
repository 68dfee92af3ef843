// Requests by item ID: attribute, validity and method dispatch, and the
// reports of IDs that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddlib/call_trace.h"
#include "engine/attribute_calculation.h"
#include "engine_fixture.h"
#include "support/recording_host.h"
#include "support/dispatchers.h"

namespace {

using engine_test::makeItem;
using engine_test::makeObject;
using testing_host::RecordingHost;

// Requests are made after a complete build, as a host would make them. The engine is declared
// after the host it was given, so it is destroyed before it.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        calculation.initialize(&host);
        calculation.buildDefinitions();
    }
    RecordingHost host;
    CAttributeCalculation calculation;
};

using test_support::AttributeDispatcher;
using test_support::kAttributeDispatchers;

TEST_F(Dispatch, ObjectsOutsideTheItemIdsComeBackUntouchedFromEveryAttributeDispatcher)
{
    // The dispatchers are pointers to member functions of the interface, so they are called
    // through it.
    IAttributeCalculation& calc = calculation;
    // Taken after the build in SetUp, so only a fetch made by the dispatchers themselves can
    // change it.
    const int fetches = host.servicesFetched;
    // 0 and 1052 lie directly beside the valid range of 1 to 1051, so a bound that is off by one
    // shows here.
    for (DDLong id : {-1, -1000, 0, 1052}) {
        // The same object passes through all dispatchers, so the one check after the inner loop
        // covers each of them.
        auto object = makeObject(id, "foreign", DDKindVariable);
        for (AttributeDispatcher dispatcher : kAttributeDispatchers) {
            EXPECT_EQ((calc.*dispatcher)(7, object.get()), object.get()) << id;
        }
        EXPECT_FALSE(object->getAttributesAvailable()) << id;
    }
    EXPECT_EQ(host.servicesFetched, fetches);
    EXPECT_TRUE(host.errors.empty());
}

// Whatever dispatcher the host picks, an item gets the same attributes.
TEST_F(Dispatch, EveryAttributeDispatcherServesEveryKindAlike)
{
    IAttributeCalculation& calc = calculation;
    for (DDLong id : {item_id::phys_tag_desc, item_id::write_phys_tag_desc, item_id::Page_reset,
                      item_id::std_Update, item_id::physical_block, item_id::profil_par,
                      item_id::trans1_lin_type_refresh}) {
        std::vector<std::string> reference;
        for (AttributeDispatcher dispatcher : kAttributeDispatchers) {
            // Each dispatcher gets a fresh object, so attributes set by the one before cannot
            // change what it does.
            auto object = makeItem(id);
            std::vector<std::string> calls;
            ddlib::setTraceSink([&](const ddlib::TraceEvent& event) {
                // Only calls on the item object count; the trace also reports those on other
                // objects.
                if (event.object == object.get()) calls.push_back(event.operation + "(" + event.arguments + ")");
            });
            EXPECT_EQ((calc.*dispatcher)(3, object.get()), object.get()) << id;
            // The sink refers to locals of this loop pass and has to be removed before they go.
            ddlib::setTraceSink({});
            // The first dispatcher's calls become the reference that the others must repeat, in
            // the same order and with the same arguments.
            if (dispatcher == kAttributeDispatchers[0]) reference = calls;
            EXPECT_EQ(calls, reference) << id;
        }
    }
}

// One request that must be refused. The ID decides, not the kind the object claims: a menu object
// with ID 0 and a method object with ID 1052 are refused as well.
struct RejectedRequest {
    const char* operation;
    DDLong id;
    const char* name;
    enumDDObjectKind kind;
    // The complete text expected. Validity reports end with the object's name, which may be empty;
    // the report for execute does not name the object.
    const char* report;
};

const RejectedRequest kRejected[] = {
    {"variable", item_id::read_phys_tag_desc, "read_phys_tag_desc", DDKindCommand,
     ":   0,  0 : illegal object ID (calculate Variable validity) for object read_phys_tag_desc"},
    {"method", item_id::trans1_lin_type, "trans1_lin_type", DDKindVariable,
     ":   0,  0 : illegal object ID (calculate Method validity) for object trans1_lin_type"},
    {"menu", item_id::std_Update, "std_Update", DDKindMethod,
     ":   0,  0 : illegal object ID (calculate Menu validity) for object std_Update"},
    {"variable", 0, "zero", DDKindVariable,
     ":   0,  0 : illegal object ID (calculate Variable validity) for object zero"},
    {"method", 1052, "beyond", DDKindMethod,
     ":   0,  0 : illegal object ID (calculate Method validity) for object beyond"},
    {"menu", 0, "", DDKindMenu, ":   0,  0 : illegal object ID (calculate Menu validity) for object "},
    {"menu", 1052, "beyond", DDKindMenu,
     ":   0,  0 : illegal object ID (calculate Menu validity) for object beyond"},
    {"execute", item_id::phys_tag_desc, "phys_tag_desc", DDKindVariable, ":   0,  0 : illegal method ID (execute)"},
    {"execute", 0, "zero", DDKindMethod, ":   0,  0 : illegal method ID (execute)"},
    {"execute", 1052, "beyond", DDKindMethod, ":   0,  0 : illegal method ID (execute)"},
};

// Brings the four requests to one number, so that one table can drive them: validity gives 1 or 0,
// and any other operation name runs the method and gives its result. A refusal is therefore 0 for
// validity and -1 for execute.
int request(CAttributeCalculation& calculation, const std::string& operation, CDDObject* object)
{
    if (operation == "variable") return calculation.calculateVariableValidity(5, object) ? 1 : 0;
    if (operation == "method") return calculation.calculateMethodValidity(5, object) ? 1 : 0;
    if (operation == "menu") return calculation.calculateMenuValidity(5, object) ? 1 : 0;
    return calculation.executeMethod(5, object, 0, false);
}

TEST_F(Dispatch, IdsOfAnotherKindAreReportedOnceAndRefused)
{
    for (const RejectedRequest& rejected : kRejected) {
        // Without this, reports of earlier cases would add up and the comparison with a single
        // report would fail.
        host.errors.clear();
        auto object = makeObject(rejected.id, rejected.name, rejected.kind);
        const int answer = request(calculation, rejected.operation, object.get());
        EXPECT_EQ(answer, std::string(rejected.operation) == "execute" ? -1 : 0) << rejected.report;
        // Comparing the whole list requires exactly one report, so a second one for the same
        // request fails too.
        EXPECT_EQ(host.errors, std::vector<std::string>{rejected.report});
    }
    // A refused execute must stop before it asks the host for a method context, which would leave
    // an entry in this log.
    EXPECT_TRUE(host.methodLog.empty());
}

// Negative IDs get the same refusal values as 0 or 1052 but, unlike those, no report.
TEST_F(Dispatch, NegativeIdsAreRefusedQuietly)
{
    for (const char* operation : {"variable", "method", "menu", "execute"}) {
        auto object = makeObject(-1, "foreign", DDKindMethod);
        EXPECT_EQ(request(calculation, operation, object.get()), std::string(operation) == "execute" ? -1 : 0);
    }
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(host.methodLog.empty());
}

TEST_F(Dispatch, ValidityOfTheRightKindIsAnswered)
{
    // Physical Block items are always valid.
    auto variable = makeItem(item_id::phys_tag_desc);
    auto menu = makeItem(item_id::Page_reset);
    auto method = makeItem(item_id::method_phys_factory_reset_params);
    EXPECT_TRUE(calculation.calculateVariableValidity(0, variable.get()));
    EXPECT_TRUE(calculation.calculateMenuValidity(0, menu.get()));
    EXPECT_TRUE(calculation.calculateMethodValidity(0, method.get()));
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(Dispatch, ExecuteMethodReturnsTheRunsResultUnchanged)
{
    auto method = makeItem(item_id::std_Update);
    // A run may itself end in -1, the value that also stands for a refusal. The empty error list
    // at the end tells the two apart.
    for (int result : {0, 7, -1}) {
        host.methodResult = result;
        host.methodLog.clear();
        EXPECT_EQ(calculation.executeMethod(11, method.get(), 4, false), result);
        // Stops the test before the entries below are indexed in a log that is too short.
        ASSERT_GE(host.methodLog.size(), 4u);
        // The context is created with the first argument, 11; the method then begins under its
        // item name with the third argument, 4. The context's destruction must be the last entry,
        // so nothing of the run outlives the call.
        EXPECT_EQ(host.methodLog.front(), "createMethodContext(11)");
        EXPECT_EQ(host.methodLog[1], "beginMethod(std_Update,4)");
        EXPECT_EQ(host.methodLog.back(), "~context");
    }
    EXPECT_TRUE(host.errors.empty());
}

}  // namespace
