// The commands that carry one point of the user characteristic, x value then
// y value, through the Transducer Block's table value parameter. Which point
// that parameter holds is selected beforehand by the coordinates' actions.
#include "items/common/command_table.h"
#include "items/common/command_table.h"
#include "items/common/item_data.h"
#include "linearisation/table_points.h"

using namespace items;
using namespace linearisation;

namespace {

template <int N>
constexpr DataItem kPointItems[] = {ref(xValue(N)), ref(yValue(N))};

template <int N>
constexpr CommandData pointCommand(enumDDCommandOperationType operation)
{
    return {
        .block = item_id::transducer_block_1,
        .index = kTableValueIndex,
        .operation = operation,
        .items = kPointItems<N>,
    };
}

}  // namespace

#define TVQ_READ_POINT(N) \
    constexpr CommandData command_data::read_trans1_tab_value_##N = pointCommand<N>(DDOperationRead);
#define TVQ_WRITE_POINT(N) \
    constexpr CommandData command_data::write_trans1_tab_value_##N = pointCommand<N>(DDOperationWrite);
#define TVQ_POINT_COMMANDS(N) TVQ_READ_POINT(N) TVQ_WRITE_POINT(N)

#define TABLE_POINT(N) TVQ_POINT_COMMANDS(N)
#define TABLE_LAST_POINT(N) TVQ_READ_POINT(N)  // read only
#include "linearisation/table_points.def"
#undef TABLE_POINT
#undef TABLE_LAST_POINT

#undef TVQ_POINT_COMMANDS
#undef TVQ_WRITE_POINT
#undef TVQ_READ_POINT
