// The 31 points of the user characteristic: the IDs of each point's
// coordinate variables, its commands and the method that selects it.
#pragma once

#include "engine/registry/item_registry.h"

namespace linearisation {

inline constexpr int kPointCount = 31;
// Point 30 is read but never written.
inline constexpr int kWrittenPointCount = 30;

// The device's table value parameter, relative index in the Transducer Block.
inline constexpr DDLong kTableValueIndex = 44;

constexpr DDLong xValue(int point) { return item_id::trans1_tab_x_value_0 + 2 * point; }
constexpr DDLong yValue(int point) { return item_id::trans1_tab_y_value_0 + 2 * point; }
constexpr DDLong readCommand(int point) { return item_id::read_trans1_tab_value_0 + 2 * point; }
constexpr DDLong writeCommand(int point) { return item_id::write_trans1_tab_value_0 + 2 * point; }
constexpr DDLong selectMethod(int point) { return item_id::method_set_tab_entry_0 + point; }

static_assert(xValue(30) == item_id::trans1_tab_x_value_30 && yValue(30) == item_id::trans1_tab_y_value_30);
static_assert(readCommand(30) == item_id::read_trans1_tab_value_30);
static_assert(writeCommand(29) == item_id::write_trans1_tab_value_29);
static_assert(selectMethod(30) == item_id::method_set_tab_entry_30);

}  // namespace linearisation
