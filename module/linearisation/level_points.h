// The 21 points of the level/volume table: each point's local level and
// volume variables.
#pragma once

#include <array>

#include "engine/registry/item_registry.h"

namespace linearisation {

inline constexpr int kLevelPointCount = 21;

constexpr DDLong levelOf(int point) { return item_id::lin_table_1_sem_level + point - 1; }
constexpr DDLong volumeOf(int point) { return item_id::lin_table_1_sem_volume + point - 1; }

static_assert(levelOf(kLevelPointCount) == item_id::lin_table_21_sem_level);
static_assert(volumeOf(kLevelPointCount) == item_id::lin_table_21_sem_volume);

// The points in order, 1 to 21.
inline constexpr auto kLevelPoints = [] {
    std::array<int, kLevelPointCount> points{};
    for (int i = 0; i < kLevelPointCount; ++i) points[i] = i + 1;
    return points;
}();

}  // namespace linearisation
