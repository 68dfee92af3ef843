/*
 * Converts values to the form a variable's declared type and size allow, and plays in memory a
 * device that commands read from and write to. DataSet keeps named values with an optional
 * declaration. SimulatedDevice keeps what it holds by address (block, index, position in the
 * record) and falls back to m_parameters for an address that holds nothing. Execution works every
 * value out through DataSet::converted before it stores the first one, so a refused value leaves
 * both sides as they were. Presets and table values need the parameter's address, so the commands
 * that carry it must be learned, executed or given to keepTable first.
 */
#include "frame/data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/error.h"
#include "frame/text.h"

namespace dtmframe {
namespace {

// value as the kind of model; a model without a kind of its own takes the
// value as it is.
CDDCommonVariant convertLike(const CDDCommonVariant& model, const CDDCommonVariant& value)
{
    // This conversion never refuses: the variant's own getters do the work. Types that can refuse
    // a value go through convertTo instead.
    switch (model.getKind()) {
    case CDDCommonVariant::Int: return CDDCommonVariant(value.getInt());
    case CDDCommonVariant::Long: return CDDCommonVariant::fromLong(value.getLong());
    case CDDCommonVariant::Float: return CDDCommonVariant(value.getFloat());
    case CDDCommonVariant::Double: return CDDCommonVariant(value.getDouble());
    case CDDCommonVariant::Bool: return CDDCommonVariant(value.getBool());
    case CDDCommonVariant::String:
        return value.getKind() == CDDCommonVariant::String ? value : CDDCommonVariant(value.getString());
    case CDDCommonVariant::Empty:
    case CDDCommonVariant::LongPointer: break;
    }
    return value;
}

bool isInteger(const CDDCommonVariant& value)
{
    const auto kind = value.getKind();
    return kind == CDDCommonVariant::Int || kind == CDDCommonVariant::Long || kind == CDDCommonVariant::Bool;
}

bool isFloating(const CDDCommonVariant& value)
{
    return value.getKind() == CDDCommonVariant::Float || value.getKind() == CDDCommonVariant::Double;
}

// A value as a variable of an integer kind holds it: 32 bits (an unsigned
// one as the device keeps them); a floating value only when it is a whole
// number in range. model decides between int and long.
std::optional<CDDCommonVariant> asInteger(const CDDCommonVariant& model, const CDDCommonVariant& value,
                                          bool isUnsigned)
{
    // The model matters only for the kind of the answer: an Int model gives an int, any other kind
    // a long.
    DDLong bits = 0;
    if (isInteger(value)) {
        // An integer's bits are taken without a range check, so -1 for an unsigned variable stands
        // for 4294967295. Only fitsSize can refuse it afterwards, when a smaller size is declared.
        bits = value.getLong();
    } else if (isFloating(value)) {
        const double number = value.getDouble();
        // The bounds are doubles, which hold every 32-bit integer exactly, so the comparisons
        // below do not round at the edges.
        const double lowest = isUnsigned ? 0.0 : std::numeric_limits<DDLong>::min();
        const double highest =
            isUnsigned ? std::numeric_limits<std::uint32_t>::max() : std::numeric_limits<DDLong>::max();
        // The range must be tested before the cast, because casting a double the target type
        // cannot hold is undefined. 2.5 is refused for its fraction, -1.0 for an unsigned variable
        // by the lower bound.
        if (!std::isfinite(number) || number != std::trunc(number) || number < lowest || number > highest)
            return std::nullopt;
        // An unsigned number goes through uint32_t first: 4294967295.0 is out of range for a
        // signed 32-bit cast, but as an unsigned number it keeps its bits and becomes -1 as a
        // DDLong.
        bits = isUnsigned ? static_cast<DDLong>(static_cast<std::uint32_t>(number)) : static_cast<DDLong>(number);
    } else {
        return std::nullopt;
    }
    if (model.getKind() == CDDCommonVariant::Int) return CDDCommonVariant(static_cast<int>(bits));
    return CDDCommonVariant::fromLong(bits);
}

// A number as a float: rounded to the nearest float, refused where a finite
// number rounds past the float's range.
std::optional<CDDCommonVariant> asFloat(const CDDCommonVariant& value)
{
    if (!isInteger(value) && !isFloating(value)) return std::nullopt;
    const double number = value.getDouble();
    const auto rounded = static_cast<float>(number);
    // 1e39 is finite as a double but infinite as a float, so it is refused. An infinity or NaN
    // that came in as such passes.
    if (std::isfinite(number) && !std::isfinite(rounded)) return std::nullopt;
    return CDDCommonVariant(rounded);
}

std::optional<CDDCommonVariant> asDouble(const CDDCommonVariant& value)
{
    if (!isInteger(value) && !isFloating(value)) return std::nullopt;
    return CDDCommonVariant(value.getDouble());
}

// value as a variable of this registered type holds it; current is its
// value now.
std::optional<CDDCommonVariant> convertTo(enumDDVariableType type, const CDDCommonVariant& current,
                                          const CDDCommonVariant& value)
{
    // The registered type decides what is accepted; current only tells int from long for the
    // integer types. A text is never parsed into a number here, nor a number turned into a text:
    // both are refused.
    switch (type) {
    case DDTypeFloat: return asFloat(value);
    case DDTypeDouble:
    case DDTypeTimeStamp: return asDouble(value);
    case DDTypeInteger: return asInteger(current, value, false);
    case DDTypeUnsigned:
    case DDTypeEnumerated:
    case DDTypeBitEnumerated:
    case DDTypeIndex: return asInteger(current, value, true);
    case DDTypeString:
        if (value.getKind() == CDDCommonVariant::String) return value;
        return std::nullopt;
    }
    // Reached only for a type value that none of the cases names; the kind of the current value
    // decides then.
    return convertLike(current, value);
}

// Whether a value of the type fits its declared size: an integer its bytes
// (a signed range for an integer, an unsigned one for the unsigned kinds), a
// text size characters. A size of 4 bytes or more holds every 32-bit value.
bool fitsSize(enumDDVariableType type, int size, const CDDCommonVariant& value)
{
    // Expects a value convertTo has already brought to the type, since the getters below read it
    // as that type without checking its kind.
    if (size <= 0) return true;  // no size declared
    switch (type) {
    case DDTypeInteger: {
        if (size >= 4) return true;
        // For size 1 the shift is 7, so highest is 127 and the range -128 to 127; for size 2 it is
        // -32768 to 32767. The sum is done in 64 bits.
        const std::int64_t highest = (std::int64_t{1} << (8 * size - 1)) - 1;
        const std::int64_t number = value.getLong();
        return number >= -highest - 1 && number <= highest;
    }
    case DDTypeUnsigned:
    case DDTypeEnumerated:
    case DDTypeBitEnumerated:
    case DDTypeIndex:
        // The size test comes first because shifting a 32-bit number by 32 bits or more is
        // undefined. With size 1, 255 >> 8 is 0 and fits, while 256 >> 8 is 1 and does not.
        return size >= 4 || static_cast<std::uint32_t>(value.getLong()) >> (8 * size) == 0;
    case DDTypeString: return value.getString().bytes().size() <= static_cast<std::size_t>(size);
    case DDTypeFloat:
    case DDTypeDouble:
    case DDTypeTimeStamp: break;
    }
    return true;
}

std::string variableOf(const CDDDataItem& item)
{
    // An item whose reference has no definition gives an empty name, which namedFields skips.
    const auto& definition = item.reference().getDefinition();
    return definition ? definition->name().bytes() : std::string();
}

// 0 stands for both no mask and an empty mask, so callers treat either as an unmasked item that
// fills its field alone.
DDLong maskOf(const CDDDataItem& item) { return item.getMask().value_or(0); }

bool isConstant(const CDDDataItem& item) { return item.getKind() == DDDataItemConstant; }

// The device field a data item lives in: the item's own variable, or for a
// masked item the variable of the first item of its run of masked items
// whose masks do not overlap. start is the field's first item, position its
// place among the fields of the list (its place in the record).
struct Field {
    std::string name;
    std::size_t start = 0;
    std::size_t position = 0;
};

std::vector<Field> fieldsOf(const CDDDataItemList& list)
{
    // The answer has one entry per item, so it can be indexed with the item's index. Masks 0x0F,
    // 0xF0, 0x01 in a row give positions 0, 0, 1: the third overlaps the bits already taken (0xFF)
    // and opens a new field.
    std::vector<Field> fields;
    Field current;
    std::uint32_t currentMask = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.getCount(); ++i) {
        const CDDDataItem& item = list.getAt(i);
        const auto mask = static_cast<std::uint32_t>(maskOf(item));
        if (isConstant(item) || mask == 0) {
            // A constant or unmasked item ends the run, so a masked item after it opens a new
            // field even if its bits were still free. A constant has no name but still takes a
            // position, which keeps the later fields at their place in the record.
            currentMask = 0;
            fields.push_back({isConstant(item) ? std::string() : variableOf(item), i, next++});
            continue;
        }
        if (currentMask == 0 || (currentMask & mask) != 0) {
            current = {variableOf(item), i, next++};
            // The new field starts with no bits taken; the old field's mask would otherwise make
            // the next item look like an overlap.
            currentMask = 0;
        }
        currentMask |= mask;
        fields.push_back(current);
    }
    return fields;
}

// The data item lists of a command's transactions: the replies, the
// requests, or both.
std::vector<const CDDDataItemList*> listsOf(const CDDCommand& command, bool replies, bool requests)
{
    // For each transaction the reply comes before the request, and a list that is absent is left
    // out, so callers need no null check.
    std::vector<const CDDDataItemList*> lists;
    if (const CDDTransactionSet* set = command.getTransactionSet()) {
        for (std::size_t t = 0; t < set->getCount(); ++t) {
            const CDDTransaction& transaction = set->getAt(t);
            if (const CDDDataItemList* list = transaction.getReply(); replies && list) lists.push_back(list);
            if (const CDDDataItemList* list = transaction.getRequest(); requests && list) lists.push_back(list);
        }
    }
    return lists;
}

// The record a command reaches: its block's name and its relative index;
// nothing for a command without them.
struct Record {
    std::string block;
    DDLong index = 0;

    DeviceAddress at(std::size_t position) const { return {block, index, position}; }
};

std::optional<Record> recordOf(const CDDCommand& command)
{
    const CDDBlock* block = command.getBlock();
    const CDDIndex* index = command.getIndex();
    // Without a record no address can be formed: namedFields then finds nothing, and execute reads
    // and writes m_parameters directly.
    if (!block || !index || !block->getcDefinition()) return std::nullopt;
    return Record{block->getcDefinition()->name().bytes(), index->getIndex()};
}

// The fields of a command's data that a variable names (the first item of
// a masked field), each with its address.
std::vector<std::pair<std::string, DeviceAddress>> namedFields(const CDDCommand& command)
{
    std::vector<std::pair<std::string, DeviceAddress>> named;
    const std::optional<Record> record = recordOf(command);
    if (!record) return named;
    // Both directions are taken whatever the command is used for. Positions count from 0 in each
    // list, so a field at the same place in reply and request has one address, and what a write
    // stores there a read finds again.
    for (const CDDDataItemList* list : listsOf(command, true, true)) {
        const std::vector<Field> fields = fieldsOf(*list);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].start == i && !fields[i].name.empty())
                named.emplace_back(fields[i].name, record->at(fields[i].position));
    }
    return named;
}

// The bits of a field that a (non-zero) mask selects, moved down to bit 0,
// and back. Unsigned, so that a mask may use the top bit of the 32.
DDLong extractBits(DDLong field, DDLong mask)
{
    // Field 0xA5 with mask 0xF0 gives 0xA0 >> 4 = 0xA. A zero mask has 32 trailing zeros and the
    // shift would be undefined, so callers test the mask first.
    const auto bits = static_cast<std::uint32_t>(mask);
    return static_cast<DDLong>((static_cast<std::uint32_t>(field) & bits) >> std::countr_zero(bits));
}

DDLong placeBits(DDLong value, DDLong mask)
{
    // Value 0xA with mask 0xF0 gives 0xA0. Bits that do not fit the mask are cut off: 0x1A is
    // shifted to 0x1A0 and also ends as 0xA0, so a neighbour's bits stay untouched.
    const auto bits = static_cast<std::uint32_t>(mask);
    return static_cast<DDLong>((static_cast<std::uint32_t>(value) << std::countr_zero(bits)) & bits);
}

}  // namespace

void DataSet::define(std::string_view name, const CDDCommonVariant& value, std::optional<enumDDVariableType> type,
                     std::optional<int> size)
{
    // The generation moves on each define and on each set or assign that succeeds; a refused
    // assign or an unknown name leaves it alone.
    ++m_generation;
    CDDCommonVariant kept = value;
    if (type) {
        // The value is its own model here, so an int stays an int. One the type refuses is kept as
        // given, and the declared size is not checked.
        if (auto held = convertTo(*type, value, value)) kept = std::move(*held);
        m_types.insert_or_assign(std::string(name), Declared{*type, size});
    } else if (auto found = m_types.find(name); found != m_types.end()) {
        // Defining a variable again without a type drops the earlier declaration, size included,
        // so later assignments follow the kind of its value.
        m_types.erase(found);
    }
    if (auto found = m_values.find(name); found != m_values.end())
        found->second = std::move(kept);
    else
        m_values.emplace(std::string(name), std::move(kept));
}

bool DataSet::contains(std::string_view name) const { return m_values.find(name) != m_values.end(); }

const CDDCommonVariant* DataSet::find(std::string_view name) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &found->second;
}

CDDCommonVariant DataSet::value(std::string_view name) const
{
    const CDDCommonVariant* found = find(name);
    return found ? *found : CDDCommonVariant();
}

std::optional<enumDDVariableType> DataSet::type(std::string_view name) const
{
    const auto found = m_types.find(name);
    if (found == m_types.end()) return std::nullopt;
    return found->second.type;
}

std::optional<int> DataSet::size(std::string_view name) const
{
    const auto found = m_types.find(name);
    if (found == m_types.end()) return std::nullopt;
    // Nothing is answered both for a variable without a declaration and for one declared without a
    // size.
    return found->second.size;
}

void DataSet::set(std::string_view name, const CDDCommonVariant& value)
{
    const auto found = m_values.find(name);
    // Unlike assign, set stores the value as it is, kind included, without looking at the declared
    // type or size. The name is checked before anything changes.
    if (found == m_values.end()) throw FrameError("'" + std::string(name) + "' is not a variable");
    ++m_generation;
    found->second = value;
}

std::optional<CDDCommonVariant> DataSet::converted(std::string_view name, const CDDCommonVariant& value) const
{
    const auto found = m_values.find(name);
    if (found == m_values.end()) return std::nullopt;
    const auto declared = m_types.find(name);
    // A variable without a declaration takes the kind of the value it holds, which cannot be
    // refused; only an unknown name gives nothing on this path.
    if (declared == m_types.end()) return convertLike(found->second, value);
    const Declared& variable = declared->second;
    std::optional<CDDCommonVariant> held = convertTo(variable.type, found->second, value);
    // The size is checked on the converted value, not the one passed in: 300 for an unsigned
    // variable of size 1 converts, but 300 >> 8 is 1, so it is refused.
    if (held && variable.size && !fitsSize(variable.type, *variable.size, *held)) return std::nullopt;
    return held;
}

bool DataSet::assign(std::string_view name, const CDDCommonVariant& value)
{
    std::optional<CDDCommonVariant> held = converted(name, value);
    if (!held) return false;
    ++m_generation;
    // The lookup cannot miss, since converted answers a value only for a name the set contains.
    m_values.find(name)->second = std::move(*held);
    return true;
}

void SimulatedDevice::setCommandFails(std::string_view command, bool fails)
{
    // Setting or clearing twice does no harm. Clearing leaves the single call numbers of
    // setCommandCallFails in force.
    if (fails)
        m_failingCommands.emplace(command);
    else if (auto found = m_failingCommands.find(command); found != m_failingCommands.end())
        m_failingCommands.erase(found);
}

void SimulatedDevice::setCommandCallFails(std::string_view command, int call)
{
    // The numbers count from 1, as execute counts them, and add up over several calls of this
    // method.
    auto found = m_failingCalls.find(command);
    if (found == m_failingCalls.end()) found = m_failingCalls.emplace(std::string(command), std::set<int>()).first;
    found->second.insert(call);
}

bool SimulatedDevice::commandFails(std::string_view command) const
{
    return m_failingCommands.find(command) != m_failingCommands.end();
}

void SimulatedDevice::learn(const CDDCommand& command)
{
    // One name can gather several addresses when commands carry it in different blocks, indexes or
    // places; preset then writes to all of them.
    for (auto& [name, address] : namedFields(command)) m_addresses[name].insert(std::move(address));
}

std::vector<DeviceAddress> SimulatedDevice::addressesOf(std::string_view name) const
{
    const auto found = m_addresses.find(name);
    if (found == m_addresses.end()) return {};
    return {found->second.begin(), found->second.end()};
}

bool SimulatedDevice::preset(std::string_view name, const CDDCommonVariant& value)
{
    const auto found = m_addresses.find(name);
    if (found == m_addresses.end()) return false;
    // The parameter's declaration in m_parameters decides what is accepted, as for a value written
    // by a command.
    std::optional<CDDCommonVariant> kept = m_parameters.converted(name, value);
    if (!kept) return false;
    // The slots carry no entry. For a table's field such a value serves every entry that has none
    // of its own, by the fallback in held, and it does not replace an entry's own value.
    for (const DeviceAddress& address : found->second) m_held.insert_or_assign(Slot{address, std::nullopt}, *kept);
    return true;
}

CDDCommonVariant SimulatedDevice::value(std::string_view name) const
{
    const auto found = m_addresses.find(name);
    // With several addresses the first one answers. For a table's field slotOf picks the entry
    // selected now, so the answer can change with the selector.
    if (found != m_addresses.end())
        if (const CDDCommonVariant* kept = held(slotOf(*found->second.begin()))) return *kept;
    return m_parameters.value(name);
}

// Learned addresses and table names stay, so values come from m_parameters again until something
// is preset or written.
void SimulatedDevice::clearHeld() { m_held.clear(); }

void SimulatedDevice::keepTable(std::string_view selector, const CDDCommand& command)
{
    // Another selector makes the entry numbers meaningless, so the names and all values kept per
    // entry go; values held without an entry stay. With the same selector the command's fields
    // join the table.
    if (m_selector != selector) {
        m_selector = std::string(selector);
        m_tableNames.clear();
        std::erase_if(m_held, [](const auto& kept) { return kept.first.entry.has_value(); });
    }
    learn(command);
    // The first name given to an address stays, even if a later command names the same field
    // differently.
    for (auto& [name, address] : namedFields(command)) m_tableNames.try_emplace(std::move(address), name);
}

DDLong SimulatedDevice::selectedEntry() const
{
    // The selector's own address, outside any table.
    if (const auto found = m_addresses.find(m_selector); found != m_addresses.end())
        if (const auto kept = m_held.find(Slot{*found->second.begin(), std::nullopt}); kept != m_held.end())
            return kept->second.getLong();
    // The selector is looked up directly rather than through value: that goes through slotOf,
    // which calls this method, and would never end if the selector were itself a field of the
    // table.
    return m_parameters.value(m_selector).getLong();
}

SimulatedDevice::Slot SimulatedDevice::slotOf(const DeviceAddress& address) const
{
    if (m_tableNames.find(address) == m_tableNames.end()) return {address, std::nullopt};
    return {address, selectedEntry()};
}

const CDDCommonVariant* SimulatedDevice::held(const Slot& slot) const
{
    auto found = m_held.find(slot);
    // An entry without a value of its own falls back to the slot without an entry. After a preset,
    // entry 3 reads the preset value until 3 itself is written; the other entries keep reading the
    // preset.
    if (found == m_held.end() && slot.entry) found = m_held.find(Slot{slot.address, std::nullopt});
    return found == m_held.end() ? nullptr : &found->second;
}

std::string SimulatedDevice::entryName(std::string_view parameter, DDLong entry) const
{
    std::string name(parameter);
    name += '[';
    // The selector's type decides how the number is shown: for an unsigned selector the entry -1
    // appears as 4294967295.
    name += formatValue(CDDCommonVariant::fromLong(entry), m_parameters.type(m_selector));
    name += ']';
    return name;
}

bool SimulatedDevice::keepsPerEntry(std::string_view name) const
{
    const auto found = m_addresses.find(name);
    if (found == m_addresses.end()) return false;
    // One address inside the table is enough; the parameter may have others outside it, which
    // setTableValue leaves alone.
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const DeviceAddress& address) { return m_tableNames.count(address) != 0; });
}

bool SimulatedDevice::setTableValue(std::string_view name, DDLong entry, const CDDCommonVariant& value)
{
    if (!keepsPerEntry(name)) return false;
    std::optional<CDDCommonVariant> kept = m_parameters.converted(name, value);
    if (!kept) return false;
    // The lookup needs no check because keepsPerEntry has just found the name.
    for (const DeviceAddress& address : m_addresses.find(name)->second)
        if (m_tableNames.count(address) != 0) m_held.insert_or_assign(Slot{address, entry}, *kept);
    return true;
}

const CDDCommonVariant* SimulatedDevice::tableValue(std::string_view name, DDLong entry) const
{
    const auto found = m_addresses.find(name);
    if (found == m_addresses.end()) return nullptr;
    for (const DeviceAddress& address : found->second) {
        if (m_tableNames.count(address) == 0) continue;
        const auto kept = m_held.find(Slot{address, entry});
        // The first address inside the table decides, even when it holds nothing. There is no
        // fallback to a value without an entry, so null means this entry was given none of its
        // own.
        return kept == m_held.end() ? nullptr : &kept->second;
    }
    return nullptr;
}

SimulatedDevice::Table SimulatedDevice::table() const
{
    Table table;
    for (const auto& [slot, value] : m_held) {
        const auto name = m_tableNames.find(slot.address);
        // Values held without an entry are left out. If two addresses share a name, the one later
        // in the order of m_held wins.
        if (slot.entry && name != m_tableNames.end()) table[*slot.entry].insert_or_assign(name->second, value);
    }
    return table;
}

bool SimulatedDevice::execute(const CDDCommand& command, CommandDirection direction, DataSet& data)
{
    const std::string name = command.getcDefinition()->name().bytes();
    // Counted before this call is recorded, failed calls included: with two earlier transfers of
    // the command this is call 3.
    const int call = 1 + static_cast<int>(std::count_if(m_transfers.begin(), m_transfers.end(),
                                                        [&](const DeviceTransfer& done) { return done.command == name; }));
    DeviceTransfer& transfer = m_transfers.emplace_back();
    transfer.command = name;
    transfer.direction = direction;
    // Marked as failed from the start, so every early return below leaves a failed record without
    // values.
    transfer.failed = true;
    if (commandFails(name)) return false;
    if (const auto calls = m_failingCalls.find(name); calls != m_failingCalls.end() && calls->second.count(call))
        return false;
    // A command made to fail teaches no addresses, while one refused further down for a value has
    // already been learned.
    learn(command);

    const bool read = direction == CommandDirection::Read;
    const std::optional<Record> record = recordOf(command);

    // Every value is worked out first, so that a failing command moves nothing.
    struct Move {
        std::string variable;     // the data-set variable (read), or the parameter written without an address
        std::optional<Slot> slot; // where the device holds a value written
        std::string shown;        // the name recorded in the transfer
        CDDCommonVariant value;
    };
    // The moves keep the order of the items, so if two of them go to one place the last one stays.
    std::vector<Move> moves;
    for (const CDDDataItemList* list : listsOf(command, read, !read)) {
        const std::vector<Field> fields = fieldsOf(*list);
        DDLong joined = 0;  // the masked field being put together on a write
        for (std::size_t i = 0; i < list->getCount(); ++i) {
            const CDDDataItem& item = list->getAt(i);
            const Field& field = fields[i];
            std::optional<Slot> slot;
            // The slot is fixed before anything is stored. A write that carries both the selector
            // and table fields therefore puts the fields in the entry selected before it, not the
            // one it selects.
            if (record) slot = slotOf(record->at(field.position));
            if (isConstant(item)) {
                // On a read a constant moves nothing. On a write without a record it has neither
                // slot nor variable, so it only shows up in the transfer.
                if (!read) moves.push_back({"", slot, "constant", item.getConstantValue().value_or(CDDCommonVariant())});
                continue;
            }
            const std::string variable = variableOf(item);
            const DDLong mask = maskOf(item);
            // For a masked item two names count: the item's own variable in the data set, and
            // field.name, the first item's variable, under which the device keeps the whole field.
            if (!data.contains(variable) || !m_parameters.contains(variable) || !m_parameters.contains(field.name))
                return false;
            if (read) {
                const CDDCommonVariant* kept = slot ? held(*slot) : nullptr;
                // The value found belongs to the whole field; a masked item takes only its bits,
                // moved down to bit 0.
                CDDCommonVariant value = kept ? *kept : m_parameters.value(field.name);
                if (mask != 0) value = CDDCommonVariant::fromLong(extractBits(value.getLong(), mask));
                std::optional<CDDCommonVariant> converted = data.converted(variable, value);
                if (!converted) return false;
                moves.push_back({variable, std::nullopt, variable, std::move(*converted)});
                continue;
            }
            if (mask != 0) {
                if (field.start == i) joined = 0;
                // With 5 under mask 0x0F and 0xA under 0xF0, joined becomes 0x05 and then 0xA5,
                // and only the last item makes a move. Bits that no item covers are written as 0.
                joined |= placeBits(data.value(variable).getLong(), mask);
                if (i + 1 < list->getCount() && fields[i + 1].start == field.start) continue;  // not the field's last
            }
            std::optional<CDDCommonVariant> converted =
                m_parameters.converted(field.name, mask != 0 ? CDDCommonVariant::fromLong(joined) : data.value(variable));
            if (!converted) return false;
            const bool inEntry = slot && slot->entry;
            moves.push_back({field.name, slot,
                             inEntry ? entryName(m_tableNames.at(slot->address), *slot->entry) : field.name,
                             std::move(*converted)});
        }
    }

    // Nothing below refuses the command any more: converted has accepted each value, so the
    // answers of assign are not looked at.
    for (Move& move : moves) {
        if (read)
            data.assign(move.variable, move.value);
        else if (move.slot)
            m_held.insert_or_assign(*move.slot, move.value);  // a constant as it is
        else if (!move.variable.empty())
            m_parameters.assign(move.variable, move.value);
        // The value is moved out last, after it was stored. The transfer shows what was moved: the
        // converted values, and for a masked write the joined field.
        transfer.values.emplace_back(std::move(move.shown), std::move(move.value));
    }
    transfer.failed = false;
    return true;
}

}  // namespace dtmframe
