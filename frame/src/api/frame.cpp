/*
 * Hosts a loaded module: it keeps copies of the items the module registers and serves
 * calculations, method runs and device commands from them. Construction fixes the order:
 * definitions are built first, then variables and commands are calculated for their start values,
 * and only then does the device take over the data set. Later requests look an item up, clone it
 * and give the clone to the module, so the registered object is not the one being calculated.
 * While the module works it calls back into the same Impl, which answers from the shared item
 * maps, data set, caches and current run record.
 */
#include "frame/frame.h"

#include <new>

#include "api/frame_impl.h"
#include "api/method_context.h"

namespace dtmframe {
namespace {

// A null set gives an empty list, so a module passing null for a transaction's variables ends with
// a relation that names none.
std::vector<std::string> namesOf(const CDDDefinitionSet* set)
{
    std::vector<std::string> names;
    if (set)
        for (std::size_t i = 0; i < set->getCount(); ++i) names.push_back(set->getAt(i).name().bytes());
    return names;
}

// A fresh item object of the definition's kind.
std::unique_ptr<CDDObject> makeItem(const CDDDefinition& definition)
{
    // There is no default case; a kind value outside the list leaves the switch and becomes a
    // CDDVariable below, so the result is never null.
    switch (definition.getKind()) {
    case DDKindVariable: return std::make_unique<CDDVariable>(definition);
    case DDKindCommand: return std::make_unique<CDDCommand>(definition);
    case DDKindMenu: return std::make_unique<CDDMenu>(definition);
    case DDKindEditDisplay: return std::make_unique<CDDEditDisplay>(definition);
    case DDKindMethod: return std::make_unique<CDDMethod>(definition);
    case DDKindRefresh: return std::make_unique<CDDRefresh>(definition);
    case DDKindUnit: return std::make_unique<CDDUnit>(definition);
    case DDKindWriteAsOne: return std::make_unique<CDDWriteAsOne>(definition);
    case DDKindArray: return std::make_unique<CDDArray>(definition);
    case DDKindCollection: return std::make_unique<CDDCollection>(definition);
    case DDKindItemArray: return std::make_unique<CDDItemArray>(definition);
    case DDKindConnection: return std::make_unique<CDDConnection>(definition);
    case DDKindBlock: return std::make_unique<CDDBlock>(definition);
    case DDKindRecord: return std::make_unique<CDDRecord>(definition);
    case DDKindVariableList: return std::make_unique<CDDVariableList>(definition);
    case DDKindResponseCodes: return std::make_unique<CDDResponseCodes>(definition);
    }
    return std::make_unique<CDDVariable>(definition);
}

// The value a variable of this type holds before anything is read.
CDDCommonVariant zeroOf(enumDDVariableType type)
{
    switch (type) {
    case DDTypeFloat: return CDDCommonVariant(0.0f);
    case DDTypeDouble:
    case DDTypeTimeStamp: return CDDCommonVariant(0.0);
    case DDTypeString: return CDDCommonVariant("");
    case DDTypeInteger:
    case DDTypeUnsigned:
    case DDTypeEnumerated:
    case DDTypeBitEnumerated:
    // The integer-like types leave the switch and share the long zero below, as would a type value
    // that is not listed.
    case DDTypeIndex: break;
    }
    return CDDCommonVariant::fromLong(0);
}

// Picks a start value in three steps: the type's own default, else the zero of the type, else an
// empty variant when neither object has type information. The calculated object's type wins over
// the registered one. A float type without a default thus starts at 0.0f.
CDDCommonVariant startValueOf(const CDDVariable& calculated, const CDDVariable& registered)
{
    const CDDType* type = calculated.getTypeInfo() ? calculated.getTypeInfo() : registered.getTypeInfo();
    if (!type) return CDDCommonVariant();
    // A default that is present but empty counts as no default and falls through to the typed
    // zero.
    if (const auto& value = type->getDefaultValue(); value && !value->isEmpty()) return *value;
    return zeroOf(type->getType());
}

// Accepts null, so the result of a lookup can be passed in directly and an unknown name reads as
// "not of this kind".
bool isKind(const CDDObject* item, enumDDObjectKind kind)
{
    return item && item->getcDefinition()->getKind() == kind;
}

}  // namespace

// ---------------------------------------------------------------- host side

Frame::Impl::Impl(const std::filesystem::path& modulePath, const TrialSettings& trial) : module(modulePath, trial)
{
    calculation = module.createCalculation();
    // The host pointer has to be in place before the definitions are built, and the items have to
    // be registered before fillStartValues walks them.
    calculation->initialize(this);
    calculation->buildDefinitions();
    fillStartValues();
    device.parameters() = data;
    // Drops the calls counted while the definitions were built and the start values calculated, so
    // the counters begin with the first use after construction.
    counts = {};
}

Frame::Impl::~Impl()
{
    // The calculation is detached and released in the body, while the maps, caches and data set
    // still exist. Left to member destruction it would outlive them, because it is declared before
    // them; the module itself is declared first and so goes last.
    if (calculation) calculation->detachHost();
    calculation.reset();
}

void Frame::Impl::fillStartValues()
{
    // Entries are defined in registration order. If the module asks for a variable's value during
    // this loop, only variables handled earlier have their start value in the data set.
    for (const auto& item : items) {
        const auto* variable = dynamic_cast<const CDDVariable*>(item.get());
        if (!variable && !isKind(item.get(), DDKindCommand)) continue;
        const std::string& name = item->getcDefinition()->name().bytes();
        std::unique_ptr<CDDObject> calculated;
        // std::bad_alloc is itself a std::exception, so its handler has to come first or it would
        // be wrapped in a FrameError like the others.
        try {
            calculated = calculate(*item, context);
        } catch (const std::bad_alloc&) {
            throw;  // the program's own failure, told as such
        } catch (const std::exception& error) {
            throw FrameError("calculating " + std::string(variable ? "variable" : "command") + " '" + name +
                             "' failed: " + error.what());
        }
        if (!variable) {
            // The device learns where the command's data lives.
            if (const auto* command = dynamic_cast<const CDDCommand*>(calculated.get())) device.learn(*command);
            continue;
        }
        const auto* result = dynamic_cast<const CDDVariable*>(calculated.get());
        const CDDType* given = result ? result->getTypeInfo() : nullptr;
        std::optional<enumDDVariableType> type;
        // Here the registered type comes first, the reverse of startValueOf. The type stays unset
        // when neither object carries one.
        if (const CDDType* registered = variable->getTypeInfo()) type = registered->getType();
        else if (given) type = given->getType();
        // The size the module declares for the variable bounds what it holds.
        std::optional<int> size = given ? given->getSize() : std::nullopt;
        data.define(name, startValueOf(result ? *result : *variable, *variable), type, size);
    }
}

// The caller receives a bare pointer to a new context. Contexts are numbered within their run
// record, and the counter is raised before use, so the first one gets number 1.
IMethodExecutionContext* Frame::Impl::createMethodContext(int)
{
    ++counts.createMethodContext;
    return new MethodContext(*this, run, ++run->run.contextsCreated);
}

void Frame::Impl::registerItem(CDDObject* item)
{
    ++counts.registerItem;
    if (!item) return;
    // The frame keeps its own clone, and the caller's object stays with the caller. When an ID or
    // name is registered twice, the maps point to the newer clone while the older one remains in
    // items.
    std::unique_ptr<CDDObject> copy(item->clone());
    const CDDDefinition& definition = *copy->getcDefinition();
    itemsById[definition.getID()] = copy.get();
    itemsByName[definition.name().bytes()] = copy.get();
    // The maps hold plain pointers to the objects, not to vector slots, so growth of items does
    // not disturb them.
    items.push_back(std::move(copy));
}

// Finds or creates the relation of one command and transaction number. The reference points into a
// vector and holds only until the next relation is added, so callers use it at once. For the same
// reason the maps store positions instead of pointers.
CommandRelation& Frame::Impl::relationOf(const CDDTransactionRef& transaction)
{
    const std::string& command = transaction.getCommand().name().bytes();
    auto key = std::make_pair(command, transaction.getNumber());
    if (const auto found = relationsByTransaction.find(key); found != relationsByTransaction.end())
        return relations[found->second];
    relations.push_back(CommandRelation{command, transaction.getNumber(), {}, {}});
    relationsByTransaction.emplace(std::move(key), relations.size() - 1);
    // try_emplace leaves an existing entry alone. If transactions 0 and 1 of a command land at
    // positions 0 and 1, the entry stays at 0.
    firstRelationOf.try_emplace(command, relations.size() - 1);
    return relations.back();
}

void Frame::Impl::setRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables)
{
    ++counts.setRequestVariables;
    // Request and reply lists of the same transaction meet in one relation, whichever arrives
    // first. A repeated call replaces the earlier list.
    if (transaction) relationOf(*transaction).requestVariables = namesOf(variables);
}

void Frame::Impl::setReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables)
{
    ++counts.setReplyVariables;
    if (transaction) relationOf(*transaction).replyVariables = namesOf(variables);
}

void Frame::Impl::setDependentItems(CDDDefinition* variable, CDDDefinitionSet* dependents)
{
    ++counts.setDependentItems;
    // Unlike the relations, these sets are appended without a lookup: two calls for the same
    // variable give two entries.
    if (variable) dependencies.push_back({variable->name().bytes(), namesOf(dependents)});
}

// The caller owns the returned object, which is null only for a null definition.
template <class T>
T* Frame::Impl::calculatedCopy(int requestContext, const CDDDefinition* definition)
{
    if (!definition) return nullptr;
    // The registered object's class decides, not its definition's kind: a
    // copy keeps its class, so the cast below holds.
    const auto* item = dynamic_cast<const T*>(registered(*definition));
    // With no registered T the module is not asked to calculate anything; the bare object carries
    // just its definition.
    if (!item) return new T(*definition);
    return static_cast<T*>(calculate(*item, requestContext).release());
}

template <class T>
T* Frame::Impl::cachedCopy(CalculatedCache<T>& cache, int requestContext, const CDDDefinition& definition)
{
    // Must come before the lookup, or an object calculated from older values could be found.
    checkCaches();
    auto found = cache.find(std::pair<int, std::string_view>(requestContext, definition.name().bytes()));
    if (found == cache.end()) {
        std::unique_ptr<T> calculated(calculatedCopy<T>(requestContext, &definition));
        // Calculating may lead the module to request blocks or collections itself and so change
        // this cache. The iterator is therefore taken anew from emplace, which keeps an entry that
        // appeared meanwhile and drops the one just calculated.
        found = cache.emplace(std::make_pair(requestContext, definition.name().bytes()), std::move(calculated)).first;
    }
    // The caller gets a clone to own and change; the cached object stays untouched for the next
    // request.
    return static_cast<T*>(found->second->clone());
}

// Blocks and collections may depend on values: any change of the data set
// empties the caches.
void Frame::Impl::checkCaches()
{
    if (cacheGeneration == data.generation()) return;
    // Both caches share one generation number, so they have to be emptied together.
    blocks.clear();
    collections.clear();
    cacheGeneration = data.generation();
}

CDDBlock* Frame::Impl::getBlock(int requestContext, CDDDefinition* block)
{
    ++counts.getBlock;
    return block ? cachedCopy(blocks, requestContext, *block) : nullptr;
}

CDDCollection* Frame::Impl::getCollection(int requestContext, CDDDefinition* collection)
{
    ++counts.getCollection;
    return collection ? cachedCopy(collections, requestContext, *collection) : nullptr;
}

// Returns the member's item as registered, without calculating it, or a fresh object of the right
// kind if none is registered. A missing collection, member or definition gives null.
CDDObject* Frame::Impl::resolveMember(int, CDDCollection* collection, CStrPP memberName)
{
    ++counts.resolveMember;
    const CDDMemberSet* members = collection ? collection->getMemberSet() : nullptr;
    const CDDMember* member = members ? members->getItem(memberName) : nullptr;
    if (!member || !member->definition()) return nullptr;
    const CDDDefinition& definition = *member->definition();
    if (const CDDObject* item = registered(definition)) return item->clone();
    return makeItem(definition).release();
}

CDDCommonVariant* Frame::Impl::getVariableValue(int, CDDDefinition* variable)
{
    ++counts.getVariableValue;
    // The caller always gets a new variant to own; a null definition yields an empty one instead
    // of null.
    return new CDDCommonVariant(variable ? data.value(variable->name().bytes()) : CDDCommonVariant());
}

void Frame::Impl::reportError(const CStrPP& message)
{
    ++counts.reportError;
    errors.push_back(message.bytes());
}

const CDDObject* Frame::Impl::registered(const CDDDefinition& definition) const
{
    const CDDObject* item = find(definition.getID());
    // An ID match counts only if the name agrees too. If ID 7 is registered as "a" and the
    // definition says 7 and "b", the search goes on by name and returns item "b" or null.
    if (item && item->getcDefinition()->name() == definition.name()) return item;
    return find(definition.name().bytes());
}

const CDDObject* Frame::Impl::find(DDLong id) const
{
    const auto found = itemsById.find(id);
    return found == itemsById.end() ? nullptr : found->second;
}

const CDDObject* Frame::Impl::find(std::string_view name) const
{
    const auto found = itemsByName.find(name);
    return found == itemsByName.end() ? nullptr : found->second;
}

// The module writes its results into the clone. The clone is owned before the call, so it is freed
// if the module throws.
std::unique_ptr<CDDObject> Frame::Impl::calculate(const CDDObject& item, int requestContext)
{
    std::unique_ptr<CDDObject> object(item.clone());
    calculation->calculateAttributes01(requestContext, object.get());
    return object;
}

bool Frame::Impl::sendCommand(std::string_view name, CommandDirection direction)
{
    const CDDObject* item = find(name);
    if (!isKind(item, DDKindCommand)) return false;
    // Calculated anew for each send, so that the operation and transactions reflect the current
    // values.
    const std::unique_ptr<CDDObject> calculated = calculate(*item, context);
    const auto* command = dynamic_cast<const CDDCommand*>(calculated.get());
    if (!command) return false;
    const auto expected = direction == CommandDirection::Read ? DDOperationRead : DDOperationWrite;
    // A command that states no operation may go either way. One marked as read and sent as a write
    // returns false before the device is reached.
    if (command->getOperation() && *command->getOperation() != expected) return false;
    return device.execute(*command, direction, data);
}

// ---------------------------------------------------------------- Frame

Frame::Frame(const std::filesystem::path& modulePath, const TrialSettings& trial)
    : m_impl(std::make_unique<Impl>(modulePath, trial))
{
}

// Defined here because destroying the unique_ptr needs the complete Impl, which the public header
// does not have to provide.
Frame::~Frame() = default;

const ModuleLibrary& Frame::module() const { return m_impl->module; }
IAttributeCalculation& Frame::calculation() { return *m_impl->calculation; }
DeviceInformation Frame::information() const { return DeviceInformation(m_impl->module.createInformation()); }
int Frame::context() const { return m_impl->context; }
// The block and collection caches need no clearing here, since the context is part of their key.
void Frame::setContext(int context) { m_impl->context = context; }
void Frame::clearBlockAndCollectionCaches()
{
    m_impl->blocks.clear();
    m_impl->collections.clear();
}

const std::vector<std::unique_ptr<CDDObject>>& Frame::items() const { return m_impl->items; }
const CDDObject* Frame::findItem(DDLong id) const { return m_impl->find(id); }
const CDDObject* Frame::findItem(std::string_view name) const { return m_impl->find(name); }
const std::vector<CommandRelation>& Frame::commandRelations() const { return m_impl->relations; }

// A command with several transactions yields only its first registered relation. The pointer leads
// into the relations vector and holds until another relation is added.
const CommandRelation* Frame::findCommandRelation(std::string_view command) const
{
    const auto found = m_impl->firstRelationOf.find(command);
    return found == m_impl->firstRelationOf.end() ? nullptr : &m_impl->relations[found->second];
}

const std::vector<DependencySet>& Frame::dependencySets() const { return m_impl->dependencies; }

std::unique_ptr<CDDObject> Frame::calculate(DDLong id)
{
    const CDDObject* item = m_impl->find(id);
    if (!item) throw FrameError("no item with ID " + std::to_string(id));
    return m_impl->calculate(*item, m_impl->context);
}

std::unique_ptr<CDDObject> Frame::calculate(std::string_view name)
{
    const CDDObject* item = m_impl->find(name);
    if (!item) throw FrameError("no item named '" + std::string(name) + "'");
    return m_impl->calculate(*item, m_impl->context);
}

bool Frame::isValid(DDLong id)
{
    const CDDObject* item = m_impl->find(id);
    if (!item) throw FrameError("no item with ID " + std::to_string(id));
    return isValid(item->getcDefinition()->name().bytes());
}

bool Frame::isValid(std::string_view name)
{
    const CDDObject* item = m_impl->find(name);
    if (!item) throw FrameError("no item named '" + std::string(name) + "'");
    const std::unique_ptr<CDDObject> object(item->clone());
    IAttributeCalculation& calculation = *m_impl->calculation;
    // The module is asked only about variables, methods and menus; items of other kinds count as
    // valid.
    switch (item->getcDefinition()->getKind()) {
    case DDKindVariable: return calculation.calculateVariableValidity(m_impl->context, object.get());
    case DDKindMethod: return calculation.calculateMethodValidity(m_impl->context, object.get());
    case DDKindMenu: return calculation.calculateMenuValidity(m_impl->context, object.get());
    default: return true;
    }
}

MethodRun Frame::runMethod(DDLong id, MethodScript script, const RunOptions& options)
{
    const CDDObject* item = m_impl->find(id);
    if (!item) throw FrameError("no item with ID " + std::to_string(id));
    return runMethod(item->getcDefinition()->name().bytes(), std::move(script), options);
}

// Runs a method under a fresh record that collects what its contexts report, then the abort
// methods if it was aborted and the options ask for them. An unknown name and an item of another
// kind raise the same error.
MethodRun Frame::runMethod(std::string_view name, MethodScript script, const RunOptions& options)
{
    const CDDObject* item = m_impl->find(name);
    if (!isKind(item, DDKindMethod)) throw FrameError("'" + std::string(name) + "' is not a method");

    auto record = std::make_shared<RunRecord>();
    record->script = std::move(script);
    // Contexts of this run record into it, also when the run throws.
    struct Scope {
        Impl& impl;
        std::shared_ptr<RunRecord> previous;
        // Puts the previous record back on return and on an exception alike. A run started within
        // another one thereby gives the outer record back when it ends.
        ~Scope() { impl.run = std::move(previous); }
    } scope{*m_impl, std::exchange(m_impl->run, record)};

    IAttributeCalculation& calculation = *m_impl->calculation;
    const std::unique_ptr<CDDObject> method(item->clone());
    record->run.result =
        calculation.executeMethod(m_impl->context, method.get(), options.hostArgument, options.continueOnError);

    // The scope is still open, so contexts of the abort methods write into this same record. Their
    // return values are dropped, and the result stays that of the method itself.
    if (record->run.aborted && options.runAbortMethods) {
        // Loops over a copy, because the abort methods run against the same record and a change to
        // its list would invalidate the loop.
        for (const std::string& abortName : std::vector<std::string>(record->run.abortMethods)) {
            const CDDObject* abortItem = m_impl->find(abortName);
            if (!isKind(abortItem, DDKindMethod)) continue;
            const std::unique_ptr<CDDObject> abortMethod(abortItem->clone());
            calculation.executeMethod(m_impl->context, abortMethod.get(), options.hostArgument,
                                      options.continueOnError);
        }
    }
    return record->run;
}

DataSet& Frame::dataSet() { return m_impl->data; }
const DataSet& Frame::dataSet() const { return m_impl->data; }
SimulatedDevice& Frame::device() { return m_impl->device; }
const SimulatedDevice& Frame::device() const { return m_impl->device; }

bool Frame::sendCommand(std::string_view command, CommandDirection direction)
{
    return m_impl->sendCommand(command, direction);
}

// Works in two passes: all commands are calculated and filtered first, and only then is the device
// changed, so an exception during calculation leaves its tables as they were. Names that do not
// fit are skipped; with three names of which one is usable, that one is kept and the result is
// true.
bool Frame::keepDeviceTable(std::string_view selector, const std::vector<std::string>& commands)
{
    // The selector has to exist on both sides, in the host's data set and in the device's
    // parameters.
    if (!m_impl->data.contains(selector) || !m_impl->device.parameters().contains(selector)) return false;
    std::vector<std::unique_ptr<CDDObject>> kept;
    for (const std::string& name : commands) {
        const CDDObject* item = m_impl->find(name);
        if (!isKind(item, DDKindCommand)) continue;
        std::unique_ptr<CDDObject> calculated = m_impl->calculate(*item, m_impl->context);
        const auto* command = dynamic_cast<const CDDCommand*>(calculated.get());
        const CDDTransactionSet* transactions = command ? command->getTransactionSet() : nullptr;
        // A command qualifies only with a block, an index and at least one transaction.
        if (!command || !command->getBlock() || !command->getIndex() || !transactions || transactions->getCount() == 0)
            continue;
        kept.push_back(std::move(calculated));
    }
    if (kept.empty()) return false;
    // The static cast holds because only objects that passed the dynamic cast above were kept.
    for (const auto& command : kept) m_impl->device.keepTable(selector, static_cast<const CDDCommand&>(*command));
    return true;
}

const ServiceCounts& Frame::serviceCounts() const { return m_impl->counts; }
void Frame::resetServiceCounts() { m_impl->counts = {}; }
// Reports pile up over calculations and runs until they are cleared; starting a run does not empty
// the list.
const std::vector<std::string>& Frame::errorReports() const { return m_impl->errors; }
void Frame::clearErrorReports() { m_impl->errors.clear(); }

}  // namespace dtmframe
