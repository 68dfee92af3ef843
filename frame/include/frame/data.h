// The values the frame keeps: the data set (the current value of every
// variable) and the simulated device behind the commands.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ddlib/ddlib.h"

namespace dtmframe {

// One value per variable name (the module's bytes). A variable defined with
// its registered type keeps its value in that type: float variables hold a
// float, double and time-stamp variables a double, the integer kinds an
// integer (as a long, or an int where the variable already holds an int),
// strings a text. A variable defined with a size holds no more than it: an
// integer fits its bytes (signed for an integer, unsigned for the unsigned
// kinds), a text has at most size characters. A value that the type or size
// cannot hold is refused, never changed to fit.
class DataSet {
public:
    using Values = std::map<std::string, CDDCommonVariant, std::less<>>;

    // Adds a variable, or replaces its value. With a type, the value is kept
    // converted to it where the type can hold it, else as given (a start
    // value is kept whatever its size).
    void define(std::string_view name, const CDDCommonVariant& value,
                std::optional<enumDDVariableType> type = std::nullopt, std::optional<int> size = std::nullopt);
    bool contains(std::string_view name) const;
    // The value, or null for a name that is not a variable.
    const CDDCommonVariant* find(std::string_view name) const;
    // A copy of the value; the empty value for a name that is not a variable.
    CDDCommonVariant value(std::string_view name) const;
    // The registered type of a variable defined with one.
    std::optional<enumDDVariableType> type(std::string_view name) const;
    // The declared size of a variable defined with one: bytes of an
    // integer, characters of a text.
    std::optional<int> size(std::string_view name) const;
    // Sets a variable's value as given; FrameError for a name that is not a
    // variable.
    void set(std::string_view name, const CDDCommonVariant& value);
    // The value as the variable would hold it (see the class), or nothing
    // when it cannot hold it or the name is not a variable. A variable
    // without a type takes the kind of its current value.
    std::optional<CDDCommonVariant> converted(std::string_view name, const CDDCommonVariant& value) const;
    // Sets a variable's value as converted; false, changing nothing, for a
    // name that is not a variable or a value it cannot hold.
    bool assign(std::string_view name, const CDDCommonVariant& value);
    const Values& values() const { return m_values; }
    // Counts the changes: it moves on with every define, set and assign.
    std::uint64_t generation() const { return m_generation; }

private:
    struct Declared {
        enumDDVariableType type;
        std::optional<int> size;
    };

    Values m_values;
    std::map<std::string, Declared, std::less<>> m_types;
    std::uint64_t m_generation = 0;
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

// Device parameters kept once per table entry: every command on this block
// and relative index reaches them, its i-th data item the i-th name.
struct TableAddress {
    std::string block;
    DDLong index = 0;
    std::vector<std::string> parameters;
};

// The device behind the commands: its own value per variable name. Masked
// data items that follow one another share one field of the device (a
// status byte split by 0xFC and 0x03); the device keeps the whole field
// under the first of their variables. A read gives each variable
// (field & mask) >> shift, a write joins them back.
//
// A device that keeps a table holds the parameters at its table addresses
// once per entry; the device's value of the selector variable picks the
// entry a command reads or writes. An entry that holds no value yet reads
// as the parameter's own value.
class SimulatedDevice {
public:
    using Table = std::map<DDLong, std::map<std::string, CDDCommonVariant, std::less<>>>;

    DataSet& parameters() { return m_parameters; }
    const DataSet& parameters() const { return m_parameters; }

    // A command set to fail reaches the device, moves nothing and reports
    // failure, until it is set back.
    void setCommandFails(std::string_view command, bool fails = true);
    // Only the call-th time (from 1) the command reaches the device, counted
    // in transfers().
    void setCommandCallFails(std::string_view command, int call);
    bool commandFails(std::string_view command) const;

    // Keeps the parameters at address once per entry of the table that
    // selector picks from (one selector per device: the last one given).
    void keepTable(std::string_view selector, TableAddress address);
    bool keepsTable() const { return !m_selector.empty(); }
    const std::string& tableSelector() const { return m_selector; }
    // The entry the selector picks now.
    DDLong selectedEntry() const;
    // Whether name is a parameter kept per entry.
    bool keepsPerEntry(std::string_view name) const;
    // Puts a value into one entry, as the parameter holds it; false for a
    // name not kept per entry or a value it cannot hold.
    bool setTableValue(std::string_view name, DDLong entry, const CDDCommonVariant& value);
    // The value one entry holds, or null where it holds none.
    const CDDCommonVariant* tableValue(std::string_view name, DDLong entry) const;
    // The entries that hold a value, in ascending order.
    const Table& table() const { return m_table; }

    // Runs a calculated command: a read copies the reply items' device
    // values into data, a write copies the request items' values (or a
    // constant) from data to the device. False when the command fails,
    // names a variable that the data set or the device does not have, or
    // moves a value that the receiving side cannot hold; the failure is
    // recorded as well, and nothing moves.
    bool execute(const CDDCommand& command, CommandDirection direction, DataSet& data);

    const std::vector<DeviceTransfer>& transfers() const { return m_transfers; }
    void clearTransfers() { m_transfers.clear(); }

private:
    const TableAddress* tableAddress(const CDDCommand& command) const;
    // "NAME[ENTRY]", the entry shown as a value of the selector.
    std::string entryName(std::string_view parameter, DDLong entry) const;

    DataSet m_parameters;
    std::set<std::string, std::less<>> m_failingCommands;
    std::map<std::string, std::set<int>, std::less<>> m_failingCalls;
    std::vector<DeviceTransfer> m_transfers;
    std::string m_selector;
    std::vector<TableAddress> m_tableAddresses;
    Table m_table;
};

}  // namespace dtmframe
