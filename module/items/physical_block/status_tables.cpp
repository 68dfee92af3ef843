// The Physical Block's input value at relative index 46 (a maker's
// parameter): a value with status, followed by one more byte, read by one
// command and never written.
#include "items/common/command_table.h"
#include "items/common/item_data.h"
#include "items/common/matrix_labels.h"
#include "items/common/pa_tables.h"

using namespace items;

// ID 147, the value.
constexpr VariableData item_data::phys_pa_input_value {
    .label = matrix_position_label::std_V6H6,
    .help = "",
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeFloat,
    .defaultValue = doubleValue(0.0),
    .handling = Handling::Read,
};

// ID 148, the quality half of the status byte.
constexpr VariableData item_data::phys_pa_input_value_ui1 = kPAStatusQualityVariable;

// ID 149, the limit half of the status byte.
constexpr VariableData item_data::phys_pa_input_value_ui1_limit = kPAStatusLimitVariable;

// ID 150, the byte after the status.
constexpr VariableData item_data::phys_pa_input_value_ui2 {
    .label = "pa_input_value_ui2",
    .help = "",
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeUnsigned,
    .size = 1,
    .defaultValue = intValue(0),
    .handling = Handling::Read,
};

// ID 160.
constexpr DataItem kInputValueReply[] = {
    ref(item_id::phys_pa_input_value),
    paQualityItem(item_id::phys_pa_input_value_ui1),
    paLimitItem(item_id::phys_pa_input_value_ui1_limit),
    ref(item_id::phys_pa_input_value_ui2),
};
constexpr CommandData command_data::read_phys_pa_input_value{
    .block = item_id::physical_block,
    .index = 46,
    .operation = DDOperationRead,
    .items = kInputValueReply,
};
