// The Transducer Block's unit variables and the unit relations that tie each
// unit to the values expressed in it. The unit of the measured value follows
// the characterisation type: its list, its default and its write right are
// chosen at each request, each from a read of its own.
#include "items/common/item_data.h"
#include "items/common/matrix.h"
#include "items/transducer_block/parameters_tables.h"
#include "items/common/unit_relations.h"

using namespace items;
using namespace items::transducer;

namespace {

// The constant is wrapped in a CDDCommonVariant first, so the test runs between two variants and
// the callers need not unpack the value they read. Both functions that choose by characterisation
// type go through this one test, so a given read counts as the same type in the default and in the
// list.
bool is(const CDDCommonVariant& value, int constant) { return value == CDDCommonVariant(constant); }

// The unit of the measured value for the characterisation type: the pressure
// units for "Pressure" and for any type the device does not name, "%"
// first for the others.
std::optional<CDDCommonVariant> primaryUnitDefault(ItemCall& call)
{
    // The type is read anew at each request and nothing is kept between requests, so a changed
    // characterisation shows in the next default asked for. primaryUnits makes its own read, which
    // means the default and the list agree only while the type stays the same between the two
    // requests.
    const CDDCommonVariant type = call.select(item_id::trans1_lin_type);
    // 1137 is the second row of kPressureUnitList, after 1138, so the default cannot be taken as
    // the first entry of the list. The cast turns the DDLong code into the int from which the
    // variant is built, and the four-digit unit codes fit there without loss.
    if (is(type, kLinTypePressure)) return CDDCommonVariant(static_cast<int>(kUnitBar));
    // The four types use three different lists in primaryUnits, but each of those lists opens with
    // 1342, so one default serves them all. The types are named one by one and not tested as a
    // range, so a new type falls through to bar until it is added here. It then needs its own line
    // in primaryUnits too, or its default "%" would be missing from the pressure list that
    // function falls back on.
    for (int level : {kLinTypeSquareRoot, kLinTypeLevelLinear, kLinTypeLevelCylindricLying, kLinTypeLevelUserDefined})
        if (is(type, level)) return CDDCommonVariant(static_cast<int>(kUnitPercent));
    // Every path returns a value, so the optional is never empty here. This fallback has to match
    // the last return of primaryUnits: an unnamed type gets bar as default and the pressure list,
    // which contains 1137. Changing only one of the two would offer a default that the list lacks.
    // The write right is decided apart from both, by an order test against kLinTypePressure, so an
    // unnamed type with a larger code is writable and picks from the pressure units.
    return CDDCommonVariant(static_cast<int>(kUnitBar));
}

// Returns a view of one of four constant lists and copies no rows. The lists are namespace-scope
// constants, so the span stays valid after the call; a list built inside this function would leave
// it dangling. The branches must cover the same types as primaryUnitDefault, and each list must
// contain the default chosen there for its type.
std::span<const Enumerator> primaryUnits(ItemCall& call)
{
    // One read serves all the comparisons below, so a single request cannot mix two types even if
    // the value changes while the list is being chosen.
    const CDDCommonVariant type = call.select(item_id::trans1_lin_type);
    // This list of 19 codes holds no "%", so the type has to be told apart from the others here as
    // well as in the default. A unit left over from another type, such as 1342, is not among its
    // rows.
    if (is(type, kLinTypePressure)) return kPressureUnitList;
    // The flow list has 22 codes: "%", volume and mass flows, and 1999 for a special unit. It
    // shares only 1342 and 1999 with the level lists, so after a change from flow to level a unit
    // such as 1349 (m³/h) is no longer on offer.
    if (is(type, kLinTypeSquareRoot)) return kFlowUnitList;
    // User-defined levels get the full level list of 19 codes, with lengths, volumes and masses,
    // the same one as the linear level below. A change between these two types therefore leaves a
    // chosen unit within the list.
    if (is(type, kLinTypeLevelUserDefined)) return kLevelUnitList;
    // The lying cylinder gets 14 codes: the level list without its five lengths 1012, 1525, 1010,
    // 1019 and 1018. A unit of 1010 (m) chosen under a linear level is thus not offered here,
    // while 1034 (m³) is in both lists.
    if (is(type, kLinTypeLevelCylindricLying)) return kVolumeMassUnitList;
    // The order of these tests does not affect the result as long as the type constants differ,
    // since each test is an equality. The linear level could stand next to the user-defined one,
    // whose list it shares.
    if (is(type, kLinTypeLevelLinear)) return kLevelUnitList;
    // Reached for a type that none of the tests above names. It returns a filled list and not an
    // empty span, so the user still has units to pick from, and bar, the default for the same
    // case, is one of them.
    return kPressureUnitList;
}

// The sensor unit and the unit of secondary value 1 copy each other after an edit.
constexpr VariableData pressureUnit(const char* label, const char* help, std::span<const Action> copyAfterEdit)
{
    // Builds the record for both pressure-unit variables, so list, default and size cannot drift
    // apart; only the texts and the action differ. The shared list matters because each unit is
    // copied into the other: a code valid in one must be valid in the other. maxIndex is a code
    // and not a position: the list has 19 rows but the value is 1523, so a larger code added to
    // the list needs a new maximum. Two bytes are needed because the codes exceed 255. The action
    // array must outlive the record, which keeps only a span of it.
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeEnumerated,
        .size = 2,
        .defaultValue = intValue(kUnitBar),
        .maxIndex = kUnitKgfPerCm2,
        .enumerators = kPressureUnitList,
        .handling = Handling::ReadWrite,
        .actions = copyAfterEdit,
        .defaultAfterEnumerators = true,
    };
}

}  // namespace

// ---------------------------------------------------------------- unit variables

// ID 339: the unit after the characterisation, writable for every type but "Pressure".
constexpr VariableData item_data::trans1_primary_value_unit {
    .label = units::kUnitLabel,
    .help = "Measuring Range Unit: The engineering unit of the pressure transmitter   after a possible signal "
            "characterization (e.g. SQRT).  "
            "|de|Einheit Meßbereich: Die physikalische Einheit des Druckmeßumformers nach einer eventuellen "
            "Kennlinienumformung (z. B. Radizierung).  "
            "|fr|Unité de la gamme de mesure : l'unité physique du transmetteur de pression après une éventuelle "
            "caractérisation du signal (p. ex. racine carrée).  "
            "|it|Unità campo di misura: l'unità ingegneristica del trasmettitore di pressione dopo un'eventuale "
            "caratterizzazione del segnale (ad es. radice quadrata).  "
            "|es|Unidad del rango de medida: la unidad física del transmisor de presión tras una posible "
            "caracterización de la señal (p. ej. raíz cuadrada).",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .computedDefault = primaryUnitDefault,
    .maxIndex = 0,
    .chooseEnumerators = primaryUnits,
    .handling = Handling::Conditional,
    .writable = [](ItemCall& call) { return call.greater(item_id::trans1_lin_type, kLinTypePressure); },
};

// ID 340, °C by default.
constexpr VariableData item_data::trans1_temperature_unit {
    .label = "Temperature Unit  |de|Temperatureinheit  |fr|Unité de température  |it|Unità di temperatura  "
             "|es|Unidad de temperatura",
    .help = "Engineering unit to be displayed with the value representing temperature.  "
            "|de|Physikalische Einheit, mit der der Temperaturwert angezeigt wird.  "
            "|fr|Unité physique affichée avec la valeur de température.  "
            "|it|Unità ingegneristica visualizzata con il valore di temperatura.  "
            "|es|Unidad física que se visualiza con el valor de temperatura.",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .defaultValue = intValue(kUnitCelsius),
    .maxIndex = 0,
    .enumerators = kTemperatureUnitList,
    .handling = Handling::ReadWrite,
};

// ID 341, copied into the unit of secondary value 1 after an edit.
constexpr Action kCopyToSecondaryValue1Unit[] = {
    {ActionKind::PostEdit, item_id::meth_trans1_sensor_unit__has_changed},
};

// The action's method is named after the variable that was edited, this one, while the array is
// named after the target of the copy. Keep that in mind when matching the two pairs, since
// swapping the arrays would run the other variable's method after an edit. An edit here reaches
// further than the nine values of TB_SENSOR_UNIT: through the copied unit it also concerns the
// input scale and secondary value 1 in TB_SECONDARY_VALUE_1_UNIT.
constexpr VariableData item_data::trans1_sensor_unit = pressureUnit(
    "Unit Pressure Raw Value  |de|Einheit Druck Rohwert  |fr|Unité valeur brute de pression  "
    "|it|Unità valore grezzo pressione  |es|Unidad valor bruto de presión",
    "Defines the engineering unit for the pressure raw value  "
    "|de|Legt die physikalische Einheit für den Druck-Rohwert fest  "
    "|fr|Définit l'unité physique de la valeur brute de pression  "
    "|it|Definisce l'unità ingegneristica del valore grezzo di pressione",
    kCopyToSecondaryValue1Unit);

// ID 342, copied into the sensor unit after an edit.
constexpr Action kCopyToSensorUnit[] = {
    {ActionKind::PostEdit, item_id::meth_trans1_secondary_value_1_unit__has_changed},
};

// The mirror of trans1_sensor_unit, so the user may change either unit and the other follows.
// Choosing 1133 (kPa) here, for example, has the method copy 1133 into the sensor unit, and the
// calibration points and sensor limits are then expressed in kPa as well. Both directions are
// needed: with only one action, an edit on the other side would leave the two units different.
constexpr VariableData item_data::trans1_secondary_value_1_unit = pressureUnit(
    "Unit (Secondary Value 1)  |de|Einheit (Sekundärvariable 1)  |fr|Unité (variable secondaire 1)  "
    "|it|Unità (variabile secondaria 1)  |es|Unidad (variable secundaria 1)",
    "This parameter is the unit of the SECONDARY_VALUE_1.  "
    "|de|Dieser Parameter ist die Einheit von SECONDARY_VALUE_1.  "
    "|fr|Ce paramètre est l'unité de SECONDARY_VALUE_1.  "
    "|it|Questo parametro è l'unità di SECONDARY_VALUE_1.",
    kCopyToSensorUnit);

// ID 401: "None" only.
constexpr VariableData item_data::trans1_secondary_value_2_unit {
    .label = "Unit (Secondary Value 2)  |de|Einheit (Sekundärvariable 2)  |fr|Unité (variable secondaire 2)  "
             "|it|Unità (variabile secondaria 2)",
    .help = "This parameter contains the units of the SECONDARY_VALUE_2 defined   by the manufacturer.  "
            "|de|Dieser Parameter enthält die vom Hersteller festgelegte Einheit von SECONDARY_VALUE_2.  "
            "|fr|Ce paramètre contient l'unité de SECONDARY_VALUE_2 définie par le fabricant.  "
            "|it|Questo parametro contiene l'unità di SECONDARY_VALUE_2 definita dal costruttore.",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .defaultValue = intValue(kUnitNone),
    .maxIndex = 0,
    .enumerators = kNoUnitList,
    .handling = Handling::ReadWrite,
};

// ID 564, "%" by default.
constexpr VariableData item_data::trans1_totalizer_unit {
    .label = matrix::matrixLabel<"V5H4", "Counter Unit", "Einheit Zähler">,
    .help = "",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .defaultValue = intValue(kUnitPercent),
    .maxIndex = 0,
    .enumerators = kTotalizerUnitList,
    .handling = Handling::ReadWrite,
};

// ---------------------------------------------------------------- unit relations

// ID 421: the pressure values, each pointer pair minimum first.
constexpr RelationEntry kSensorUnitValues[] = {
    relationVariable(item_id::trans1_sensor_value),     relationVariable(item_id::trans1_sensor_high_limit),
    relationVariable(item_id::trans1_sensor_low_limit), relationVariable(item_id::trans1_cal_point_hi),
    relationVariable(item_id::trans1_cal_point_lo),     relationVariable(item_id::trans1_cal_min_span),
    relationVariable(item_id::trans1_trimmed_value),    relationVariable(item_id::trans1_min_sensor_value),
    relationVariable(item_id::trans1_max_sensor_value),
};
// Ties nine values to the sensor unit by item ID, so the relation does not depend on where those
// variables are defined. A new value expressed in the sensor unit has to be added to the list, or
// nothing links it to its unit. Secondary value 1 is left out although its unit follows this one:
// it belongs to trans1_secondary_value_1_unit, which has a relation of its own.
constexpr UnitRelationData item_data::TB_SENSOR_UNIT {item_id::trans1_sensor_unit, nullptr, kSensorUnitValues};

// ID 422: the temperature values.
constexpr RelationEntry kTemperatureUnitValues[] = {
    relationVariable(item_id::trans1_temperature_value),
    relationVariable(item_id::trans1_min_temperature),
    relationVariable(item_id::trans1_max_temperature),
};
// The current temperature and its two extremes share one unit, so they can be compared directly.
// Unlike the pressure units, this unit has no action after an edit and is copied nowhere: a change
// between K, °C and °F concerns these three values only.
constexpr UnitRelationData item_data::TB_TEMPERATURE_UNIT {item_id::trans1_temperature_unit, nullptr, kTemperatureUnitValues};

// ID 423: the input scale and secondary value 1.
constexpr RelationEntry kSecondaryValue1UnitValues[] = {
    relationVariable(item_id::trans1_scale_in_lower_value),
    relationVariable(item_id::trans1_scale_in_upper_value),
    relationVariable(item_id::trans1_secondary_value_1_value),
};
// Both ends of the input scale hang on the same unit as secondary value 1, so the value can be
// read against its scale without conversion. Because an edit of the sensor unit is copied into
// this unit, the three values are also concerned when the user changes trans1_sensor_unit and
// never touches this variable.
constexpr UnitRelationData item_data::TB_SECONDARY_VALUE_1_UNIT {item_id::trans1_secondary_value_1_unit, nullptr,
                                                     kSecondaryValue1UnitValues};

// ID 573: the counter.
constexpr RelationEntry kTotalizerUnitValues[] = {
    relationVariable(item_id::trans1_totalizer_value),
};
// The counter is the only value expressed in this unit. The unit stands apart from the measured
// value's unit: its list is fixed and does not follow the characterisation type, so a change of
// trans1_lin_type leaves the counter's choices as they are.
constexpr UnitRelationData item_data::TB_TOTALIZER_UNIT_OV {item_id::trans1_totalizer_unit, nullptr, kTotalizerUnitValues};
