// What the Analog Input block's parameter commands have in common: every one
// addresses function_block_1 by a relative index, and the block's records
// travel field by field.
#pragma once

#include <array>
#include <span>

#include "items/common/command_table.h"
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"

namespace items::analog_input {

constexpr CommandData readAt(DDLong index, std::span<const DataItem> reply)
{
    return {item_id::function_block_1, index, DDOperationRead, reply};
}

constexpr CommandData writeAt(DDLong index, std::span<const DataItem> request)
{
    return {item_id::function_block_1, index, DDOperationWrite, request};
}

// PAAlarmRecord: unacknowledged (1 byte), state (1 byte), time stamp (the
// library's width), subcode (2 bytes), value (float). The record is only
// ever read, whole.
using AlarmRecord = std::array<DataItem, 5>;

constexpr AlarmRecord alarmRecord(DDLong unacknowledged, DDLong state, DDLong timeStamp, DDLong subcode,
                                  DDLong value)
{
    return {ref(unacknowledged), ref(state), ref(timeStamp), ref(subcode), ref(value)};
}

}  // namespace items::analog_input
