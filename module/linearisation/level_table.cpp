// The level/volume table as the host shows it: the 42 local point variables,
// writable only while the table is edited by hand, and the two menus that
// list them.
#include <array>
#include <cstddef>

#include "items/common/item_data.h"
#include "linearisation/level_points.h"

using namespace items;
using namespace linearisation;

namespace {

// "NN Input x|de|NN Eingabe x" for the level, with y for the volume; NN is
// the point number in two digits.
struct PointLabel {
    char text[sizeof "01 Input x|de|01 Eingabe x"];
};

constexpr PointLabel pointLabel(int point, char axis)
{
    constexpr char kPattern[] = "## Input ?|de|## Eingabe ?";
    PointLabel label{};
    for (std::size_t i = 0; i < sizeof kPattern; ++i) {
        char c = kPattern[i];
        if (c == '#') c = static_cast<char>('0' + (kPattern[i + 1] == '#' ? point / 10 : point % 10));
        if (c == '?') c = axis;
        label.text[i] = c;
    }
    return label;
}

template <char Axis>
constexpr auto kLabels = [] {
    std::array<PointLabel, kLevelPointCount> labels{};
    for (int point : kLevelPoints) labels[point - 1] = pointLabel(point, Axis);
    return labels;
}();

// Every point but its label: a float with the generated formats, default
// 0.0, no range, writable while trans1_lin_tab_edit_mode is 1 ("Manual").
constexpr VariableData pointData(const char* label)
{
    return {
        .label = label,
        .classBits = kClassLocal,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(0.0),
        .handling = Handling::Conditional,
        .writable = [](ItemCall& call) { return call.equals(item_id::trans1_lin_tab_edit_mode, 1); },
        .handlingAfterClass = true,
    };
}

template <char Axis>
constexpr auto kPointData = [] {
    std::array<VariableData, kLevelPointCount> data{};
    for (int point : kLevelPoints) data[point - 1] = pointData(kLabels<Axis>[point - 1].text);
    return data;
}();

constexpr const auto& kLevelData = kPointData<'x'>;
constexpr const auto& kVolumeData = kPointData<'y'>;

// The level and the volume of each point side by side, optionally followed by
// the read and write methods.
constexpr auto pointEntries(bool readOnly)
{
    std::array<MenuEntry, 2 * kLevelPointCount> entries{};
    for (int point : kLevelPoints) {
        entries[2 * point - 2] = readOnly ? readOnlyEntry(levelOf(point)) : entry(levelOf(point));
        entries[2 * point - 1] = readOnly ? readOnlyEntry(volumeOf(point)) : entry(volumeOf(point));
    }
    return entries;
}

constexpr auto kOnlineEntries = [] {
    std::array<MenuEntry, 2 * kLevelPointCount + 2> entries{};
    const auto points = pointEntries(false);
    for (std::size_t i = 0; i < points.size(); ++i) entries[i] = points[i];
    entries[points.size()] = entry(item_id::read_linearization_table);
    entries[points.size() + 1] = entry(item_id::write_linearization_table);
    return entries;
}();

constexpr auto kOfflineEntries = pointEntries(true);

constexpr const char* kMenuLabel = "Linearisation table|de|Linearisierungstabelle";

}  // namespace

// ---------------------------------------------------------------- IDs 965 to 1006

#define TVQ_LEVEL_POINT(N)                                                                 \
    static_assert(levelOf(N) == item_id::lin_table_##N##_sem_level);                       \
    constexpr VariableData item_data::lin_table_##N##_sem_level = kLevelData[N - 1];        \
    static_assert(volumeOf(N) == item_id::lin_table_##N##_sem_volume);                      \
    constexpr VariableData item_data::lin_table_##N##_sem_volume = kVolumeData[N - 1];

TVQ_LEVEL_POINT(1)
TVQ_LEVEL_POINT(2)
TVQ_LEVEL_POINT(3)
TVQ_LEVEL_POINT(4)
TVQ_LEVEL_POINT(5)
TVQ_LEVEL_POINT(6)
TVQ_LEVEL_POINT(7)
TVQ_LEVEL_POINT(8)
TVQ_LEVEL_POINT(9)
TVQ_LEVEL_POINT(10)
TVQ_LEVEL_POINT(11)
TVQ_LEVEL_POINT(12)
TVQ_LEVEL_POINT(13)
TVQ_LEVEL_POINT(14)
TVQ_LEVEL_POINT(15)
TVQ_LEVEL_POINT(16)
TVQ_LEVEL_POINT(17)
TVQ_LEVEL_POINT(18)
TVQ_LEVEL_POINT(19)
TVQ_LEVEL_POINT(20)
TVQ_LEVEL_POINT(21)

#undef TVQ_LEVEL_POINT

// ---------------------------------------------------------------- IDs 1010 and 1011

constexpr MenuData item_data::CWLinearisationMenu {
    .access = DDAccessOnline,
    .accessPlace = AccessPlace::AfterLabel,
    .label = kMenuLabel,
    .entries = kOnlineEntries,
};

constexpr MenuData item_data::CWLinearisationMenuOffline {
    .access = DDAccessOffline,
    .accessPlace = AccessPlace::AfterLabel,
    .label = kMenuLabel,
    .entries = kOfflineEntries,
};
