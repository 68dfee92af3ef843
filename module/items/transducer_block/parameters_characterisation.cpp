// The characterisation of the primary value and what goes with it: the
// characterisation type, the flow settings of the square root, the output
// and input scaling, the table parameters of the user characteristic and the
// pressure and temperature pointers. Only the low flow cut-off asks the host:
// it may be written while the type is "Square root".
#include "items/common/item_data.h"
#include "items/transducer_block/parameters_tables.h"

using namespace items;
using namespace items::transducer;

namespace {

// Shared by both scales: trans1_scale_out_lower_value and trans1_scale_in_lower_value pass this
// same label, so an edit here shows in two places and only the help text tells the two parameters
// apart. The text before the first |de| tag is English, and each tag opens the next language.
// Being a namespace-scope array, it has static storage, which the constexpr items need in order to
// keep a pointer to it.
constexpr char kLowerValueLabel[] =
    "Lower Value  |de|Unterer Wert  |fr|Valeur inférieure  |it|Valore inferiore  |es|Valor inferior";
// Counterpart of the lower label, used for the 100% end of the output scale and of the input
// scale. The wording is the same for both, while the defaults are not: the output scale ends at
// 100 and the input scale at 1.0. A change of wording meant for one scale alone therefore needs a
// label of its own.
constexpr char kUpperValueLabel[] =
    "Upper Value  |de|Oberer Wert  |fr|Valeur supérieure  |it|Valore superiore  |es|Valor superior";

// A scaling value, read and write.
constexpr VariableData scaleValue(const char* label, const char* help, Value defaultValue)
{
    // The default is passed on as the caller built it, without conversion to the float type: three
    // callers hand in doubleValue(...), while the upper output value hands in intValue(100). No
    // unit and no limits are set here, because the unit differs by caller and is named in the help
    // text: PRIMARY_VALUE_UNIT for the output scale, SECONDARY_VALUE_1_UNIT for the input scale.
    // Fields left out of the designated initialiser keep the defaults of VariableData, and the
    // named ones must stay in the order in which that type declares them.
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .defaultValue = defaultValue,
        .handling = Handling::ReadWrite,
    };
}

// A value the device changes and the operator may set: table coordinates and pointers.
constexpr VariableData dynamicFloat(const char* label, const char* help)
{
    // Differs from scaleValue in two ways: the dynamic class bit is joined to the parameter bit,
    // and no default is given, since the content comes from the device or the operator. Both class
    // bits are needed, as the items built here change on their own and can also be written. For
    // the two pressure pointers a write is a reset rather than a plain store: according to their
    // help texts, the device then takes over the momentary value. The unit is left unset here, and
    // those help texts refer to SENSOR_UNIT for it.
    return {
        .label = label,
        .help = help,
        .classBits = kClassDynamic | kClassParameter,
        .type = DDTypeFloat,
        .handling = Handling::ReadWrite,
    };
}

// A one-byte number of the user characteristic.
constexpr VariableData tableNumber(const char* label, const char* help, Value defaultValue, Handling handling,
                                   std::span<const Action> actions)
{
    // With size 1 the value is unsigned and ranges from 0 to 255, so a default above that would
    // not fit. The actions span only views the caller's array and does not own it, which is why
    // the callers pass constexpr arrays at namespace scope; a temporary list would be gone before
    // the item is used. The coordinate number and the operation mode are written out in full
    // instead, because the first needs limits, the second the dynamic bit, and neither has a
    // default or actions.
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeUnsigned,
        .size = 1,
        .defaultValue = defaultValue,
        .handling = handling,
        .actions = actions,
    };
}

}  // namespace

// ---------------------------------------------------------------- characterisation type (index 33)

// ID 403: its post-edit method sets the unit of the measured value; the list
// stands ahead of the handling.
constexpr Action kAfterTypeEdit[] = {{ActionKind::PostEdit, item_id::meth_post_trans1_lin_type}};

// Other items depend on this value. The writable condition of trans1_low_flow_cut_off compares it
// with kLinTypeSquareRoot, so the cut-off can be written only while that type is selected here,
// and any other type turns the condition false. Changing the type also runs the post-edit method,
// so an edit here has an effect beyond its own byte. The flag actionsBeforeHandling records the
// position of the action list and has to stay together with the actions entry it describes.
constexpr VariableData item_data::trans1_lin_type {
    .label = pa_text::kCharacterizationTypeLabel,
    .help = pa_text::kCharacterizationTypeHelp,
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(kLinTypePressure),
    .maxIndex = 0,
    .enumerators = kCharacterisationTypes,
    .handling = Handling::ReadWrite,
    .actions = kAfterTypeEdit,
    .actionsBeforeHandling = true,
};

// ---------------------------------------------------------------- square root (indices 36 and 37)

// ID 338: writable for the square root alone.
constexpr VariableData item_data::trans1_low_flow_cut_off {
    .label = "Low Flow Cut Off  |de|Schleichmengenunterdrückung  |fr|Suppression des débits de fuite  "
             "|it|Soppressione portata minima  |es|Supresión de caudal mínimo",
    .help = "Low flow threshold value underneath which the transmitter indicates   zero flow.  "
            "|de|Schwellwert für kleine Durchflüsse, unterhalb dessen der Meßumformer den Durchfluß Null anzeigt.  "
            "|fr|Seuil de débit faible en dessous duquel le transmetteur indique un débit nul.  "
            "|it|Soglia di portata minima al di sotto della quale il trasmettitore indica portata zero.  "
            "|es|Umbral de caudal mínimo por debajo del cual el transmisor indica caudal cero.",
    .classBits = kClassParameter,
    .type = DDTypeFloat,
    .defaultValue = doubleValue(0.0),
    .unit = "%",
    .handling = Handling::Conditional,
    .writable = [](ItemCall& call) { return call.equals(item_id::trans1_lin_type, kLinTypeSquareRoot); },
};

// ID 406.
constexpr VariableData item_data::trans1_flow_lin_sqrt_point {
    .label = "Start Point Square Root Function  |de|Startpunkt Radizierfunktion  "
             "|fr|Point de départ de la fonction racine carrée  |it|Punto iniziale funzione radice quadrata",
    .help = "Determines the transition from linear to square root (Transfer Function).   The input is in percent "
            "of flow.  "
            "|de|Legt den Übergang von linear auf radiziert fest (Übertragungsfunktion). Die Eingabe erfolgt in "
            "Prozent des Durchflusses.  "
            "|fr|Détermine la transition de la fonction linéaire à la fonction racine carrée (fonction de "
            "transfert). La saisie se fait en pourcentage du débit.  "
            "|it|Determina il passaggio da lineare a radice quadrata (funzione di trasferimento). L'immissione "
            "avviene in percentuale della portata.",
    .classBits = kClassParameter,
    .type = DDTypeFloat,
    .defaultValue = doubleValue(0.0),
    .unit = "%",
    .handling = Handling::ReadWrite,
};

// ---------------------------------------------------------------- scaling (indices 35, 59 and 60)

// ID 346, first value of the output scale.
constexpr VariableData item_data::trans1_scale_out_lower_value = scaleValue(
    kLowerValueLabel,
    "Lower Value: Lower range value (0%) of the working range of thelinearisated   Pressure Value. The related "
    "unit is the PRIMARY_VALUE_UNIT.  "
    "|de|Unterer Wert: Unterer Bereichswert (0%) des Arbeitsbereichs des linearisierten Druckwerts. Die "
    "zugehörige Einheit ist PRIMARY_VALUE_UNIT.  "
    "|fr|Valeur inférieure : valeur de début d'échelle (0%) de la plage de travail de la valeur de pression "
    "linéarisée. L'unité associée est PRIMARY_VALUE_UNIT.  "
    "|it|Valore inferiore: valore inizio campo (0%) del campo di lavoro del valore di pressione linearizzato. "
    "L'unità associata è PRIMARY_VALUE_UNIT.",
    doubleValue(0.0));

// ID 348, second value of the output scale: the integer 100 by default.
constexpr VariableData item_data::trans1_scale_out_upper_value = scaleValue(
    kUpperValueLabel,
    "Upper Value: Upper range value (100%) of the working range of the   linearisated Pressure Value. The "
    "related unit is the PRIMARY_VALUE_UNIT.  "
    "|de|Oberer Wert: Oberer Bereichswert (100%) des Arbeitsbereichs des linearisierten Druckwerts. Die "
    "zugehörige Einheit ist PRIMARY_VALUE_UNIT.  "
    "|fr|Valeur supérieure : valeur de fin d'échelle (100%) de la plage de travail de la valeur de pression "
    "linéarisée. L'unité associée est PRIMARY_VALUE_UNIT.  "
    "|it|Valore superiore: valore fine campo (100%) del campo di lavoro del valore di pressione linearizzato. "
    "L'unità associata è PRIMARY_VALUE_UNIT.",
    intValue(100));

// ID 404, the input scale into SECONDARY_VALUE_2.
constexpr VariableData item_data::trans1_scale_in_lower_value = scaleValue(
    kLowerValueLabel,
    "Lower Value: Lower range value (0%) of the input conversion of the   Pressure Value to be stored into "
    "SECONDARY_VALUE_2. The related unit   is the SECONDARY_VALUE_1_UNIT.  "
    "|de|Unterer Wert: Unterer Bereichswert (0%) der Eingangsumrechnung des Druckwerts, der in "
    "SECONDARY_VALUE_2 abgelegt wird. Die zugehörige Einheit ist SECONDARY_VALUE_1_UNIT.  "
    "|fr|Valeur inférieure : valeur de début d'échelle (0%) de la conversion d'entrée de la valeur de pression à "
    "enregistrer dans SECONDARY_VALUE_2. L'unité associée est SECONDARY_VALUE_1_UNIT.  "
    "|it|Valore inferiore: valore inizio campo (0%) della conversione d'ingresso del valore di pressione da "
    "memorizzare in SECONDARY_VALUE_2. L'unità associata è SECONDARY_VALUE_1_UNIT.",
    doubleValue(0.0));

// ID 405.
constexpr VariableData item_data::trans1_scale_in_upper_value = scaleValue(
    kUpperValueLabel,
    "Upper Value: Upper range value (100%) of the input conversion of   the Pressure Value to be stored into "
    "SECONDARY_VALUE_2. The related   unit is the SECONDARY_VALUE_1_UNIT.  "
    "|de|Oberer Wert: Oberer Bereichswert (100%) der Eingangsumrechnung des Druckwerts, der in "
    "SECONDARY_VALUE_2 abgelegt wird. Die zugehörige Einheit ist SECONDARY_VALUE_1_UNIT.  "
    "|fr|Valeur supérieure : valeur de fin d'échelle (100%) de la conversion d'entrée de la valeur de pression à "
    "enregistrer dans SECONDARY_VALUE_2. L'unité associée est SECONDARY_VALUE_1_UNIT.  "
    "|it|Valore superiore: valore fine campo (100%) della conversione d'ingresso del valore di pressione da "
    "memorizzare in SECONDARY_VALUE_2. L'unità associata è SECONDARY_VALUE_1_UNIT.",
    doubleValue(1.0));

// ---------------------------------------------------------------- user characteristic (indices 38 to 44)

// ID 407: the count of used coordinates is taken over after each read.
constexpr Action kAfterCountRead[] = {{ActionKind::PostRead, item_id::method_get_actual_number}};

// The starting value 2 equals the default of trans1_tab_min_number, so before anything is read the
// count already stands at the smallest table. A read then replaces it, and
// method_get_actual_number runs afterwards as the post-read action, so work that relies on the new
// count belongs after that method. Handling::Read matches the command side, where relative index
// 38 has a read command and no write command; making the item writable would need one there too.
constexpr VariableData item_data::trans1_tab_actual_number = tableNumber(
    "Number of Coordinates  |de|Anzahl Stützstellen  |fr|Nombre de noeuds d'interpolation  |it|Numero di punti  "
    "|es|Número de puntos",
    "The actual number of coordinates stored in the device.  "
    "|de|Die aktuelle Anzahl der im Gerät gespeicherten Stützstellen.  "
    "|fr|Le nombre actuel de noeuds d'interpolation enregistrés dans l'appareil.  "
    "|it|Il numero attuale di punti memorizzati nell'apparecchio.  "
    "|es|El número actual de puntos almacenados en el aparato.",
    intValue(2), Handling::Read, kAfterCountRead);

// ID 408: points 1 to 21, no default.
constexpr RangeLimit kTableEntryRange[] = {minimum(intValue(1)), maximum(intValue(21))};

// The x and y items hold a single pair, so this number is what says which point of the curve is
// meant. Both limits are constants and do not follow the count read from the device: 1 and 21 are
// accepted, 0 and 22 lie outside. Counting starts at 1, so code that walks a zero-based array has
// to add one, which makes element 0 point 1 and element 20 point 21. It is built without
// tableNumber because that helper takes no limits.
constexpr VariableData item_data::trans1_tab_entry {
    .label = "Coordinate No.  |de|Stützstellen-Nr.  |fr|No de noeud d'interpolation  |it|Punto d'intersezione.  "
             "|es|Índice coordinado",
    .help = "Defines the index to specify one point of the curve (user-defined   characteristic).  "
            "|de|Definiert den Index eines Punktes auf der Kurve (Anwenderlinearisierung).  "
            "|fr|Définit l'index d'un point sur une courbe (linéarisation utilisateur)  "
            "|it|Definisce il punto di riferimento sulla curva (linearizzazione utente).  "
            "|es|Define el índice de un punto de la curva (linealización definida   por el usuario)",
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 1,
    .limits = kTableEntryRange,
    .handling = Handling::ReadWrite,
};

// ID 409: read only, its methods set 31 around an edit.
constexpr Action kMaximumCount[] = {
    {ActionKind::PreEdit, item_id::method_calc_tab_max},
    {ActionKind::PostEdit, item_id::method_calc_tab_max},
};

// The action list names method_calc_tab_max twice, once for the pre-edit and once for the
// post-edit moment, so a change to that method takes effect on both sides of an edit. The operator
// cannot set the value: the handling is read only, and relative index 40 has a read command
// without a matching write.
constexpr VariableData item_data::trans1_tab_max_number = tableNumber(
    "Max Number of Coordinates  |de|Max. Anzahl Stützstellen  |fr|Nombre max. de noeuds d'interpolation  "
    "|it|Numero max. di punti  |es|Número máx. de puntos",
    "Defines the max. number of coordinates supported by the device.  "
    "|de|Legt die max. Anzahl der vom Gerät unterstützten Stützstellen fest.  "
    "|fr|Définit le nombre max. de noeuds d'interpolation pris en charge par l'appareil.  "
    "|it|Definisce il numero max. di punti supportati dall'apparecchio.  "
    "|es|Define el número máx. de puntos admitidos por el aparato.",
    intValue(30), Handling::Read, kMaximumCount);

// ID 411: read only, its methods set 2 around an edit.
constexpr Action kMinimumCount[] = {
    {ActionKind::PreEdit, item_id::method_calc_tab_min},
    {ActionKind::PostEdit, item_id::method_calc_tab_min},
};

// Built like the maximum, with one method serving both edit moments. Here the default and the
// number set by the method are the same 2, so running the method on an untouched item leaves it as
// it was. Two is also the starting value of trans1_tab_actual_number; whoever changes the minimum
// has to look at the default here, at the method and at that starting count together.
constexpr VariableData item_data::trans1_tab_min_number = tableNumber(
    "Min Number of Coordinates  |de|Min. Anzahl Stützstellen  |fr|Nombre min. de noeuds d'interpolation  "
    "|it|Numero min. di punti  |es|Número mín. de puntos",
    "Defines the min. number of coordinates supported by the device.  "
    "|de|Legt die min. Anzahl der vom Gerät unterstützten Stützstellen fest.  "
    "|fr|Définit le nombre min. de noeuds d'interpolation pris en charge par l'appareil.  "
    "|it|Definisce il numero min. di punti supportati dall'apparecchio.  "
    "|es|Define el número mín. de puntos admitidos por el aparato.",
    intValue(2), Handling::Read, kMinimumCount);

// ID 413: a plain number (1 starts a transfer, 3 ends it).
constexpr VariableData item_data::trans1_tab_op_code {
    .label = "Operation Mode  |de|Betriebsart  |fr|Mode de fonctionnement  |it|Modo operativo  "
             "|es|Modo de operación",
    .help = "",
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeUnsigned,
    .size = 1,
    .handling = Handling::ReadWrite,
};

// ID 414: the device's verdict on the transferred table.
constexpr Enumerator kTableStates[] = {
    {0, "Not initialized  |de|Nicht initialisiert  |fr|Non initialisé  |it|Non inizializzato  |es|No inicializado"},
    {1, "Good  |de|Gut  |fr|Bon  |it|Buono  |es|Bueno"},
    {2, "Characterization: Not monotonous increasing  |de|Kennlinie: nicht monoton steigend  "
        "|fr|Caractéristique : non monotone croissante  |it|Caratteristica: non monotona crescente  "
        "|es|Característica: no monótona creciente"},
    {3, "Characterization: Not monotonous decreasing  |de|Kennlinie: nicht monoton fallend  "
        "|fr|Caractéristique : non monotone décroissante  |it|Caratteristica: non monotona decrescente  "
        "|es|Característica: no monótona decreciente"},
    {4, "Not enough values transmitted  |de|Zu wenige Werte übertragen  |fr|Trop peu de valeurs transmises  "
        "|it|Troppo pochi valori trasmessi  |es|Insuficientes valores transmitidos"},
    {5, "Too many values transmitted  |de|Zu viele Werte übertragen  |fr|Trop de valeurs transmises  "
        "|it|Troppi valori trasmessi  |es|Demasiados valores transmitidos"},
    {6, "Gradient of edge too high  |de|Steigung der Flanke zu groß  |fr|Pente du flanc trop élevée  "
        "|it|Pendenza del fianco troppo elevata  |es|Pendiente del flanco demasiado elevada"},
};

// Success is the single code 1, not simply a value other than zero: 0 means no table has been
// initialised, and 2 to 6 each give a reason why the table was not accepted. A check for nonzero
// would thus take 4, too few values, for a good table. The seven entries of kTableStates use the
// codes 0 to 6 without a gap, and maxIndex equals the last of them. The dynamic bit is set because
// the device changes the status itself, so a value read before a transfer says nothing about the
// table sent afterwards.
constexpr VariableData item_data::trans1_tab_status {
    .label = "Status (Characterization)  |de|Status (Kennlinie)  |fr|Etat (caractéristique)  "
             "|it|Stato (caratteristica)  |es|Estado (característica)",
    .help = "Current status of the transmitted configuration table.  "
            "|de|Aktueller Status der übertragenen Konfigurationstabelle.  "
            "|fr|Etat actuel du tableau de configuration transmis.  "
            "|it|Stato attuale della tabella di configurazione trasmessa.  "
            "|es|Estado actual de la tabla de configuración transmitida.",
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .maxIndex = 6,
    .enumerators = kTableStates,
    .handling = Handling::Read,
};

// IDs 415 and 416: one point of the table, x then y.
constexpr VariableData kTableCoordinate = dynamicFloat(
    "X Y value couple  |de|X-Y-Wertepaar  |fr|Couple de valeurs X Y  |it|Coppia di valori X Y",
    "The X_Y_VALUE parameter contains one value couple of the table  "
    "|de|Der Parameter X_Y_VALUE enthält ein Wertepaar der Tabelle  "
    "|fr|Le paramètre X_Y_VALUE contient un couple de valeurs du tableau  "
    "|it|Il parametro X_Y_VALUE contiene una coppia di valori della tabella");

// A full copy of kTableCoordinate, so x and y have the same label, help, type and class bits and
// differ only in their item id. A change to the shared definition reaches both axes. Neither has
// limits or a default, so nothing in the definition restrains or fills in a coordinate.
constexpr VariableData item_data::trans1_tab_x_value = kTableCoordinate;

constexpr VariableData item_data::trans1_tab_y_value = kTableCoordinate;

// ---------------------------------------------------------------- pointers (indices 45 to 48)

// ID 417.
constexpr VariableData item_data::trans1_max_sensor_value = dynamicFloat(
    "Pressure Value Max  |de|Druckwert max.  |fr|Valeur de pression max.  |it|Valore pressione max.",
    "Holds the maximum process SENSOR_VALUE. A write access to this parameter   resets to the momentous value. "
    "The unit is defined in SENSOR_UNIT.  "
    "|de|Enthält den maximalen Prozeßwert SENSOR_VALUE. Ein Schreibzugriff auf diesen Parameter setzt ihn auf "
    "den momentanen Wert zurück. Die Einheit ist in SENSOR_UNIT festgelegt.  "
    "|fr|Contient la valeur de process SENSOR_VALUE maximale. Une écriture de ce paramètre le remet à la valeur "
    "instantanée. L'unité est définie dans SENSOR_UNIT.  "
    "|it|Contiene il valore di processo SENSOR_VALUE massimo. Una scrittura di questo parametro lo riporta al "
    "valore istantaneo. L'unità è definita in SENSOR_UNIT.");

// ID 418.
constexpr VariableData item_data::trans1_min_sensor_value = dynamicFloat(
    "Pressure Value Min  |de|Druckwert min.  |fr|Valeur de pression min.  |it|Valore pressione min.",
    "Holds the minimum process SENSOR_VALUE. A write access to this parameter   resets to the momentous value. "
    "The unit is defined in SENSOR_UNIT.  "
    "|de|Enthält den minimalen Prozeßwert SENSOR_VALUE. Ein Schreibzugriff auf diesen Parameter setzt ihn auf "
    "den momentanen Wert zurück. Die Einheit ist in SENSOR_UNIT festgelegt.  "
    "|fr|Contient la valeur de process SENSOR_VALUE minimale. Une écriture de ce paramètre le remet à la valeur "
    "instantanée. L'unité est définie dans SENSOR_UNIT.  "
    "|it|Contiene il valore di processo SENSOR_VALUE minimo. Una scrittura di questo parametro lo riporta al "
    "valore istantaneo. L'unità è definita in SENSOR_UNIT.");

// ID 419.
constexpr VariableData item_data::trans1_max_temperature = dynamicFloat(
    "Sensor Temperature Max  |de|Sensortemperatur max.  |fr|Température capteur max.  "
    "|it|Temperatura sensore max.",
    "Holds the maximum temperature.  |de|Enthält die maximale Temperatur.  |fr|Contient la température maximale.  "
    "|it|Contiene la temperatura massima.");

// ID 420.
constexpr VariableData item_data::trans1_min_temperature = dynamicFloat(
    "Sensor Temperature Min  |de|Sensortemperatur min.  |fr|Température capteur min.  "
    "|it|Temperatura sensore min.",
    "Holds the minimum temperature.  |de|Enthält die minimale Temperatur.  |fr|Contient la température minimale.  "
    "|it|Contiene la temperatura minima.");
