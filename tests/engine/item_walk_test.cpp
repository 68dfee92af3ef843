// Every item of the module, as a host hands it in, goes through an attribute
// dispatcher (each of the 18 in turn) with the frame as host and comes back
// filled, with the class and type it was registered with, and leaves no
// library object behind. The few items that answer otherwise are listed with
// the reason.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/attribute_calculation.h"
#include "engine_fixture.h"
#include "frame/frame.h"
#include "support/dispatchers.h"

namespace {

using test_support::AttributeDispatcher;
using test_support::kAttributeDispatchers;

// The items that answer otherwise.
struct Exception {
    const char* reason;
    bool available = true;
    std::optional<enumDDVariableType> type;  // the type they take instead of the registered one
};

Exception exceptionFor(DDLong id)
{
    static const std::map<DDLong, Exception> kExceptions = {
        {item_id::func1_AI_blk_reserve, {"retyped at the request", true, DDTypeUnsigned}},
        {item_id::func1_AI_blk_profile, {"retyped at the request", true, DDTypeEnumerated}},
        {item_id::func1_AI_blk_profile_rev, {"retyped at the request", true, DDTypeEnumerated}},
    };
    const auto found = kExceptions.find(id);
    return found != kExceptions.end() ? found->second : Exception{"", true, std::nullopt};
}

TEST(ItemWalk, EveryItemComesBackFilledAsRegisteredAndLeavesNothingBehind)
{
    dtmframe::Frame frame(TVQ_MODULE_PATH);
    IAttributeCalculation& calculation = frame.calculation();
    int walked = 0;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        const ItemRecord& record = g_itemRegistry[id];
        const VariableRegistration registered = registeredVariable(id);
        SCOPED_TRACE(std::to_string(id) + " " + record.name);
        frame.clearBlockAndCollectionCaches();
        const long before = CDDPersistent::liveObjects();
        {
            std::unique_ptr<CDDObject> object = engine_test::makeItem(id);
            auto* variable = dynamic_cast<CDDVariable*>(object.get());
            if (variable) variable->setTypeInfo(new CDDType(registered.type));
            const AttributeDispatcher dispatcher = kAttributeDispatchers[id % std::size(kAttributeDispatchers)];
            const Exception exception = exceptionFor(id);
            SCOPED_TRACE(exception.reason);
            ASSERT_EQ((calculation.*dispatcher)(id % 4, object.get()), object.get());
            EXPECT_EQ(object->getAttributesAvailable(), exception.available);
            if (variable && exception.available) {
                EXPECT_EQ(variable->getClassInfo().getMask(), registered.classBits);
                ASSERT_NE(variable->getTypeInfo(), nullptr);
                EXPECT_EQ(variable->getTypeInfo()->getType(), exception.type.value_or(registered.type));
            }
        }
        frame.clearBlockAndCollectionCaches();
        EXPECT_EQ(CDDPersistent::liveObjects(), before);
        ++walked;
    }
    EXPECT_EQ(walked, kHighestItemId);
    EXPECT_EQ(frame.errorReports(), std::vector<std::string>{});
}

}  // namespace
