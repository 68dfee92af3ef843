// Definition building: one definition per item, kept in definitionTable, and
// one fresh item object per item handed to the host and deleted right after.
#include <memory>

#include "engine/attribute_calculation.h"

namespace {

// Calls visit for every item of the kind, in ascending ID.
template <class Visit>
void forEachItem(enumDDObjectKind kind, Visit visit)
{
    // Each call walks the whole registry once and passes on just the records of one kind. ID 0 is
    // left out, as it is in the dispatchers, and kHighestItemId itself is included.
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        if (g_itemRegistry[id].kind == kind) visit(g_itemRegistry[id]);
    }
}

}  // namespace

void CAttributeCalculation::buildDefinitions()
{
    // Built once per object, for a host to register with: without a host
    // nothing is built, so that a call after initialize still registers
    // every item; a second call finds the definitions in place and neither
    // replaces them nor registers the items again.
    if (host == nullptr || hasDefinitions()) return;

    // Registration runs kind by kind: blocks, variables, commands, menus, methods, collections,
    // units, refreshes. IDs ascend only within a kind, so a block with a high ID reaches the host
    // before a variable with a low one.
    buildVariableLists();
    buildBlocks();
    buildConnections();
    buildItemArrays();
    buildArrays();
    buildRecords();
    buildVariables();
    buildCommands();
    buildMenus();
    buildMethods();
    buildCollections();
    buildUnitsAndRefreshes();
    buildResponseCodes();
    buildTransactionRelations();
    buildDependencySets();
}

bool CAttributeCalculation::hasDefinitions() const
{
    // A single stored definition counts as a finished build, so nothing may call storeDefinition
    // on this object before buildDefinitions. Because detachHost leaves the table filled, a host
    // attached later gets no second round of registrations.
    for (const CDDDefinition* definition : definitionTable) {
        if (definition != nullptr) return true;
    }
    return false;
}

CDDDefinition* CAttributeCalculation::storeDefinition(DDLong id, const CStrPP& name, enumDDObjectKind kind)
{
    if (id < 0 || id >= kItemTableSize) return nullptr;
    // The table owns the definition from here until the destructor deletes it. The slot must be
    // empty, since the assignment does not delete an earlier definition; the hasDefinitions test
    // ensures that a build starts with an empty table.
    definitionTable[id] = new CDDDefinition(id, name, kind);
    return definitionTable[id];
}

void CAttributeCalculation::registerObject(CDDObject& item)
{
    // Without host services the item is not registered, but its definition is already stored, and
    // a later buildDefinitions then returns early.
    if (IHostServices* hostServices = services()) hostServices->registerItem(&item);
}

// The device description has no variable lists, connections, item arrays,
// arrays, records or response codes; their steps keep their place.
void CAttributeCalculation::buildVariableLists() {}
void CAttributeCalculation::buildConnections() {}
void CAttributeCalculation::buildItemArrays() {}
void CAttributeCalculation::buildArrays() {}
void CAttributeCalculation::buildRecords() {}
void CAttributeCalculation::buildResponseCodes() {}

void CAttributeCalculation::buildBlocks()
{
    forEachItem(DDKindBlock, [this](const ItemRecord& item) { createBlock(item.name, item.id); });
}

void CAttributeCalculation::buildVariables()
{
    forEachItem(DDKindVariable, [this](const ItemRecord& item) {
        // Variables are the one kind that needs more than name and ID: their type and class bits
        // are looked up here by ID and passed on to createVariable.
        const VariableRegistration registration = registeredVariable(item.id);
        createVariable(item.name, item.id, registration.type, registration.classBits);
    });
}

void CAttributeCalculation::buildCommands()
{
    forEachItem(DDKindCommand, [this](const ItemRecord& item) { createCommand(item.name, item.id); });
}

void CAttributeCalculation::buildMenus()
{
    forEachItem(DDKindMenu, [this](const ItemRecord& item) { createMenu(item.name, item.id); });
}

void CAttributeCalculation::buildMethods()
{
    forEachItem(DDKindMethod, [this](const ItemRecord& item) { createMethod(item.name, item.id); });
}

void CAttributeCalculation::buildCollections()
{
    forEachItem(DDKindCollection, [this](const ItemRecord& item) { createCollection(item.name, item.id); });
}

void CAttributeCalculation::buildUnitsAndRefreshes()
{
    // One build step covers two kinds with two walks through the registry, so the host gets all
    // units before the first refresh.
    forEachItem(DDKindUnit, [this](const ItemRecord& item) { createUnit(item.name, item.id); });
    forEachItem(DDKindRefresh, [this](const ItemRecord& item) { createRefresh(item.name, item.id); });
}

void CAttributeCalculation::createBlock(CStrPP name, DDLong id)
{
    CDDDefinition* stored = storeDefinition(id, name, DDKindBlock);
    if (!stored) return;
    // The block is deleted when this function returns, after registerItem has finished, while the
    // definition it was made from lives on in the table. The other create functions follow the
    // same pattern.
    auto block = std::make_unique<CDDBlock>(*stored, DDBlockKind0);
    registerObject(*block);
}

void CAttributeCalculation::createVariable(CStrPP name, DDLong id, enumDDVariableType type, std::uint32_t classBits)
{
    CDDDefinition* stored = storeDefinition(id, name, DDKindVariable);
    if (!stored) return;
    auto variable = std::make_unique<CDDVariable>(*stored);
    // Type and class bits must be in place before registerObject, which hands the variable to the
    // host once and is followed by its deletion.
    variable->setTypeInfo(new CDDType(type));
    for (int bit = 0; bit < kDDClassBitCount; ++bit) {
        // Writes every bit, false as well as true, so nothing set by the constructor survives in
        // this range. The shift binds tighter than the &: classBits 6 (binary 110) sets bits 1 and
        // 2 and clears bit 0 and those from 3 up. kDDClassBitCount must not exceed 32, the width
        // of classBits.
        variable->getClass()->putClassInfo(static_cast<enumDDVariableClassType>(bit), (classBits >> bit & 1u) != 0);
    }
    registerObject(*variable);
}

void CAttributeCalculation::createCommand(CStrPP name, DDLong id)
{
    CDDDefinition* stored = storeDefinition(id, name, DDKindCommand);
    if (!stored) return;
    auto command = std::make_unique<CDDCommand>(*stored);
    registerObject(*command);
}

void CAttributeCalculation::createMenu(CStrPP name, DDLong id)
{
    // Stored before the menu exists, because the menu is constructed from it; definition(id)
    // therefore already finds it while the host handles the registration.
    CDDDefinition* stored = storeDefinition(id, name, DDKindMenu);
    if (!stored) return;
    auto menu = std::make_unique<CDDMenu>(*stored);
    registerObject(*menu);
}

void CAttributeCalculation::createMethod(CStrPP name, DDLong id)
{
    CDDDefinition* stored = storeDefinition(id, name, DDKindMethod);
    if (!stored) return;
    // The method gets nothing but its definition here. Its attributes come from its item function
    // when the host sends an attribute request.
    auto method = std::make_unique<CDDMethod>(*stored);
    registerObject(*method);
}

void CAttributeCalculation::createCollection(CStrPP name, DDLong id)
{
    CDDDefinition* stored = storeDefinition(id, name, DDKindCollection);
    if (!stored) return;
    auto collection = std::make_unique<CDDCollection>(*stored);
    registerObject(*collection);
}

void CAttributeCalculation::createUnit(CStrPP name, DDLong id)
{
    CDDDefinition* stored = storeDefinition(id, name, DDKindUnit);
    if (!stored) return;
    auto unit = std::make_unique<CDDUnit>(*stored);
    registerObject(*unit);
}

void CAttributeCalculation::createRefresh(CStrPP name, DDLong id)
{
    CDDDefinition* stored = storeDefinition(id, name, DDKindRefresh);
    if (!stored) return;
    auto refresh = std::make_unique<CDDRefresh>(*stored);
    registerObject(*refresh);
}
