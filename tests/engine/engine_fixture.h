// Shared pieces of the engine tests: item objects of the right class for an
// ID, and a host that must not be reached.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/attribute_calculation.h"

namespace engine_test {

// A fresh item object as a host would make it for a registered item.
inline std::unique_ptr<CDDObject> makeObject(DDLong id, const char* name, enumDDObjectKind kind)
{
    const CDDDefinition definition(id, name, kind);
    switch (kind) {
    case DDKindVariable: return std::make_unique<CDDVariable>(definition);
    case DDKindCommand: return std::make_unique<CDDCommand>(definition);
    case DDKindMenu: return std::make_unique<CDDMenu>(definition);
    case DDKindMethod: return std::make_unique<CDDMethod>(definition);
    case DDKindCollection: return std::make_unique<CDDCollection>(definition);
    case DDKindUnit: return std::make_unique<CDDUnit>(definition);
    case DDKindRefresh: return std::make_unique<CDDRefresh>(definition);
    default: return std::make_unique<CDDBlock>(definition);
    }
}

inline std::unique_ptr<CDDObject> makeItem(DDLong id)
{
    const ItemRecord* item = findItem(id);
    return makeObject(id, item->name, item->kind);
}

// Any call fails the test.
class UntouchableHost : public IAttributeCalculationHost {
public:
    IMethodExecutionContext* createMethodContext(int) override
    {
        ADD_FAILURE() << "createMethodContext";
        return nullptr;
    }
    IHostServices* getServices() override
    {
        ADD_FAILURE() << "getServices";
        return nullptr;
    }
    IErrorReporter* getErrorReporter() override
    {
        ADD_FAILURE() << "getErrorReporter";
        return nullptr;
    }
};

}  // namespace engine_test
