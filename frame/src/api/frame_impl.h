// The frame's host side: the three host interfaces the module calls, and the
// state they serve from.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/frame.h"
#include "host/interfaces.h"

namespace dtmframe {

// Orders (request context, name) keys; finds one by a name it does not own.
struct ContextAndName {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        if (a.first != b.first) return a.first < b.first;
        return std::string_view(a.second) < std::string_view(b.second);
    }
};

// Calculated objects by request context and name.
template <class T>
using CalculatedCache = std::map<std::pair<int, std::string>, std::unique_ptr<T>, ContextAndName>;

// What the contexts of one run share.
struct RunRecord {
    MethodScript script;
    MethodRun run;
    // How often each builtin that can fail was called so far.
    std::map<std::string, int, std::less<>> builtinCalls;
};

struct Frame::Impl final : IAttributeCalculationHost, IHostServices, IErrorReporter {
    Impl(const std::filesystem::path& modulePath, const TrialSettings& trial);
    ~Impl() override;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // IAttributeCalculationHost
    IMethodExecutionContext* createMethodContext(int context) override;
    IHostServices* getServices() override { return this; }
    IErrorReporter* getErrorReporter() override { return this; }

    // IHostServices
    void registerItem(CDDObject* item) override;
    void setRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override;
    void setReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override;
    void setDependentItems(CDDDefinition* variable, CDDDefinitionSet* items) override;
    CDDBlock* getBlock(int context, CDDDefinition* block) override;
    CDDCollection* getCollection(int context, CDDDefinition* collection) override;
    CDDObject* resolveMember(int context, CDDCollection* collection, CStrPP memberName) override;
    CDDCommonVariant* getVariableValue(int context, CDDDefinition* variable) override;

    // IErrorReporter
    void reportError(const CStrPP& message) override;

    // The registered item of a definition (by ID, then by name), or null.
    const CDDObject* registered(const CDDDefinition& definition) const;
    const CDDObject* find(DDLong id) const;
    const CDDObject* find(std::string_view name) const;
    // A copy of a registered item, calculated by the module.
    std::unique_ptr<CDDObject> calculate(const CDDObject& item, int requestContext);
    // getBlock and getCollection: the registered item of class T, calculated;
    // a bare T of the definition where none is registered.
    template <class T>
    T* calculatedCopy(int requestContext, const CDDDefinition* definition);
    // A copy of the calculated T of the definition, kept in the cache
    // between requests.
    template <class T>
    T* cachedCopy(CalculatedCache<T>& cache, int requestContext,
                  const CDDDefinition& definition);
    // Empties the caches when the data set changed since they were filled.
    void checkCaches();
    bool sendCommand(std::string_view command, CommandDirection direction);
    CommandRelation& relationOf(const CDDTransactionRef& transaction);
    // Calculates every variable and command once: the data set's start
    // values, and the device addresses of every command's data.
    void fillStartValues();

    ModuleLibrary module;
    ModulePtr<IAttributeCalculation> calculation;
    int context = 0;
    std::vector<std::unique_ptr<CDDObject>> items;
    std::map<DDLong, const CDDObject*> itemsById;
    std::map<std::string, const CDDObject*, std::less<>> itemsByName;
    std::vector<CommandRelation> relations;
    // Positions in relations: by command and transaction, and the first of
    // each command.
    std::map<std::pair<std::string, int>, std::size_t, std::less<>> relationsByTransaction;
    std::map<std::string, std::size_t, std::less<>> firstRelationOf;
    std::vector<DependencySet> dependencies;
    DataSet data;
    SimulatedDevice device;
    // Calculated blocks and collections by request context and name, valid
    // while the data set stays at cacheGeneration.
    CalculatedCache<CDDBlock> blocks;
    CalculatedCache<CDDCollection> collections;
    std::uint64_t cacheGeneration = 0;
    ServiceCounts counts;
    std::vector<std::string> errors;
    // The run in progress; contexts made outside a run record here too.
    std::shared_ptr<RunRecord> run = std::make_shared<RunRecord>();
};

}  // namespace dtmframe
