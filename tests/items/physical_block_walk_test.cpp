// Every item of the Physical Block and the converter's identity and GSD items,
// methods aside, goes through a dispatcher and comes back filled.
#include <memory>

#include "item_fixture.h"

namespace item_tests {
namespace {

std::unique_ptr<CDDObject> objectOfKind(const CDDDefinition& definition)
{
    switch (definition.getKind()) {
    case DDKindVariable: {
        auto variable = std::make_unique<CDDVariable>(definition);
        variable->setTypeInfo(new CDDType(findItem(definition.getID())->type));
        return variable;
    }
    case DDKindCommand: return std::make_unique<CDDCommand>(definition);
    case DDKindMenu: return std::make_unique<CDDMenu>(definition);
    case DDKindBlock: return std::make_unique<CDDBlock>(definition);
    case DDKindCollection: return std::make_unique<CDDCollection>(definition);
    default: return nullptr;
    }
}

using PhysicalBlockWalk = ItemTest;

TEST_F(PhysicalBlockWalk, EveryItemComesBackFilledThroughTheDispatcherAndLeavesNothingBehind)
{
    int walked = 0;
    for (DDLong id = 1; id <= 174; ++id) {
        const ItemRecord* record = findItem(id);
        ASSERT_NE(record, nullptr);
        if (record->kind == DDKindMethod) continue;
        SCOPED_TRACE(record->name);
        const long before = CDDPersistent::liveObjects();
        std::unique_ptr<CDDObject> object = objectOfKind(*definition(id));
        ASSERT_NE(object, nullptr);

        CDDObject* answer = calculation.calculateAttributes07(3, object.get());
        EXPECT_EQ(answer, object.get());
        EXPECT_TRUE(object->getAttributesAvailable());
        object.reset();
        EXPECT_EQ(CDDPersistent::liveObjects(), before);
        ++walked;
    }
    // IDs 1 to 174 hold seven methods: 42 to 45, 59, 171 and 173.
    EXPECT_EQ(walked, 174 - 7);
}

}  // namespace
}  // namespace item_tests
