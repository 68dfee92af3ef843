// The values the frame keeps: the data set (the current value of every
// variable) and the simulated device behind the commands.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ddlib/objects.h"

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
// variables whose values the device took ("NAME[ENTRY]" for one entry of a
// table address, NAME as the table names the address; "constant" for a
// constant item).
struct DeviceTransfer {
    std::string command;
    CommandDirection direction = CommandDirection::Read;
    bool failed = false;
    std::vector<std::pair<std::string, CDDCommonVariant>> values;
};

// Where a command's data reaches the device: the command's block and
// relative index, and the field's place in the command's data (from 0; the
// masked items that share a field count once).
struct DeviceAddress {
    std::string block;
    DDLong index = 0;
    std::size_t position = 0;

    auto operator<=>(const DeviceAddress&) const = default;
};

// The device behind the commands. It holds one value per address: every
// command that reaches an address reads what another command, or a preset,
// put there, whatever the commands' variables are called. An address that
// holds nothing yet reads, for each variable, its own value in parameters()
// (at first its start value). A command without a block or relative index
// has no address: it reads and writes parameters() by variable name.
//
// Masked data items that follow one another share one field of the device
// (a status byte split by 0xFC and 0x03), kept as a whole under the first of
// their variables. A read gives each variable (field & mask) >> shift, a
// write joins them back.
//
// A device that keeps a table holds the values at its table addresses once
// per entry; the device's value of the selector variable picks the entry a
// command reads or writes. An entry that holds nothing reads as the
// address outside the table.
class SimulatedDevice {
public:
    using Table = std::map<DDLong, std::map<std::string, CDDCommonVariant, std::less<>>>;

    // Every variable's own value, type and size: what a read gets where its
    // address holds nothing, and how the device holds what is written.
    DataSet& parameters() { return m_parameters; }
    const DataSet& parameters() const { return m_parameters; }

    // Learns the addresses of a command's data items, so that its variables
    // can be preset and read by name (execute learns each command it runs).
    void learn(const CDDCommand& command);
    // The addresses of the fields a variable names in the commands learnt
    // (a masked variable only as the first of its field), in order.
    std::vector<DeviceAddress> addressesOf(std::string_view name) const;
    // Puts a value into every address of the variable, as the variable
    // holds it; false, changing nothing, when it has no address or cannot
    // hold the value.
    bool preset(std::string_view name, const CDDCommonVariant& value);
    // What a read of the variable gets now, as the device holds it: the
    // value at its first address (the selected entry's at a table address),
    // else its own value in parameters().
    CDDCommonVariant value(std::string_view name) const;
    // Forgets every value held at an address, in the table's entries too
    // (parameters() stay).
    void clearHeld();

    // A command set to fail reaches the device, moves nothing and reports
    // failure, until it is set back.
    void setCommandFails(std::string_view command, bool fails = true);
    // Only the call-th time (from 1) the command reaches the device, counted
    // in transfers().
    void setCommandCallFails(std::string_view command, int call);
    bool commandFails(std::string_view command) const;

    // Keeps the addresses of the command's data once per entry of the table
    // that selector picks from, each named by the command's variable (one
    // selector per device: the last one given).
    void keepTable(std::string_view selector, const CDDCommand& command);
    bool keepsTable() const { return !m_selector.empty(); }
    const std::string& tableSelector() const { return m_selector; }
    // The entry the selector picks now.
    DDLong selectedEntry() const;
    // Whether the variable has an address kept per entry.
    bool keepsPerEntry(std::string_view name) const;
    // Puts a value into one entry of the variable's addresses kept per
    // entry, as the variable holds it; false for a variable without one or
    // a value it cannot hold.
    bool setTableValue(std::string_view name, DDLong entry, const CDDCommonVariant& value);
    // The value one entry holds at the variable's address, or null where it
    // holds none.
    const CDDCommonVariant* tableValue(std::string_view name, DDLong entry) const;
    // The entries that hold a value, in ascending order, each value under
    // the name of its table address.
    Table table() const;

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
    // A value held at an address: outside the table, or in one entry.
    struct Slot {
        DeviceAddress address;
        std::optional<DDLong> entry;

        auto operator<=>(const Slot&) const = default;
    };

    // Where an address is read and written now: in the selected entry at a
    // table address, else outside the table.
    Slot slotOf(const DeviceAddress& address) const;
    // The value a slot holds; an entry that holds none falls back to the
    // address outside the table. Null where neither holds one.
    const CDDCommonVariant* held(const Slot& slot) const;
    // "NAME[ENTRY]", the entry shown as a value of the selector.
    std::string entryName(std::string_view parameter, DDLong entry) const;

    DataSet m_parameters;
    std::map<std::string, std::set<DeviceAddress>, std::less<>> m_addresses;
    std::map<Slot, CDDCommonVariant> m_held;
    std::set<std::string, std::less<>> m_failingCommands;
    std::map<std::string, std::set<int>, std::less<>> m_failingCalls;
    std::vector<DeviceTransfer> m_transfers;
    std::string m_selector;
    // The addresses kept per entry, each with the name the table shows.
    std::map<DeviceAddress, std::string> m_tableNames;
};

}  // namespace dtmframe
