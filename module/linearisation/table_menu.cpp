// The page on which the user enters the characteristic: the count, then each
// point x before y.
#include <array>

#include "items/common/item_data.h"
#include "linearisation/table_points.h"

using namespace items;
using namespace linearisation;

namespace {

constexpr auto kCoordinateEntries = [] {
    std::array<MenuEntry, 1 + 2 * kPointCount> entries{};
    entries[0] = entry(item_id::trans1_tab_coordinate_number_loc);
    for (int point = 0; point < kPointCount; ++point) {
        entries[1 + 2 * point] = entry(xValue(point));
        entries[2 + 2 * point] = entry(yValue(point));
    }
    return entries;
}();

}  // namespace

// ID 685.
constexpr MenuData item_data::Tab_s_input_table_coordinate {
    .access = DDAccessOffline,
    .accessPlace = AccessPlace::First,
    .label = "Coordinates  |de|Stützstellen  |fr|Valeurs coordonnées  |it|Coordinate",
    .entries = kCoordinateEntries,
};
