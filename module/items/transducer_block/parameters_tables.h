// Tables that several Transducer Block parameters share: the unit lists, the
// material codes and the other construction lists, the characterisation types
// and the level-table edit modes, the process value with status, and the
// service access code.
#pragma once

#include <span>

#include "items/common/item_data.h"
#include "items/common/pa_identification.h"
#include "items/common/pa_tables.h"
#include "items/transducer_block/characterisation_types.h"
#include "items/units/unit_codes.h"

namespace items::transducer {

// ---------------------------------------------------------------- unit lists

inline constexpr DDLong kUnitBar = 1137;
inline constexpr DDLong kUnitPercent = 1342;
inline constexpr DDLong kUnitCelsius = 1001;
inline constexpr DDLong kUnitNone = 1997;
// The largest code of the pressure list, which the two pressure-unit
// variables pass as their maximum enumeration index.
inline constexpr DDLong kUnitKgfPerCm2 = 1523;

// Each code carries the symbol and help of the unit table.
inline constexpr Enumerator kPressureUnitList[] = {
    units::unitCode(1138), units::unitCode(1137), units::unitCode(1130), units::unitCode(1136),
    units::unitCode(1133), units::unitCode(1132), units::unitCode(1149), units::unitCode(1521),
    units::unitCode(1146), units::unitCode(1152), units::unitCode(1141), units::unitCode(1144),
    units::unitCode(1145), units::unitCode(1523), units::unitCode(1140), units::unitCode(1522),
    units::unitCode(1139), units::unitCode(1157), units::unitCode(1155),
};

inline constexpr Enumerator kFlowUnitList[] = {
    units::unitCode(1342), units::unitCode(1357), units::unitCode(1349), units::unitCode(1351),
    units::unitCode(1356), units::unitCode(1347), units::unitCode(1524), units::unitCode(1360),
    units::unitCode(1348), units::unitCode(1364), units::unitCode(1365), units::unitCode(1319),
    units::unitCode(1322), units::unitCode(1323), units::unitCode(1324), units::unitCode(1327),
    units::unitCode(1328), units::unitCode(1329), units::unitCode(1330), units::unitCode(1331),
    units::unitCode(1332), units::unitCode(1999),
};

inline constexpr Enumerator kLevelUnitList[] = {
    units::unitCode(1342), units::unitCode(1012), units::unitCode(1525), units::unitCode(1010),
    units::unitCode(1019), units::unitCode(1018), units::unitCode(1038), units::unitCode(1041),
    units::unitCode(1036), units::unitCode(1035), units::unitCode(1034), units::unitCode(1043),
    units::unitCode(1048), units::unitCode(1049), units::unitCode(1095), units::unitCode(1088),
    units::unitCode(1092), units::unitCode(1094), units::unitCode(1999),
};

// The level list without its lengths.
inline constexpr Enumerator kVolumeMassUnitList[] = {
    units::unitCode(1342), units::unitCode(1038), units::unitCode(1041), units::unitCode(1036),
    units::unitCode(1035), units::unitCode(1034), units::unitCode(1043), units::unitCode(1048),
    units::unitCode(1049), units::unitCode(1095), units::unitCode(1088), units::unitCode(1092),
    units::unitCode(1094), units::unitCode(1999),
};

// The volume and mass list with the maker's multiples of m³ and ft³.
inline constexpr Enumerator kTotalizerUnitList[] = {
    units::unitCode(1342), units::unitCode(1038), units::unitCode(1041), units::unitCode(1036),
    units::unitCode(1035), units::unitCode(1034), units::unitCode(1526), units::unitCode(1527),
    units::unitCode(1043), units::unitCode(1528), units::unitCode(1529), units::unitCode(1048),
    units::unitCode(1049), units::unitCode(1095), units::unitCode(1088), units::unitCode(1092),
    units::unitCode(1094), units::unitCode(1999),
};

inline constexpr Enumerator kTemperatureUnitList[] = {
    units::unitCode(1000),
    units::unitCode(1001),
    units::unitCode(1002),
};

// Where 1997 means that the value has no unit it carries the text of "None".
inline constexpr Enumerator kNoUnitList[] = {
    {kUnitNone, pa::kCodeNone.description},
};

// ---------------------------------------------------------------- construction

// MaterialCode: one text pair per code, whatever list offers it.
inline constexpr Enumerator kMaterialCodes[] = {
    {0, "Carbon Steel  |de|Kohlenstoffstahl  |fr|Acier au carbone  |it|Acciaio al carbonio  |es|Acero al carbono"},
    {1, "304 SST  |de|304 Edelstahl  |fr|304 inox  |it|304 inox  |es|304 inox",
     "304 Stainless Steel  |fr|Acier inoxydable 304  |it|Acciaio inossidabile 304  |es|Acero inoxidable 304"},
    {2, "316 SST  |de|316 Edelstahl  |fr|316 inox  |it|316 inox  |es|316 inox",
     "316 Stainless Steel  |de|Edelstahl 316  |fr|Acier inoxydable 316  |it|Acciaio inossidabile 316  "
     "|es|Acero inoxidable 316"},
    {3, "Hast-C  |fr|Hast-C  |it|Hast-C  |es|Hast-C", "Hastelloy C  |fr|Hastelloy C  |it|Hastelloy C  |es|Hastelloy C"},
    {4, "Monel  |de|Monel  |fr|Monel  |it|Monel  |es|Monel"},
    {5, "Tantalum  |de|Tantal  |fr|Tantale  |it|Tantalio  |es|Tantalio"},
    {6, "Titanium  |de|Titan  |fr|Titane  |it|Titanio  |es|Titanio"},
    {10, "PTFE", "PTFE(Teflon)  |de|PTFE (Teflon)  |fr|PTFE (Téflon)  |it|PTFE (Teflon)  |es|PTFE (Teflón)"},
    {11, "Viton", "Viton  |de|Viton  |fr|Viton  |it|Viton  |es|Viton"},
    {12, "Buna-N"},
    {13, "Ethyl-Prop  |fr|Ethylène-propylène  |it|Etilene-propilene  |es|Etileno-propileno"},
    {14, "Urethane  |de|Urethan  |fr|Uréthane  |it|Uretano  |es|Uretano"},
    {18, "Ceramic  |de|Keramik  |fr|Céramique  |it|Ceramica  |es|Cerámica"},
    {19, "316L SST  |de|316L Edelstahl  |fr|316L inox  |it|316L inox  |es|316L inox",
     "316L Stainless Steel  |de|Edelstahl 316L  |fr|Acier inoxydable 316L  |it|Acciaio inossidabile 316L  "
     "|es|Acero inoxidable 316L"},
    {20, "PVC"},
    {21, "Nitrile Rubber  |de|Nitrilkautschuk  |fr|Caoutchouc nitrile  |it|Gomma nitrilica  |es|Caucho de nitrilo"},
    {22, "Kalrez  |fr|Kalrez  |it|Kalrez  |es|Kalrez"},
    {23, "Inconel  |fr|Inconel  |it|Inconel  |es|Inconel"},
    {240, "ECTFE"},
    {241, "FPM Viton Oxygen"},
    {242, "CR"},
    {243, "MVQ"},
    pa::kCodeSpecial,
};

// A material by its code; a code without texts does not compile.
consteval Enumerator material(DDLong code)
{
    for (const Enumerator& row : kMaterialCodes)
        if (row.value == code) return row;
    throw "material code without texts";
}

inline constexpr Enumerator kDiaphragmMaterials[] = {
    material(1),  material(2),  material(3),  material(4),  material(5),   material(6),
    material(10), material(18), material(19), material(23), material(253),
};

inline constexpr Enumerator kORingMaterials[] = {
    material(11), material(12),  material(13),  material(14),  material(21),
    material(22), material(241), material(242), material(243), material(253),
};

// Offered by both process-connection material variables.
inline constexpr Enumerator kProcessConnectionMaterials[] = {
    material(0),  material(1),  material(2),  material(3),   material(4),   material(5),   material(6),
    material(10), material(19), material(20), material(23), material(240), material(253),
};

// ---------------------------------------------------------------- characterisation

// "Square root" reads alike as description and help but for its Spanish part.
inline constexpr Enumerator kCharacterisationTypes[] = {
    {kLinTypePressure, "Pressure  |de|Druck", pa_text::kLinearCharacteristic},
    {kLinTypeSquareRoot,
     "Square root  |de|Radiziert  |fr|Extraction de racine carrée  |it|Estratto di radice  |es|Extraída la raíz",
     "Square root  |de|Radiziert  |fr|Extraction de racine carrée  |it|Estratto di radice  |es|Extracción de raíz"},
    {kLinTypeLevelLinear, "Level linear  |de|Füllstand linear"},
    {kLinTypeLevelCylindricLying, "Level cylindric lying  |de|Füllstand zylindrisch liegend"},
    {kLinTypeLevelUserDefined, "Level (user defined)  |de|Füllstand (benutzerdef. Kennlinie)"},
};

// The values of trans1_lin_tab_edit_mode, the maker's own.
inline constexpr int kEditModeActivate = 0;
inline constexpr int kEditModeManual = 1;
inline constexpr int kEditModeSemiAutomatic = 2;
inline constexpr int kEditModeClear = 3;

inline constexpr Enumerator kLevelTableEditModes[] = {
    {kEditModeActivate, "Activate table  |de|Tabelle aktivieren"},
    {kEditModeManual, "Manual  |de|Manuell"},
    {kEditModeSemiAutomatic, "Semi automatic  |de|Halb-Automatisch"},
    {kEditModeClear, "Clear  |de|Löschen"},
};

// ---------------------------------------------------------------- process values

// The float of a value with status: read only, changed by the device.
constexpr VariableData processValue(const char* label, const char* help)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassDynamic | kClassParameter,
        .type = DDTypeFloat,
        .handling = Handling::Read,
    };
}

// The secondary values' labels, also the labels of their display groups; no
// Spanish parts.
inline constexpr char kSecondaryValue1Label[] =
    "Wert (Secondary Value 1)  |de|Wert (Sekundärvariable 1)  |fr|Valeur (variable secondaire 1)  "
    "|it|Valore (variabile secondaria 1)";
inline constexpr char kSecondaryValue2Label[] =
    "Wert (Secondary Value 2)  |de|Wert (Sekundärvariable 2)  |fr|Valeur (variable secondaire 2)  "
    "|it|Valore (variabile secondaria 2)";

}  // namespace items::transducer
