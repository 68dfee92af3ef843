// The reference frame: loads a module, drives its calculation object as its
// host, keeps what the module registers, the data set and a simulated
// device, and runs methods with scripted answers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ddlib/objects.h"
#include "frame/data.h"
#include "frame/error.h"
#include "frame/information.h"
#include "frame/method.h"
#include "frame/module.h"

namespace dtmframe {

// How often the module called each host service.
struct ServiceCounts {
    int registerItem = 0;
    int setRequestVariables = 0;
    int setReplyVariables = 0;
    int setDependentItems = 0;
    int getBlock = 0;
    int getCollection = 0;
    int resolveMember = 0;
    int getVariableValue = 0;
    int createMethodContext = 0;
    int reportError = 0;
};

// The variables a command sends and receives, as registered, in order with
// repeats.
struct CommandRelation {
    std::string command;
    int transaction = 0;
    std::vector<std::string> requestVariables;
    std::vector<std::string> replyVariables;
};

// The items to recompute when a variable changes, as registered.
struct DependencySet {
    std::string variable;
    std::vector<std::string> items;
};

class Frame {
public:
    // Loads the module (ModuleLoadError when it cannot), creates its
    // calculation object, initializes it with this frame as host and lets
    // it build its definitions. Then every variable's attributes are
    // computed once: its data-set value starts at its type's default value,
    // or at a zero of its type's kind (0, 0.0, "") where there is none; the
    // device starts with the same values, and learns every command's
    // addresses (each command is calculated once). The service counts start
    // at zero once this is done. The module is loaded as ModuleLibrary
    // loads it, with trial.
    explicit Frame(const std::filesystem::path& modulePath, const TrialSettings& trial = {});
    // Detaches the host, deletes the calculation object, then unloads the
    // module. Objects the frame handed out must not outlive it.
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    const ModuleLibrary& module() const;
    // The module's calculation object, to call it directly.
    IAttributeCalculation& calculation();
    // A new device information object of the module.
    DeviceInformation information() const;

    // The opaque context passed with every request; 0 unless set.
    int context() const;
    void setContext(int context);

    // Drops the calculated blocks and collections the frame keeps between
    // requests, so that a count of live library objects sees only what the
    // module holds.
    void clearBlockAndCollectionCaches();

    // ---- what the module registered
    // Copies of the registered items, in registration order.
    const std::vector<std::unique_ptr<CDDObject>>& items() const;
    // The registered item, or null.
    const CDDObject* findItem(DDLong id) const;
    const CDDObject* findItem(std::string_view name) const;
    // Command relations in the order of their first registration.
    const std::vector<CommandRelation>& commandRelations() const;
    const CommandRelation* findCommandRelation(std::string_view command) const;
    const std::vector<DependencySet>& dependencySets() const;

    // ---- requests to the module
    // A copy of the registered item with its attributes calculated by the
    // module (through calculateAttributes01). FrameError for an unknown item.
    std::unique_ptr<CDDObject> calculate(DDLong id);
    std::unique_ptr<CDDObject> calculate(std::string_view name);
    // The same, as the item's class; FrameError when the item is of another kind.
    template <class T>
    std::unique_ptr<T> calculateAs(DDLong id) { return cast<T>(calculate(id)); }
    template <class T>
    std::unique_ptr<T> calculateAs(std::string_view name) { return cast<T>(calculate(name)); }
    // The module's validity of a variable, method or menu; items of other
    // kinds are always valid. FrameError for an unknown item.
    bool isValid(DDLong id);
    bool isValid(std::string_view name);
    // Runs a method through executeMethod with one recording context per
    // run; contexts answer from the script. A context's getResult answers
    // 0, or -1 once an abort has been reported on it. FrameError for an
    // item that is not a method.
    MethodRun runMethod(DDLong id, MethodScript script = {}, const RunOptions& options = {});
    MethodRun runMethod(std::string_view name, MethodScript script = {}, const RunOptions& options = {});

    // ---- data set and device
    DataSet& dataSet();
    const DataSet& dataSet() const;
    SimulatedDevice& device();
    const SimulatedDevice& device() const;
    // Calculates a command and runs it on the device. False when it is not a
    // command, its operation is not the direction asked, or the device
    // fails it (see SimulatedDevice::execute).
    bool sendCommand(std::string_view command, CommandDirection direction);
    // Lets the device keep a table: the addresses of each named command's
    // data are kept once per entry of the selector variable, so every
    // command there reaches the selected entry. Names that are not commands
    // are passed over. False, changing
    // nothing, when selector is not a variable or no command is found.
    bool keepDeviceTable(std::string_view selector, const std::vector<std::string>& commands);

    // ---- what the module did
    const ServiceCounts& serviceCounts() const;
    void resetServiceCounts();
    // The module's error reports in order, as its bytes.
    const std::vector<std::string>& errorReports() const;
    void clearErrorReports();

    struct Impl;

private:
    template <class T>
    static std::unique_ptr<T> cast(std::unique_ptr<CDDObject> object)
    {
        auto* typed = dynamic_cast<T*>(object.get());
        if (!typed) throw FrameError("item '" + object->getcDefinition()->name().bytes() + "' is of another kind");
        object.release();
        return std::unique_ptr<T>(typed);
    }

    std::unique_ptr<Impl> m_impl;
};

}  // namespace dtmframe
