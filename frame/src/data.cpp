/*
 * Keeps named, optionally typed variables and simulates a device that exchanges them through
 * commands. DataSet converts a value to its variable's declared type, or else to the kind it holds
 * now, before assign stores it. SimulatedDevice keeps its parameters in such a set, plus a table
 * of values per entry of one selector parameter. Its execute works out the values to move between
 * the caller's data and the device, applies them only when the whole command can succeed, and
 * records the transfer either way.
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
    // Bool counts as an integer, so it can be assigned to numeric variables through getLong or
    // getDouble.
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
    DDLong bits = 0;
    if (isInteger(value)) {
        // An integer is not checked against the sign of the variable: -1 goes into an unsigned one
        // with its bits as they are. The declared size is judged later, by fitsSize.
        bits = value.getLong();
    } else if (isFloating(value)) {
        const double number = value.getDouble();
        const double lowest = isUnsigned ? 0.0 : std::numeric_limits<DDLong>::min();
        const double highest =
            isUnsigned ? std::numeric_limits<std::uint32_t>::max() : std::numeric_limits<DDLong>::max();
        // Checked before the casts below, as converting a floating value outside the target's
        // range is undefined. 3.0 passes; 2.5, NaN and, for an unsigned variable, -1.0 are
        // refused.
        if (!std::isfinite(number) || number != std::trunc(number) || number < lowest || number > highest)
            return std::nullopt;
        // Goes through 32 unsigned bits so that the upper half of the range keeps its pattern:
        // with a DDLong of 32 bits, 4294967295.0 is held as -1.
        bits = isUnsigned ? static_cast<DDLong>(static_cast<std::uint32_t>(number)) : static_cast<DDLong>(number);
    } else {
        return std::nullopt;
    }
    if (model.getKind() == CDDCommonVariant::Int) return CDDCommonVariant(static_cast<int>(bits));
    return CDDCommonVariant::fromLong(bits);
}

// A number as a float: rounded to the nearest float, refused where a finite
// number lies beyond the float's range.
std::optional<CDDCommonVariant> asFloat(const CDDCommonVariant& value)
{
    if (!isInteger(value) && !isFloating(value)) return std::nullopt;
    const double number = value.getDouble();
    // Infinities and NaN pass and stay what they are; 1e39 is refused, as it would not fit a
    // float.
    if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return CDDCommonVariant(static_cast<float>(number));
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
    switch (type) {
    case DDTypeFloat: return asFloat(value);
    case DDTypeDouble:
    case DDTypeTimeStamp: return asDouble(value);
    // current only chooses between int and long here; its number plays no part.
    case DDTypeInteger: return asInteger(current, value, false);
    case DDTypeUnsigned:
    case DDTypeEnumerated:
    case DDTypeBitEnumerated:
    case DDTypeIndex: return asInteger(current, value, true);
    case DDTypeString:
        // Numbers are not turned into text for a declared string. Without a declared type,
        // convertLike does turn them.
        if (value.getKind() == CDDCommonVariant::String) return value;
        return std::nullopt;
    }
    // Reached only for a type value that the switch does not list; the variable's present kind
    // then decides.
    return convertLike(current, value);
}

// Whether a value of the type fits its declared size: an integer its bytes
// (a signed range for an integer, an unsigned one for the unsigned kinds), a
// text size characters. A size of 4 bytes or more holds every 32-bit value.
bool fitsSize(enumDDVariableType type, int size, const CDDCommonVariant& value)
{
    if (size <= 0) return true;  // no size declared
    switch (type) {
    case DDTypeInteger: {
        if (size >= 4) return true;
        // One byte gives highest = (1 << 7) - 1 = 127, so -128 to 127 fit; two bytes give -32768
        // to 32767.
        const std::int64_t highest = (std::int64_t{1} << (8 * size - 1)) - 1;
        const std::int64_t number = value.getLong();
        return number >= -highest - 1 && number <= highest;
    }
    case DDTypeUnsigned:
    case DDTypeEnumerated:
    case DDTypeBitEnumerated:
    case DDTypeIndex:
        // The size is tested first because shifting 32 bits by 32 or more is undefined. For one
        // byte, 255 >> 8 is 0 and fits, while 256 >> 8 is 1 and does not. A negative value has its
        // top bits set, so it does not fit fewer than four bytes.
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
    const auto& definition = item.reference().getDefinition();
    return definition ? definition->name().bytes() : std::string();
}

// An item without a mask and one with mask 0 are treated alike: the item takes the whole field.
DDLong maskOf(const CDDDataItem& item) { return item.getMask().value_or(0); }

bool isConstant(const CDDDataItem& item) { return item.getKind() == DDDataItemConstant; }

// The device field a data item lives in: the item's own variable, or for a
// masked item the variable of the first item of its run of masked items
// whose masks do not overlap. start tells fields of the same name apart.
struct Field {
    std::string name;
    std::size_t start = 0;
};

// Gives one Field per item, at the item's own index, so that execute can look up both with the
// same i. Masks 0x0F, 0xF0, 0x03 give starts 0, 0, 2: the third overlaps the first and opens a new
// field.
std::vector<Field> fieldsOf(const CDDDataItemList& list)
{
    std::vector<Field> fields;
    Field current;
    // The bits taken so far by the open run; 0 means that no run is open.
    std::uint32_t currentMask = 0;
    for (std::size_t i = 0; i < list.getCount(); ++i) {
        const CDDDataItem& item = list.getAt(i);
        const auto mask = static_cast<std::uint32_t>(maskOf(item));
        if (isConstant(item) || mask == 0) {
            // A constant or unmasked item ends the run, so masked items after it start a new field
            // even where their masks would have fitted the old one.
            currentMask = 0;
            fields.push_back({isConstant(item) ? std::string() : variableOf(item), i});
            continue;
        }
        if (currentMask == 0 || (currentMask & mask) != 0) {
            current = {variableOf(item), i};
            currentMask = 0;
        }
        currentMask |= mask;
        fields.push_back(current);
    }
    return fields;
}

// The bits of a field that a (non-zero) mask selects, moved down to bit 0,
// and back. Unsigned, so that a mask may use the top bit of the 32.
DDLong extractBits(DDLong field, DDLong mask)
{
    const auto bits = static_cast<std::uint32_t>(mask);
    // With mask 0xF0, a field of 0xA5 gives 0x0A. A zero mask would make the shift 32, which is
    // undefined.
    return static_cast<DDLong>((static_cast<std::uint32_t>(field) & bits) >> std::countr_zero(bits));
}

DDLong placeBits(DDLong value, DDLong mask)
{
    const auto bits = static_cast<std::uint32_t>(mask);
    // The inverse of extractBits: 0x0A with mask 0xF0 gives 0xA0. Bits of the value that do not
    // fit the mask are cut off, so 0x1A gives 0xA0 too and cannot spill into a neighbouring item.
    return static_cast<DDLong>((static_cast<std::uint32_t>(value) << std::countr_zero(bits)) & bits);
}

}  // namespace

void DataSet::define(std::string_view name, const CDDCommonVariant& value, std::optional<enumDDVariableType> type,
                     std::optional<int> size)
{
    // Goes up with each definition and each stored value, even one equal to the old, so an
    // unchanged number means that define, set and assign have stored nothing since.
    ++m_generation;
    CDDCommonVariant kept = value;
    if (type) {
        // A value that cannot be converted to the type is kept as given, and the size is recorded
        // without being checked; only converted and assign enforce both.
        if (auto held = convertTo(*type, value, value)) kept = std::move(*held);
        m_types.insert_or_assign(std::string(name), Declared{*type, size});
    } else if (auto found = m_types.find(name); found != m_types.end()) {
        // Defining a name again without a type drops its earlier declaration, which would
        // otherwise still govern later assignments.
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
    // The pointer leads to the stored value itself, so a later set or assign of this name shows
    // through it.
    const auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &found->second;
}

CDDCommonVariant DataSet::value(std::string_view name) const
{
    const CDDCommonVariant* found = find(name);
    // An unknown name gives a default-constructed variant; use find or contains where the
    // difference matters.
    return found ? *found : CDDCommonVariant();
}

std::optional<enumDDVariableType> DataSet::type(std::string_view name) const
{
    const auto found = m_types.find(name);
    // Also nullopt for a variable that exists but was defined without a type.
    if (found == m_types.end()) return std::nullopt;
    return found->second.type;
}

std::optional<int> DataSet::size(std::string_view name) const
{
    const auto found = m_types.find(name);
    // Nullopt may mean an unknown name, no declared type, or a type declared without a size.
    if (found == m_types.end()) return std::nullopt;
    return found->second.size;
}

// Stores the value as it is, with neither conversion nor size check, so it can change the kind of
// an undeclared variable and thereby what later assignments convert to. Use assign to keep the
// declared rules.
void DataSet::set(std::string_view name, const CDDCommonVariant& value)
{
    const auto found = m_values.find(name);
    if (found == m_values.end()) throw FrameError("'" + std::string(name) + "' is not a variable");
    ++m_generation;
    found->second = value;
}

// Works out what assign would store without changing the set. Nullopt means that the name is
// unknown, the value does not convert, or the result does not fit the declared size. execute
// relies on this to test a whole command before it moves a value.
std::optional<CDDCommonVariant> DataSet::converted(std::string_view name, const CDDCommonVariant& value) const
{
    const auto found = m_values.find(name);
    if (found == m_values.end()) return std::nullopt;
    const auto declared = m_types.find(name);
    // No declaration means no range or size check: the value just takes the kind held now.
    if (declared == m_types.end()) return convertLike(found->second, value);
    const Declared& variable = declared->second;
    std::optional<CDDCommonVariant> held = convertTo(variable.type, found->second, value);
    if (held && variable.size && !fitsSize(variable.type, *variable.size, *held)) return std::nullopt;
    return held;
}

bool DataSet::assign(std::string_view name, const CDDCommonVariant& value)
{
    std::optional<CDDCommonVariant> held = converted(name, value);
    // A refused value leaves both the variable and the generation as they were.
    if (!held) return false;
    ++m_generation;
    // This look-up cannot miss, as converted answers with a value only for a name in m_values.
    m_values.find(name)->second = std::move(*held);
    return true;
}

void SimulatedDevice::setCommandFails(std::string_view command, bool fails)
{
    // Holds for every call of the command until it is switched off, unlike setCommandCallFails,
    // which picks single calls.
    if (fails)
        m_failingCommands.emplace(command);
    else if (auto found = m_failingCommands.find(command); found != m_failingCommands.end())
        m_failingCommands.erase(found);
}

void SimulatedDevice::setCommandCallFails(std::string_view command, int call)
{
    auto found = m_failingCalls.find(command);
    if (found == m_failingCalls.end()) found = m_failingCalls.emplace(std::string(command), std::set<int>()).first;
    // Calls are numbered from 1, per command name, over the recorded transfers. Numbers add up:
    // asking for 2 and then 4 makes both fail.
    found->second.insert(call);
}

bool SimulatedDevice::commandFails(std::string_view command) const
{
    return m_failingCommands.find(command) != m_failingCommands.end();
}

void SimulatedDevice::keepTable(std::string_view selector, TableAddress address)
{
    // Only one selector is kept at a time. Rows are keyed by the selector's value, so those of
    // another selector would be mistaken for entries of the new one; the same selector just gains
    // a further address.
    if (m_selector != selector) {
        m_selector = std::string(selector);
        m_tableAddresses.clear();
        m_table.clear();
    }
    m_tableAddresses.push_back(std::move(address));
}

DDLong SimulatedDevice::selectedEntry() const { return m_parameters.value(m_selector).getLong(); }

std::string SimulatedDevice::entryName(std::string_view parameter, DDLong entry) const
{
    std::string name(parameter);
    name += '[';
    // Formatted by the selector's declared type, so the name recorded for an entry follows the way
    // that type is written.
    name += formatValue(CDDCommonVariant::fromLong(entry), m_parameters.type(m_selector));
    name += ']';
    return name;
}

bool SimulatedDevice::keepsPerEntry(std::string_view name) const
{
    for (const TableAddress& address : m_tableAddresses)
        for (const std::string& parameter : address.parameters)
            if (parameter == name) return true;
    return false;
}

bool SimulatedDevice::setTableValue(std::string_view name, DDLong entry, const CDDCommonVariant& value)
{
    // Refuses parameters that no table address names, since execute would never look for them in a
    // row.
    if (!keepsPerEntry(name)) return false;
    std::optional<CDDCommonVariant> held = m_parameters.converted(name, value);
    // The value is converted by the rules of the parameter of the same name, so a row holds what
    // that parameter could hold.
    if (!held) return false;
    m_table[entry].insert_or_assign(std::string(name), std::move(*held));
    return true;
}

const CDDCommonVariant* SimulatedDevice::tableValue(std::string_view name, DDLong entry) const
{
    const auto row = m_table.find(entry);
    // Null means that nothing was stored for this entry; execute then reads the parameter's common
    // value instead.
    if (row == m_table.end()) return nullptr;
    const auto found = row->second.find(name);
    return found == row->second.end() ? nullptr : &found->second;
}

const TableAddress* SimulatedDevice::tableAddress(const CDDCommand& command) const
{
    const CDDBlock* block = command.getBlock();
    const CDDIndex* index = command.getIndex();
    if (!block || !index || !block->getcDefinition()) return nullptr;
    const std::string& blockName = block->getcDefinition()->name().bytes();
    // Block name and index must both match, and the first match wins. Null makes execute treat the
    // command as one without a table.
    for (const TableAddress& address : m_tableAddresses)
        if (address.block == blockName && address.index == index->getIndex()) return &address;
    return nullptr;
}

bool SimulatedDevice::execute(const CDDCommand& command, CommandDirection direction, DataSet& data)
{
    const std::string name = command.getcDefinition()->name().bytes();
    // Counted before this call's own record is added, so the first call is number 1. Failed calls
    // are recorded too and count as well.
    const int call = 1 + static_cast<int>(std::count_if(m_transfers.begin(), m_transfers.end(),
                                                        [&](const DeviceTransfer& done) { return done.command == name; }));
    DeviceTransfer& transfer = m_transfers.emplace_back();
    transfer.command = name;
    transfer.direction = direction;
    // Set before the first check, so that each early return below leaves a record marked as failed
    // and without values.
    transfer.failed = true;
    if (commandFails(name)) return false;
    if (const auto calls = m_failingCalls.find(name); calls != m_failingCalls.end() && calls->second.count(call))
        return false;

    const bool read = direction == CommandDirection::Read;
    std::vector<const CDDDataItemList*> lists;
    if (const CDDTransactionSet* set = command.getTransactionSet()) {
        for (std::size_t t = 0; t < set->getCount(); ++t) {
            const CDDTransaction& transaction = set->getAt(t);
            // A read takes the replies, a write the requests. A transaction without that list adds
            // nothing, and a command with no list at all succeeds without moving a value.
            if (const CDDDataItemList* list = read ? transaction.getReply() : transaction.getRequest())
                lists.push_back(list);
        }
    }
    const TableAddress* address = tableAddress(command);
    // Taken before the moves are applied: a write that also changes the selector still stores its
    // table values in the entry selected before it.
    const DDLong entry = address ? selectedEntry() : 0;

    // Every value is worked out first, so that a failing command moves nothing.
    struct Move {
        std::string target;       // a data-set variable (read) or a device parameter (write)
        bool perEntry = false;    // the device parameter of the selected entry
        std::string shown;        // the name recorded in the transfer
        CDDCommonVariant value;
    };
    std::vector<Move> moves;
    for (const CDDDataItemList* list : lists) {
        const std::vector<Field> fields = fieldsOf(*list);
        DDLong joined = 0;  // the masked field being put together on a write
        for (std::size_t i = 0; i < list->getCount(); ++i) {
            const CDDDataItem& item = list->getAt(i);
            if (isConstant(item)) {
                // Constants are recorded on a write only; on a read they are skipped, yet still
                // take up a position in the list.
                if (!read) moves.push_back({"", false, "constant", item.getConstantValue().value_or(CDDCommonVariant())});
                continue;
            }
            const std::string variable = variableOf(item);
            const DDLong mask = maskOf(item);
            // Needed in both directions: a write takes its value from this variable, a read puts
            // it there.
            if (!data.contains(variable)) return false;
            // Parameters go with items by position within each list, constants included. Masked
            // items, positions past the end and empty names take the ordinary way below.
            if (address && mask == 0 && i < address->parameters.size() && !address->parameters[i].empty()) {
                const std::string& parameter = address->parameters[i];
                if (!m_parameters.contains(parameter)) return false;
                std::optional<CDDCommonVariant> value;
                if (read) {
                    const CDDCommonVariant* kept = tableValue(parameter, entry);
                    // An entry never written falls back to the parameter's common value, converted
                    // for the variable that receives it.
                    value = data.converted(variable, kept ? *kept : m_parameters.value(parameter));
                } else {
                    value = m_parameters.converted(parameter, data.value(variable));
                }
                if (!value) return false;
                if (read)
                    moves.push_back({variable, false, variable, std::move(*value)});
                else
                    moves.push_back({parameter, true, entryName(parameter, entry), std::move(*value)});
                continue;
            }
            // A masked item needs two parameters on the device: one of its own name and the one
            // its field is kept in, though only the latter holds its bits.
            if (!m_parameters.contains(variable) || !m_parameters.contains(fields[i].name)) return false;
            if (read) {
                CDDCommonVariant value = m_parameters.value(fields[i].name);
                // Each masked item reads from the field named by the first item of its run: with
                // 0xA5 there, masks 0x0F and 0xF0 give 5 and 10.
                if (mask != 0) value = CDDCommonVariant::fromLong(extractBits(value.getLong(), mask));
                std::optional<CDDCommonVariant> held = data.converted(variable, value);
                if (!held) return false;
                moves.push_back({variable, false, variable, std::move(*held)});
            } else if (mask == 0) {
                std::optional<CDDCommonVariant> held = m_parameters.converted(variable, data.value(variable));
                if (!held) return false;
                moves.push_back({variable, false, variable, std::move(*held)});
            } else {
                // Starts from 0 and not from the device's present value, so bits of the field that
                // no item covers are written as 0.
                if (fields[i].start == i) joined = 0;
                joined |= placeBits(data.value(variable).getLong(), mask);
                // Only the last item of a field adds a move, so the field goes out once, complete.
                // Values 5 and 10 with masks 0x0F and 0xF0 join to 0x05 | 0xA0 = 0xA5. The end of
                // the list is tested first, as fields[i + 1] does not exist there.
                const bool last = i + 1 == list->getCount() || fields[i + 1].start != fields[i].start;
                if (last) {
                    std::optional<CDDCommonVariant> held =
                        m_parameters.converted(fields[i].name, CDDCommonVariant::fromLong(joined));
                    if (!held) return false;
                    moves.push_back({fields[i].name, false, fields[i].name, std::move(*held)});
                }
            }
        }
    }

    for (Move& move : moves) {
        // A constant (no target) goes to the device as it is.
        if (!move.target.empty()) {
            // The values were already converted by the rules of their targets, so the answers of
            // assign are not looked at, and a table value can be stored directly.
            if (read)
                data.assign(move.target, move.value);
            else if (move.perEntry)
                m_table[entry].insert_or_assign(move.target, move.value);
            else
                m_parameters.assign(move.target, move.value);
        }
        // Must follow the storing above, as it moves the name and value out of the list. On a
        // masked write the record shows the joined field, not its items.
        transfer.values.emplace_back(std::move(move.shown), std::move(move.value));
    }
    transfer.failed = false;
    return true;
}

}  // namespace dtmframe
