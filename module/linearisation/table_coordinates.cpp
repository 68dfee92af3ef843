// The user characteristic as the module holds it: the count of points in use
// and the 31 coordinate pairs, each pair carrying the actions that select its
// point in the device and open and close a table download around it.
#include "items/common/item_data.h"
#include "linearisation/table_points.h"

using namespace items;
using namespace linearisation;

// ---------------------------------------------------------------- ID 622

namespace {

constexpr RangeLimit kCountLimits[] = {minimum(intValue(0)), maximum(intValue(kPointCount))};

}  // namespace

constexpr VariableData item_data::trans1_tab_coordinate_number_loc {
    .label = "Number of used Coordinates  |de|Anzahl benutzter Stützstellen",
    .help = "The actual number of used coordinates.  |de|Aktuelle Anzahl benutzter Stützstellen.",
    .classBits = kClassLocal,
    .type = DDTypeUnsigned,
    .size = 1,
    .defaultValue = intValue(0),
    .limits = kCountLimits,
};

// ---------------------------------------------------------------- IDs 623 to 684

namespace {

constexpr const char* kOutputHelp =
    "Output value of the coordinate. Defines the output value of the point   specified by the coordinate index "
    "(user-defined characteristic).  |de|Stützstellen-Ausgangswert. Definiert den Ausgangswert des über die   "
    "Stützstellen-Nr. bestimmten Punktes (Anwenderlinearisierung).  |fr|Valeur de sortie du noeud "
    "d'interpolation. Définit la valeur de sortie   du point déterminé par le biais du No de noeud "
    "d'interpolation (linéarisation   utilisateur).  |it|Valore di uscita delle coordinate. Definisce il valore "
    "di uscita   del punto di riferimento delle coordinate (linearizzazione utiente).  |es|Valor inicial de la "
    "coordinada: Define el valor inicial del punto   especificado a través del índice coordinado (linealización "
    "definida   por el usuario).";

constexpr const char* kInputHelp =
    "Input value of the coordinate. Defines the input value of the point   specified by the coordinate index "
    "(user-defined characteristic).  |de|Stützstellen-Eingangswert. Definiert den Eingangswert des über die   "
    "Stützstellen-Nr. bestimmten Punktes (Anwenderlinearisierung).  |fr|Valeur d'entrée du noeud "
    "d'interpolation. Définit la valeur d'entrée   du point déterminé par le biais du No de noeud "
    "d'interpolation (linéarisation   utilisateur).  |it|Valore di ingresso del punto di riferimento delle "
    "coordinate. Definisce   il valore di ingresso del punto di riferimento delle coordinate (linearizzazione "
    "utente).  |es|Valor de entrada de la coordinada: Define el valor de entrada del   punto especificado a "
    "través del índice coordinado (linealización   definida por el usuario). ";

// Point N defaults to N/30 as written with six significant digits, x and y alike.
constexpr double kDefaults[kPointCount] = {
    0.0,      0.0333333, 0.0666667, 0.1,      0.133333, 0.166667, 0.2,      0.233333,
    0.266667, 0.3,       0.333333,  0.366667, 0.4,      0.433333, 0.466667, 0.5,
    0.533333, 0.566667,  0.6,       0.633333, 0.666667, 0.7,      0.733333, 0.766667,
    0.8,      0.833333,  0.866667,  0.9,      0.933333, 0.966667, 1.0,
};

// Every y item closes the download once its point is the last one in use.
constexpr Action kCloseAfterWrite[] = {{ActionKind::PostWrite, item_id::method_end_table_transfer}};

// Point 0 opens the download before it selects its point.
constexpr Action kFirstPointActions[] = {
    {ActionKind::PreRead, selectMethod(0)},
    {ActionKind::PreWrite, item_id::method_start_table_transfer},
    {ActionKind::PreWrite, selectMethod(0)},
};

template <int N>
constexpr Action kSelectPoint[] = {{ActionKind::PreRead, selectMethod(N)}, {ActionKind::PreWrite, selectMethod(N)}};

constexpr VariableData coordinate(const char* label, const char* help, int point, std::span<const Action> actions)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(kDefaults[point]),
        .handling = Handling::ReadWrite,
        .actions = actions,
    };
}

template <int N>
constexpr VariableData yCoordinate(const char* label)
{
    return coordinate(label, kOutputHelp, N, kCloseAfterWrite);
}

template <int N>
constexpr VariableData xCoordinate(const char* label)
{
    if constexpr (N == 0)
        return coordinate(label, kInputHelp, N, kFirstPointActions);
    else
        return coordinate(label, kInputHelp, N, kSelectPoint<N>);
}

}  // namespace

// Each pair: its two items, labelled with ten blanks and the point number.
#define TVQ_COORDINATE_PAIR(N)                                                                        \
    constexpr VariableData item_data::trans1_tab_y_value_##N = yCoordinate<N>("          y[" #N "]"); \
    constexpr VariableData item_data::trans1_tab_x_value_##N = xCoordinate<N>("          x[" #N "]");

#define TABLE_POINT(N) TVQ_COORDINATE_PAIR(N)
#define TABLE_LAST_POINT(N) TVQ_COORDINATE_PAIR(N)
#include "linearisation/table_points.def"
#undef TABLE_POINT
#undef TABLE_LAST_POINT

#undef TVQ_COORDINATE_PAIR
