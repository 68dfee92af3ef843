// The Analog Input block's batch record, output value with status, and its
// two scales, with the placeholders through which the output scale is read
// in two halves: the range values by one command, unit and decimal point
// by the other. The scale is always written whole.
#include "items/function_block/function_block.h"

using namespace items;
using namespace items::analog_input;

namespace {

constexpr DDLong kBatchIndex = 8;
constexpr DDLong kOutIndex = 10;
constexpr DDLong kPvScaleIndex = 11;
constexpr DDLong kOutScaleIndex = 12;

// A placeholder takes a record field into no real variable: an empty label,
// the parameter class, the type alone, and no help, rights or default.
constexpr VariableData placeholder(enumDDVariableType type, int size)
{
    return {.classBits = kClassParameter, .type = type, .size = size};
}

}  // namespace

// IDs 301 and 302, BATCH (relative index 8): identifier, unit, operation, phase.
constexpr DataItem kBatch[] = {
    ref(item_id::func1_AI_batch_id),
    ref(item_id::func1_AI_batch_unit),
    ref(item_id::func1_AI_batch_operation),
    ref(item_id::func1_AI_batch_phase),
};
constexpr CommandData command_data::read_func1_AI_batch_information = readAt(kBatchIndex, kBatch);
constexpr CommandData command_data::write_func1_AI_batch_information = writeAt(kBatchIndex, kBatch);

// IDs 303 and 304, OUT (relative index 10): the value, then its status byte.
constexpr DataItem kOut[] = {
    ref(item_id::func1_AI_out_value),
    paQualityItem(item_id::func1_AI_out_status_quality),
    paLimitItem(item_id::func1_AI_out_status_limit),
};
constexpr CommandData command_data::read_func1_AI_out = readAt(kOutIndex, kOut);
constexpr CommandData command_data::write_func1_AI_out = writeAt(kOutIndex, kOut);

// IDs 305 and 306, PV_SCALE (relative index 11): upper value first.
constexpr DataItem kPvScale[] = {
    ref(item_id::func1_AI_pv_upper_range_value),
    ref(item_id::func1_AI_pv_lower_range_value),
};
constexpr CommandData command_data::read_func1_AI_pv = readAt(kPvScaleIndex, kPvScale);
constexpr CommandData command_data::write_func1_AI_pv = writeAt(kPvScaleIndex, kPvScale);

// ---------------------------------------------------------------- OUT_SCALE (relative index 12)

// IDs 307, 308 and 310: the unit, the decimal point and a range value, each
// taken over into nothing.
constexpr VariableData item_data::dummy_2bytes_value = placeholder(DDTypeUnsigned, 2);
constexpr VariableData item_data::dummy_1byte_value = placeholder(DDTypeUnsigned, 1);
constexpr VariableData item_data::dummy_float_value = placeholder(DDTypeFloat, 0);

// The whole record, 11 bytes: upper and lower value, unit, decimal point.
constexpr DataItem kOutScale[] = {
    ref(item_id::func1_AI_out_upper_range_value),
    ref(item_id::func1_AI_out_lower_range_value),
    ref(item_id::func1_AI_out_unit),
    ref(item_id::func1_AI_out_decimal_point),
};

// ID 309: the range values only.
constexpr DataItem kOutScaleRange[] = {
    ref(item_id::func1_AI_out_upper_range_value),
    ref(item_id::func1_AI_out_lower_range_value),
    ref(item_id::dummy_2bytes_value),
    ref(item_id::dummy_1byte_value),
};
constexpr CommandData command_data::read_func1_AI_out_scale = readAt(kOutScaleIndex, kOutScaleRange);

// ID 311: unit and decimal point only.
constexpr DataItem kOutScaleUnit[] = {
    ref(item_id::dummy_float_value),
    ref(item_id::dummy_float_value),
    ref(item_id::func1_AI_out_unit),
    ref(item_id::func1_AI_out_decimal_point),
};
constexpr CommandData command_data::read_func1_AI_out_scale_2 = readAt(kOutScaleIndex, kOutScaleUnit);

// ID 312.
constexpr CommandData command_data::write_func1_AI_out_scale = writeAt(kOutScaleIndex, kOutScale);
