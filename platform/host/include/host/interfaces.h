// The host runtime's interfaces, as the module calls them. Operations stand in
// the order of their places; a frame implements them.
#pragma once

#include "ddlib/objects.h"

class IMethodExecutionContext;
class IHostServices;
class IErrorReporter;

class IAttributeCalculationHost {
public:
    virtual ~IAttributeCalculationHost() = default;
    // A new context for one method run; the caller deletes it.
    virtual IMethodExecutionContext* createMethodContext(int context) = 0;
    // Host-owned; never deleted by the caller.
    virtual IHostServices* getServices() = 0;
    // Host-owned; never deleted by the caller.
    virtual IErrorReporter* getErrorReporter() = 0;
};

class IErrorReporter {
public:
    virtual ~IErrorReporter() = default;
    virtual void reportError(const CStrPP& message) = 0;
};

// Objects handed in are the caller's and deleted after the call; objects
// returned are new and belong to the caller.
class IHostServices {
public:
    virtual ~IHostServices() = default;
    virtual void registerItem(CDDObject* item) = 0;
    virtual void setRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) = 0;
    virtual void setReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) = 0;
    virtual void setDependentItems(CDDDefinition* variable, CDDDefinitionSet* items) = 0;
    virtual CDDBlock* getBlock(int context, CDDDefinition* block) = 0;
    virtual CDDCollection* getCollection(int context, CDDDefinition* collection) = 0;
    virtual CDDObject* resolveMember(int context, CDDCollection* collection, CStrPP memberName) = 0;
    virtual CDDCommonVariant* getVariableValue(int context, CDDDefinition* variable) = 0;
};

// The builtins of one method run. Names are item names; ids, where given,
// point to item IDs that "%{0}" and so on in a prompt stand for.
class IMethodExecutionContext {
public:
    virtual ~IMethodExecutionContext() = default;
    virtual int beginMethod(int context, IAttributeCalculationHost* host, const CDDDefinition* method,
                            int hostArgument) = 0;
    // Takes the collection.
    virtual void setLocalVariables(CVBCollection* locals) = 0;
    virtual int getResult() = 0;
    virtual void reportAbort(int code) = 0;
    // Whether the builtin called last failed.
    virtual bool hasFailed() = 0;
    virtual void abortOnError(int code) = 0;
    virtual int acknowledge(const CStrPP& prompt, const DDLong* ids) = 0;
    virtual bool addAbortMethod(const CStrPP& method) = 0;
    virtual bool putFloatValue(const CStrPP& variable, float value) = 0;
    virtual double getCurrentValue() = 0;
    virtual float getFloatValue(const CStrPP& variable) = 0;
    virtual int editVariableValue(const CStrPP& prompt, const DDLong* ids, const CStrPP& variable) = 0;
    virtual bool putIntValue(const CStrPP& variable, int value) = 0;
    virtual DDLong getIntValue(const CStrPP& variable) = 0;
    virtual bool putLongValue(const CStrPP& variable, DDLong value) = 0;
    virtual DDLong getLongValue(const CStrPP& variable) = 0;
    virtual void abortMethod() = 0;
    virtual void checkpoint() = 0;
    // Index, from 0, of the chosen entry of the ";"-separated options.
    virtual DDLong selectFromList(const CStrPP& prompt, const DDLong* ids, const CStrPP& options) = 0;
    virtual DDLong getItemId(const CStrPP& item) = 0;
    virtual void readCommand(const CStrPP& command) = 0;
    virtual void writeCommand(const CStrPP& command) = 0;
    virtual void displayMessage(const CStrPP& text, const DDLong* ids) = 0;
};
