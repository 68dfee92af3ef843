// The calculation object the host drives (by IAttributeCalculation, host/module.h).
#pragma once

#include "ddlib/objects.h"
#include "engine/registry/item_registry.h"
#include "host/interfaces.h"
#include "host/module.h"
#include "items/common/item_data_names.h"

class CTemporaryObjectPool;

class CAttributeCalculation : public IAttributeCalculation {
public:
    using CalcFunction = CDDObject* (CAttributeCalculation::*)(int context, CDDObject* item);
    using ValidFunction = bool (CAttributeCalculation::*)(int context, CDDObject* item);
    using ExecFunction = int (CAttributeCalculation::*)(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError);

    CAttributeCalculation();
    ~CAttributeCalculation() override;
    CAttributeCalculation(const CAttributeCalculation&) = delete;
    CAttributeCalculation& operator=(const CAttributeCalculation&) = delete;

    // IAttributeCalculation
    void initialize(IAttributeCalculationHost* host) override;
    bool isReady() override;
    void detachHost() override;
    void buildDefinitions() override;
    CDDObject* calculateAttributes01(int context, CDDObject* object) override;
    CDDObject* calculateAttributes02(int context, CDDObject* object) override;
    CDDObject* calculateAttributes03(int context, CDDObject* object) override;
    CDDObject* calculateAttributes04(int context, CDDObject* object) override;
    CDDObject* calculateAttributes05(int context, CDDObject* object) override;
    CDDObject* calculateAttributes06(int context, CDDObject* object) override;
    CDDObject* calculateAttributes07(int context, CDDObject* object) override;
    CDDObject* calculateAttributes08(int context, CDDObject* object) override;
    CDDObject* calculateAttributes09(int context, CDDObject* object) override;
    bool calculateMenuValidity(int context, CDDObject* menu) override;
    CDDObject* calculateAttributes10(int context, CDDObject* object) override;
    bool calculateMethodValidity(int context, CDDObject* method) override;
    int executeMethod(int context, CDDObject* method, int hostArgument, bool continueOnError) override;
    CDDObject* calculateAttributes11(int context, CDDObject* object) override;
    CDDObject* calculateAttributes12(int context, CDDObject* object) override;
    CDDObject* calculateAttributes13(int context, CDDObject* object) override;
    CDDObject* calculateAttributes14(int context, CDDObject* object) override;
    CDDObject* calculateAttributes15(int context, CDDObject* object) override;
    bool calculateVariableValidity(int context, CDDObject* variable) override;
    CDDObject* calculateAttributes16(int context, CDDObject* object) override;
    CDDObject* calculateAttributes17(int context, CDDObject* object) override;
    CDDObject* calculateAttributes18(int context, CDDObject* object) override;

    // Item helpers shared by every item function.
    void resetVariableClassInfo(CDDVariableClass* variableClass);
    void resetVariableHandling(CDDVariable* variable);
    void resetMethodClassInfo(CDDMethodClass* methodClass);

    // The host's services, fetched afresh for each call; null while no host
    // is attached.
    IHostServices* services() const;

    // Host results, each pushed into the caller's pool. Where no host is
    // attached or the host answers nothing, the value is an empty variant
    // and the objects are null.
    CDDCommonVariant* readValue(CTemporaryObjectPool& pool, int context, DDLong variableId);
    CDDBlock* fetchBlock(CTemporaryObjectPool& pool, int context, DDLong blockId);
    CDDCollection* fetchCollection(CTemporaryObjectPool& pool, int context, DDLong collectionId);
    CDDObject* resolveCollectionMember(CTemporaryObjectPool& pool, int context, CDDCollection* collection,
                                       const CStrPP& memberName);
    // The definition of an item by ID (from definitionTable); null for an ID
    // outside the table.
    CDDDefinition* definition(DDLong id) const
    {
        return id >= 0 && id < kItemTableSize ? definitionTable[id] : nullptr;
    }
    // Stores a new definition of the item where definition() finds it; an
    // ID outside the table is not stored (null), and its item not built.
    CDDDefinition* storeDefinition(DDLong id, const CStrPP& name, enumDDObjectKind kind);

    // The item functions of every subsystem.
#define DD_CALC(name) CDDObject* calc_##name(int context, CDDObject* item);
#define DD_DATA(name) CDDObject* calc_##name(int context, CDDObject* item);
#define DD_VALID(name) bool valid_##name(int context, CDDObject* item);
#define DD_ENTRY(name) int exec_##name(int context, CDDObject* method, int hostArgument, bool continueOnError);
#define DD_EXEC(name)                                                                      \
    DD_ENTRY(name)                                                                         \
    int run_##name(int context, CDDObject* method, int hostArgument, bool continueOnError, \
                   IAttributeCalculationHost* host);
#define DD_DECLARE(...) __VA_ARGS__;
// A member defined in DD_DECLARE ends with the macro's own ";" as well.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include "engine/item_functions.inc"
#pragma GCC diagnostic pop
#undef DD_CALC
#undef DD_DATA
#undef DD_VALID
#undef DD_EXEC
#undef DD_ENTRY
#undef DD_DECLARE

    // Fields.
    IAttributeCalculationHost* host = nullptr;
    CalcFunction callbackTable[kItemTableSize] = {};
    CDDDefinition* definitionTable[kItemTableSize] = {};

private:
    void fillCallbackTable();
    void onInitialize();
    CDDObject* dispatchAttributes(int context, CDDObject* object);
    bool dispatchValidity(int context, CDDObject* object, enumDDObjectKind kind, const char* errorText);

    // Definition building.
    void buildVariableLists();
    void buildBlocks();
    void buildConnections();
    void buildItemArrays();
    void buildArrays();
    void buildRecords();
    void buildVariables();
    void buildCommands();
    void buildMenus();
    void buildMethods();
    void buildCollections();
    void buildUnitsAndRefreshes();
    void buildResponseCodes();
    void buildTransactionRelations();
    void buildDependencySets();
    void createBlock(CStrPP name, DDLong id);
    void createVariable(CStrPP name, DDLong id, enumDDVariableType type, std::uint32_t classBits);
    void createCommand(CStrPP name, DDLong id);
    void createMenu(CStrPP name, DDLong id);
    void createMethod(CStrPP name, DDLong id);
    void createCollection(CStrPP name, DDLong id);
    void createUnit(CStrPP name, DDLong id);
    void createRefresh(CStrPP name, DDLong id);
    bool hasDefinitions() const;
    void registerObject(CDDObject& item);

    void reportError(const CStrPP& message);
};

// The per-call pool: owns the library objects that one item function
// collects and deletes it, newest first, when the call ends.
class CTemporaryObjectPool {
public:
    CTemporaryObjectPool() = default;
    ~CTemporaryObjectPool();
    CTemporaryObjectPool(const CTemporaryObjectPool&) = delete;
    CTemporaryObjectPool& operator=(const CTemporaryObjectPool&) = delete;

    // Takes the object and returns it, typed as given; null is allowed.
    template <class T>
    T* push(T* object) {
        pushObject(object);
        return object;
    }

private:
    void pushObject(CDDPersistent* object);
    CTemporaryObjectPool* next = nullptr;
    CDDPersistent* current = nullptr;
};

CStrPP operator+(const CStrPP& left, const CStrPP& right);
CStrPP operator+(const CStrPP& left, const char* right);
CStrPP operator+(const char* left, const CStrPP& right);
