// Loads the installed module itself, as a host without the frame library
// does: dlopen, its five exports, then the device's identity, the items it
// registers and their attributes and validity through the module's
// interfaces. Registers and unregisters the module (in DTM_REGISTRY_FILE).
#include <dlfcn.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ddlib/objects.h"
#include "host/interfaces.h"
#include "host/module.h"

namespace {

// Keeps a copy of every item the module registers; answers no block,
// collection, member or value, which the module must take.
class Host final : public IAttributeCalculationHost, IHostServices, IErrorReporter {
public:
    std::vector<std::unique_ptr<CDDObject>> items;
    std::vector<std::string> errors;

    IMethodExecutionContext* createMethodContext(int) override { return nullptr; }
    // Host plays three roles at once, so the one object given to initialize also answers as the
    // services and as the error reporter.
    IHostServices* getServices() override { return this; }
    IErrorReporter* getErrorReporter() override { return this; }

    void reportError(const CStrPP& message) override { errors.push_back(message.bytes()); }

    void registerItem(CDDObject* item) override
    {
        // Stores a clone and leaves the passed object alone, so the later checks do not depend on
        // how long the module keeps its own. A null item adds no entry.
        if (item) items.emplace_back(item->clone());
    }
    void setRequestVariables(CDDTransactionRef*, CDDDefinitionSet*) override {}
    void setReplyVariables(CDDTransactionRef*, CDDDefinitionSet*) override {}
    void setDependentItems(CDDDefinition*, CDDDefinitionSet*) override {}
    CDDBlock* getBlock(int, CDDDefinition*) override { return nullptr; }
    CDDCollection* getCollection(int, CDDDefinition*) override { return nullptr; }
    CDDObject* resolveMember(int, CDDCollection*, CStrPP) override { return nullptr; }
    CDDCommonVariant* getVariableValue(int, CDDDefinition*) override { return nullptr; }
};

// An export, typed as host/module.h declares it.
template <class Function>
Function lookUp(void* module, const char* name)
{
    // dlsym answers an untyped address, so the cast below is right only while the declaration in
    // host/module.h matches the export.
    void* symbol = dlsym(module, name);
    if (!symbol) throw std::runtime_error(std::string("the module lacks ") + name);
    return reinterpret_cast<Function>(symbol);
}
// One identifier gives both the pointer type and the text for dlsym, so the two cannot drift
// apart. decltype does not evaluate its operand, so the host needs no link against the module. The
// text is the plain name, which finds an export with C linkage.
#define LOOK_UP(module, name) lookUp<decltype(&name)>(module, #name)

// Throwing instead of exiting lets main's objects be destroyed in order before the module is
// unloaded.
void check(bool condition, const std::string& what)
{
    if (!condition) throw std::runtime_error(what);
}

}  // namespace

int main()
{
    try {
        // Declared first, so unloaded after every object the module made.
        const std::unique_ptr<void, int (*)(void*)> module(dlopen(MODULE_PATH, RTLD_NOW | RTLD_LOCAL), &dlclose);
        // On failure the pointer is null and its deleter is not called; dlerror then gives the
        // reason as the exception's text.
        if (!module) throw std::runtime_error(dlerror());
        // The five lookups come before the first call into the module, so a missing export ends
        // the run before anything is created or registered.
        const auto getAttributeCalculation = LOOK_UP(module.get(), GetAttributeCalculation);
        const auto getDataCategory = LOOK_UP(module.get(), GetAttributeCalcDataCategory);
        const auto getInformation = LOOK_UP(module.get(), GetInformation);
        const auto registerServer = LOOK_UP(module.get(), DllRegisterServer);
        const auto unregisterServer = LOOK_UP(module.get(), DllUnregisterServer);

        const std::unique_ptr<IDeviceInformation> information(getInformation());
        check(information != nullptr, "GetInformation answered no object");
        const std::string device = information->getDeviceName().bytes();
        check(!device.empty(), "the module has no device name");

        // Both start out empty, so an export that fills in neither fails the check below. The
        // count later bounds the item IDs.
        const std::uint16_t* categories = nullptr;
        int categoryCount = 0;
        getDataCategory(&categories, &categoryCount);
        check(categories != nullptr && categoryCount > 0, "the module has no data-category table");

        // Declared before the calculation object and so destroyed after it, also when a check
        // throws before detachHost is reached.
        Host host;
        const std::unique_ptr<IAttributeCalculation> calculation(getAttributeCalculation());
        check(calculation != nullptr, "GetAttributeCalculation answered no object");
        calculation->initialize(&host);
        check(calculation->isReady(), "the calculation object is not ready");
        // Must follow initialize, which hands over the host: the registerItem calls made from here
        // fill host.items, checked on the next line.
        calculation->buildDefinitions();
        check(!host.items.empty(), "the module registered no item");

        // Every variable gets its attributes, a label among them (empty for
        // a few hidden ones); validity answers for each.
        int variables = 0;
        int labelled = 0;
        int valid = 0;
        for (const auto& item : host.items) {
            const DDLong id = item->getcDefinition()->getID();
            // The ID has to fall inside the category table, and 0 is refused: with a count of 10,
            // IDs 1 to 9 pass. Tested before other kinds are skipped, so it covers the block and
            // command items too.
            check(id > 0 && id < categoryCount, "item " + std::to_string(id) + " has no data category");
            if (item->getcDefinition()->getKind() != DDKindVariable) continue;
            // The calculation works on a second clone, so the registered one stays without
            // attributes and can be compared below.
            const std::unique_ptr<CDDObject> copy(item->clone());
            check(calculation->calculateAttributes01(0, copy.get()) == copy.get(),
                  "the calculation answered another object");
            const auto* variable = dynamic_cast<const CDDVariable*>(copy.get());
            // The order of the conditions matters: the cast is tested before the pointer is used,
            // and the label before its text is read for the count.
            check(variable && !item->getAttributesAvailable() && variable->getAttributesAvailable() &&
                      variable->getLabel(),
                  item->getcDefinition()->name().bytes() + " got no attributes");
            ++variables;
            labelled += variable->getLabel()->IsEmpty() ? 0 : 1;
            // An invalid variable is no failure by itself; the check after the loop asks for at
            // least one valid one.
            valid += calculation->calculateVariableValidity(0, copy.get()) ? 1 : 0;
        }
        calculation->detachHost();
        check(labelled > 0 && valid > 0, "no variable is labelled or valid");

        // Registration comes last, so a module that failed a check above leaves no entry.
        check(registerServer() == S_OK, "DllRegisterServer failed");
        check(unregisterServer() == S_OK, "DllUnregisterServer failed");
        std::cout << device << ": " << host.items.size() << " items, " << variables << " variables, " << labelled
                  << " with a label, " << valid << " valid\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "module_host: " << error.what() << '\n';
        return 1;
    }
}
