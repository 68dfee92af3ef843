// The values the frame keeps: the data set (the current value of every
// variable) and the simulated device behind the commands.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ddlib/ddlib.h"

namespace dtmframe {

// One value per variable name (the module's bytes).
class DataSet {
public:
    using Values = std::map<std::string, CDDCommonVariant, std::less<>>;

    // Adds a variable, or replaces its value.
    void define(std::string_view name, const CDDCommonVariant& value);
    bool contains(std::string_view name) const;
    // The value, or null for a name that is not a variable.
    const CDDCommonVariant* find(std::string_view name) const;
    // A copy of the value; the empty value for a name that is not a variable.
    CDDCommonVariant value(std::string_view name) const;
    // Sets a variable's value as given; FrameError for a name that is not a
    // variable.
    void set(std::string_view name, const CDDCommonVariant& value);
    // Sets a variable's value converted to the kind of its current value (a
    // float variable stays a float); false for a name that is not a variable.
    bool assign(std::string_view name, const CDDCommonVariant& value);
    const Values& values() const { return m_values; }

private:
    Values m_values;
};

enum class CommandDirection { Read, Write };

// One command that reached the device. values are what moved, in order:
// for a read the data-set variables that took a value, for a write the
// device parameters that did ("constant" for a constant item).
struct DeviceTransfer {
    std::string command;
    CommandDirection direction = CommandDirection::Read;
    bool failed = false;
    std::vector<std::pair<std::string, CDDCommonVariant>> values;
};

// The device behind the commands: its own value per variable name. Masked
// data items that follow one another share one field of the device (a
// status byte split by 0xFC and 0x03); the device keeps the whole field
// under the first of their variables. A read gives each variable
// (field & mask) >> shift, a write joins them back.
class SimulatedDevice {
public:
    DataSet& parameters() { return m_parameters; }
    const DataSet& parameters() const { return m_parameters; }

    // A command set to fail reaches the device, moves nothing and reports
    // failure, until it is set back.
    void setCommandFails(std::string_view command, bool fails = true);
    bool commandFails(std::string_view command) const;

    // Runs a calculated command: a read copies the reply items' device
    // values into data, a write copies the request items' values (or a
    // constant) from data to the device. False when the command fails or
    // names a variable that the data set or the device does not have; the
    // failure is recorded as well.
    bool execute(const CDDCommand& command, CommandDirection direction, DataSet& data);

    const std::vector<DeviceTransfer>& transfers() const { return m_transfers; }
    void clearTransfers() { m_transfers.clear(); }

private:
    DataSet m_parameters;
    std::set<std::string, std::less<>> m_failingCommands;
    std::vector<DeviceTransfer> m_transfers;
};

}  // namespace dtmframe
