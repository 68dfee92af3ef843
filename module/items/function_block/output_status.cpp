// The status of the Analog Input block's output: its quality (status byte
// bits 7 to 2) and its limit (bits 1 and 0). Unlike the fixed status pairs
// of the other blocks, the operator may set both in manual mode; the quality
// then leaves out two bad codes, and the limit offers only "OK" and "Value
// constant" while the quality is good.
#include <array>
#include <iterator>

#include "items/common/item_data.h"
#include "items/common/pa_tables.h"
#include "items/function_block/function_block.h"

using namespace items;
using namespace items::analog_input;

namespace {

// ---------------------------------------------------------------- quality

// The codes only this output carries; every other code of its lists is the
// profile's status quality with the profile's text.
constexpr Enumerator kOutputOnlyQualities[] = {
    {48, "Good (cascade)  |de|Gut (Kaskade)"},
    {49, "Good (cascade): initialisiation acknowledged  |de|Gut (Kaskade): Initialisierung quittiert"},
    {50, "Good (cascade): initialisiation request  |de|Gut (Kaskade): Initialisierungsanforderung"},
    {51, "Good (cascade): not invited  |de|Gut (Kaskade): nicht aufgefordert"},
    {53, "Good (cascade): do not select  |de|Gut (Kaskade): nicht auswählen"},
    {54, "Good (cascade): local overwrite  |de|Gut (Kaskade): lokale Übersteuerung"},
    {56, "Good (cascade): initial fail safe  |de|Gut (Kaskade): Fail-Safe einleiten"},
    {57, "Good (cascade): not specified  |de|Gut (Kaskade): nicht spezifiziert"},
    {24, "Uncertain: Simulated value  |de|Unsicher: simulierter Wert"},
    {25, "Uncertain: Sensor calibration  |de|Unsicher: Sensorkalibrierung"},
};

// The qualities in the order the host receives them: good, good (cascade),
// uncertain, bad.
constexpr DDLong kQualityOrder[] = {
    32, 33, 34, 35, 36, 37, 38, 40, 41,  // good
    48, 49, 50, 51, 53, 54, 56, 57,      // good (cascade)
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25,  // uncertain
    0,  1,  2,  3,  4,  5,  6,  7,       // bad
};

constexpr std::size_t kManualQualityCount = [] {
    std::size_t count = 0;
    for (DDLong quality : kQualityOrder) count += settableByHand(quality) ? 1 : 0;
    return count;
}();

Enumerator qualityEntry(DDLong value)
{
    for (const Enumerator& entry : kPAStatusQuality)
        if (entry.value == value) return entry;
    for (const Enumerator& entry : kOutputOnlyQualities)
        if (entry.value == value) return entry;
    return {value, ""};  // not reached: every listed code has a text
}

// The lists point at the profile's texts, so they are put together on first use.
using FullQualities = std::array<Enumerator, std::size(kQualityOrder)>;
using ManualQualities = std::array<Enumerator, kManualQualityCount>;

const FullQualities& allQualities()
{
    static const FullQualities list = [] {
        FullQualities entries{};
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = qualityEntry(kQualityOrder[i]);
        return entries;
    }();
    return list;
}

const ManualQualities& manualQualities()
{
    static const ManualQualities list = [] {
        ManualQualities entries{};
        std::size_t next = 0;
        for (const Enumerator& entry : allQualities())
            if (settableByHand(entry.value)) entries[next++] = entry;
        return entries;
    }();
    return list;
}

std::span<const Enumerator> qualitiesForMode(ItemCall& call)
{
    if (inManualMode(call)) return manualQualities();
    return allQualities();
}

// ---------------------------------------------------------------- both

// In manual mode an edit runs the status-limit method (under a good quality
// it resets the limit to "OK"); otherwise the list stays empty but is handed
// over all the same. It stands before the handling.
constexpr Action kSetStatusLimitInManualMode[] = {
    {ActionKind::PostEdit, item_id::method_set_status_limit_1, inManualMode},
};

constexpr VariableData outputStatus(const char* label, int maxIndex, Value defaultValue,
                                    EnumeratorChoice enumerators)
{
    return {
        .label = label,
        .help = pa_text::kStatusHelp,
        .classBits = kClassDynamic | kClassOutput,
        .type = DDTypeEnumerated,
        .size = 1,
        .defaultValue = defaultValue,
        .maxIndex = maxIndex,
        .chooseEnumerators = enumerators,
        .handling = Handling::Conditional,
        .writable = inManualMode,
        .actions = kSetStatusLimitInManualMode,
        .actionsBeforeHandling = true,
    };
}

}  // namespace

// ID 252, bad by default.
constexpr VariableData item_data::func1_AI_out_status_quality =
    outputStatus(pa_text::kQualityLabel, 0, intValue(0), qualitiesForMode);

// ID 253, no default.
constexpr VariableData item_data::func1_AI_out_status_limit =
    outputStatus(pa_text::kLimitLabel, 3, {}, limitsUnderQuality<item_id::func1_AI_out_status_quality>);
