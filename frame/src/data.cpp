#include "frame/data.h"

#include <bit>
#include <cstdint>

#include "frame/error.h"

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

std::string variableOf(const CDDDataItem& item)
{
    const auto& definition = item.reference().getDefinition();
    return definition ? definition->name().bytes() : std::string();
}

DDLong maskOf(const CDDDataItem& item) { return item.getMask().value_or(0); }

bool isConstant(const CDDDataItem& item) { return item.getKind() == DDDataItemConstant; }

// The device field a data item lives in: the item's own variable, or for a
// masked item the variable of the first item of its run of masked items
// whose masks do not overlap. start tells fields of the same name apart.
struct Field {
    std::string name;
    std::size_t start = 0;
};

std::vector<Field> fieldsOf(const CDDDataItemList& list)
{
    std::vector<Field> fields;
    Field current;
    std::uint32_t currentMask = 0;
    for (std::size_t i = 0; i < list.getCount(); ++i) {
        const CDDDataItem& item = list.getAt(i);
        const auto mask = static_cast<std::uint32_t>(maskOf(item));
        if (isConstant(item) || mask == 0) {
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
    return static_cast<DDLong>((static_cast<std::uint32_t>(field) & bits) >> std::countr_zero(bits));
}

DDLong placeBits(DDLong value, DDLong mask)
{
    const auto bits = static_cast<std::uint32_t>(mask);
    return static_cast<DDLong>((static_cast<std::uint32_t>(value) << std::countr_zero(bits)) & bits);
}

}  // namespace

void DataSet::define(std::string_view name, const CDDCommonVariant& value)
{
    if (auto found = m_values.find(name); found != m_values.end())
        found->second = value;
    else
        m_values.emplace(std::string(name), value);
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

void DataSet::set(std::string_view name, const CDDCommonVariant& value)
{
    const auto found = m_values.find(name);
    if (found == m_values.end()) throw FrameError("'" + std::string(name) + "' is not a variable");
    found->second = value;
}

bool DataSet::assign(std::string_view name, const CDDCommonVariant& value)
{
    const auto found = m_values.find(name);
    if (found == m_values.end()) return false;
    found->second = convertLike(found->second, value);
    return true;
}

void SimulatedDevice::setCommandFails(std::string_view command, bool fails)
{
    if (fails)
        m_failingCommands.emplace(command);
    else if (auto found = m_failingCommands.find(command); found != m_failingCommands.end())
        m_failingCommands.erase(found);
}

bool SimulatedDevice::commandFails(std::string_view command) const
{
    return m_failingCommands.find(command) != m_failingCommands.end();
}

bool SimulatedDevice::execute(const CDDCommand& command, CommandDirection direction, DataSet& data)
{
    DeviceTransfer& transfer = m_transfers.emplace_back();
    transfer.command = command.getcDefinition()->name().bytes();
    transfer.direction = direction;
    transfer.failed = true;
    if (commandFails(transfer.command)) return false;

    const bool read = direction == CommandDirection::Read;
    std::vector<const CDDDataItemList*> lists;
    if (const CDDTransactionSet* set = command.getTransactionSet()) {
        for (std::size_t t = 0; t < set->getCount(); ++t) {
            const CDDTransaction& transaction = set->getAt(t);
            if (const CDDDataItemList* list = read ? transaction.getReply() : transaction.getRequest())
                lists.push_back(list);
        }
    }

    // Check first, so that a failing command moves nothing.
    for (const CDDDataItemList* list : lists) {
        const std::vector<Field> fields = fieldsOf(*list);
        for (std::size_t i = 0; i < list->getCount(); ++i) {
            if (isConstant(list->getAt(i))) continue;
            const std::string variable = variableOf(list->getAt(i));
            if (!data.contains(variable) || !m_parameters.contains(variable) || !m_parameters.contains(fields[i].name))
                return false;
        }
    }

    for (const CDDDataItemList* list : lists) {
        const std::vector<Field> fields = fieldsOf(*list);
        DDLong joined = 0;  // the masked field being put together on a write
        for (std::size_t i = 0; i < list->getCount(); ++i) {
            const CDDDataItem& item = list->getAt(i);
            if (isConstant(item)) {
                if (!read) transfer.values.emplace_back("constant", item.getConstantValue().value_or(CDDCommonVariant()));
                continue;
            }
            const std::string variable = variableOf(item);
            const DDLong mask = maskOf(item);
            if (read) {
                CDDCommonVariant value = m_parameters.value(fields[i].name);
                if (mask != 0) value = CDDCommonVariant::fromLong(extractBits(value.getLong(), mask));
                data.assign(variable, value);
                transfer.values.emplace_back(variable, data.value(variable));
            } else if (mask == 0) {
                m_parameters.assign(variable, data.value(variable));
                transfer.values.emplace_back(variable, m_parameters.value(variable));
            } else {
                if (fields[i].start == i) joined = 0;
                joined |= placeBits(data.value(variable).getLong(), mask);
                const bool last = i + 1 == list->getCount() || fields[i + 1].start != fields[i].start;
                if (last) {
                    m_parameters.assign(fields[i].name, CDDCommonVariant::fromLong(joined));
                    transfer.values.emplace_back(fields[i].name, m_parameters.value(fields[i].name));
                }
            }
        }
    }
    transfer.failed = false;
    return true;
}

}  // namespace dtmframe
