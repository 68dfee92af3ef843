// func1_AI_out_unit: the unit of the Analog Input block's output scale, one
// of every code of the unit table, "%" by default. Nothing here depends on
// the host's values.
#include "items/common/item_data.h"
#include "items/units/unit_codes.h"

using namespace items;

namespace {

// The unit code itself, not a position in the table. The check below and the variable's default
// both use this one constant, so the code that is checked is also the code the variable starts
// with.
constexpr DDLong kPercent = 1342;
// The codes run without a gap from 1000 to 1520, so a code in that range sits at index code -
// 1000: 1342 - 1000 = 342, which is row 343 when counted from one. A row inserted or removed
// before "%" shifts it and stops the build here. Rows after it are not covered by this check. The
// rule ends at 1520, since 1551 follows directly at index 521.
static_assert(units::g_unitCodeTable[342].value == kPercent);  // "%", row 343

}  // namespace

// ID 258.
constexpr VariableData item_data::func1_AI_out_unit {
    .label = units::kUnitLabel,
    .help =
        "Engineering unit to be displayed with the Digital Value representation,   Minimum Span, Upper Range "
        "Value, Lower Range Value, Lower Sensor   Limit, and Upper Sensor Limit.  "
        "|de|Physikal. Einheit angezeigt mit dem digitalen Wert für min. Meßspanne,   Meßende, Meßanfang, "
        "untere Meßbereichsgrenze und obere Meßbereichsgrenze.  "
        "|fr|Unité physique affichée avec la valeur numérique pour la plage de   mesure min., la fin de la "
        "mesure, le début de la mesure, la limite   de l'étendue de mesure inférieure et la limite de l'étendue "
        "de mesure   supérieure.  "
        "|it|Unità visualizzata con il valore digitale per il campo min. di misurazione,   fine misurazione, "
        "inizio misurazione, soglia inferiore campo di misurazione   e soglia superiore campo di misurazione.  "
        "|es|Unidad física que se visualiza con el valor digital del alcance mínimo,   inicio y final de medida, "
        "límite inferior y límite superior del rango   de medida.",
    .classBits = kClassBit11 | kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .defaultValue = intValue(kPercent),
    .maxIndex = 0,
    .enumerators = units::g_unitCodeTable,
    .handling = Handling::ReadWrite,
};
