// The check that the rows are in order.
#include "engine/registry/item_registry.h"

namespace {

// The rows are written in ascending ID without gaps, so a record's index is
// its ID; checked here once, at compile time. A missing row leaves a record
// with ID 0 at the end; a surplus row does not compile.
constexpr bool rowsAreIndexedById()
{
    for (DDLong id = 0; id < kItemTableSize; ++id) {
        if (g_itemRegistry[id].id != id) return false;
    }
    return true;
}
static_assert(rowsAreIndexedById(), "items.def must list IDs 1 to 1051 in ascending order");

}  // namespace
