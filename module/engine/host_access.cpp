// The module's access to host results. Every object the host returns goes
// into the caller's pool; a missing host or a null answer becomes an empty
// value or a null object instead of a crash.
#include "engine/attribute_calculation.h"

IHostServices* CAttributeCalculation::services() const
{
    return host != nullptr ? host->getServices() : nullptr;
}

CDDCommonVariant* CAttributeCalculation::readValue(CTemporaryObjectPool& pool, int context, DDLong variableId)
{
    IHostServices* hostServices = services();
    CDDCommonVariant* value = nullptr;
    if (hostServices != nullptr) value = hostServices->getVariableValue(context, definition(variableId));
    if (value == nullptr) value = new CDDCommonVariant();
    return pool.push(value);
}

CDDBlock* CAttributeCalculation::fetchBlock(CTemporaryObjectPool& pool, int context, DDLong blockId)
{
    IHostServices* hostServices = services();
    if (hostServices == nullptr) return nullptr;
    return pool.push(hostServices->getBlock(context, definition(blockId)));
}

CDDCollection* CAttributeCalculation::fetchCollection(CTemporaryObjectPool& pool, int context, DDLong collectionId)
{
    IHostServices* hostServices = services();
    if (hostServices == nullptr) return nullptr;
    return pool.push(hostServices->getCollection(context, definition(collectionId)));
}

CDDObject* CAttributeCalculation::resolveCollectionMember(CTemporaryObjectPool& pool, int context,
                                                          CDDCollection* collection, const CStrPP& memberName)
{
    IHostServices* hostServices = services();
    if (hostServices == nullptr || collection == nullptr) return nullptr;
    return pool.push(hostServices->resolveMember(context, collection, memberName));
}
