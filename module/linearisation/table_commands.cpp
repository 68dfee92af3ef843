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

TVQ_POINT_COMMANDS(0)
TVQ_POINT_COMMANDS(1)
TVQ_POINT_COMMANDS(2)
TVQ_POINT_COMMANDS(3)
TVQ_POINT_COMMANDS(4)
TVQ_POINT_COMMANDS(5)
TVQ_POINT_COMMANDS(6)
TVQ_POINT_COMMANDS(7)
TVQ_POINT_COMMANDS(8)
TVQ_POINT_COMMANDS(9)
TVQ_POINT_COMMANDS(10)
TVQ_POINT_COMMANDS(11)
TVQ_POINT_COMMANDS(12)
TVQ_POINT_COMMANDS(13)
TVQ_POINT_COMMANDS(14)
TVQ_POINT_COMMANDS(15)
TVQ_POINT_COMMANDS(16)
TVQ_POINT_COMMANDS(17)
TVQ_POINT_COMMANDS(18)
TVQ_POINT_COMMANDS(19)
TVQ_POINT_COMMANDS(20)
TVQ_POINT_COMMANDS(21)
TVQ_POINT_COMMANDS(22)
TVQ_POINT_COMMANDS(23)
TVQ_POINT_COMMANDS(24)
TVQ_POINT_COMMANDS(25)
TVQ_POINT_COMMANDS(26)
TVQ_POINT_COMMANDS(27)
TVQ_POINT_COMMANDS(28)
TVQ_POINT_COMMANDS(29)
// Point 30 is read only.
TVQ_READ_POINT(30)

#undef TVQ_POINT_COMMANDS
#undef TVQ_WRITE_POINT
#undef TVQ_READ_POINT
