// The sensor's raw value, measuring limits and calibration points, and the
// five process values that the device delivers with a status (value,
// quality, limit). Nothing here depends on the host's values.
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"
#include "items/transducer_block/parameters_tables.h"

using namespace items;
using transducer::processValue;

namespace {

// A sensor limit or calibration value, 0.0 by default.
constexpr VariableData sensorFloat(const char* label, const char* help, Handling handling)
{
    // The four callers differ in texts and handling alone: the two sensor limits pass
    // Handling::Read, the two calibration points Handling::ReadWrite. The class is kClassParameter
    // without kClassDynamic, which is why trans1_sensor_value, a changing measurement, is written
    // out in full. trans1_cal_min_span is written out as well, since this helper always sets a
    // default and that item has none. No size is given for a float here, whereas the enumerations
    // and unsigned values state theirs.
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(0.0),
        .handling = handling,
    };
}

}  // namespace

// ---------------------------------------------------------------- sensor and calibration (indices 8 to 13)

// ID 374.
constexpr VariableData item_data::trans1_sensor_value {
    .label = "Pressure Raw Value  |de|Druck Rohwert  |fr|Valeur brute de pression  |it|Valore grezzo pressione  "
             "|es|Valor bruto de presión",
    .help = "The raw process pressure value in engineering units.  "
            "|de|Der Rohwert des Prozeßdrucks in physikalischen Einheiten.  "
            "|fr|La valeur brute de la pression de process en unités physiques.  "
            "|it|Il valore grezzo della pressione di processo in unità ingegneristiche.  "
            "|es|El valor bruto de la presión de proceso en unidades físicas.",
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeFloat,
    .defaultValue = doubleValue(0.0),
    .handling = Handling::Read,
};

// ID 375.
constexpr VariableData item_data::trans1_sensor_high_limit = sensorFloat(
    "Upper Value Max  |de|Oberer Wert max.  |fr|Valeur supérieure max.  |it|Valore superiore max.  "
    "|es|Valor superior máx.",
    "Defines the maximum usable value for the measuring range (sensor).  "
    "|de|Legt den maximal nutzbaren Wert des Meßbereichs (Sensor) fest.  "
    "|fr|Définit la valeur maximale utilisable de la plage de mesure (capteur).  "
    "|it|Definisce il valore massimo utilizzabile del campo di misura (sensore).  "
    "|es|Define el valor máximo utilizable del rango de medida (sensor).",
    Handling::Read);

// ID 376.
constexpr VariableData item_data::trans1_sensor_low_limit = sensorFloat(
    "Lower Value Min  |de|Unterer Wert min.  |fr|Valeur inférieure min.  |it|Valore inferiore min.  "
    "|es|Valor inferior mín.",
    "Defines the minimum usable value for the measuring range (sensor).  "
    "|de|Legt den minimal nutzbaren Wert des Meßbereichs (Sensor) fest.  "
    "|fr|Définit la valeur minimale utilisable de la plage de mesure (capteur).  "
    "|it|Definisce il valore minimo utilizzabile del campo di misura (sensore).  "
    "|es|Define el valor mínimo utilizable del rango de medida (sensor).",
    Handling::Read);

// ID 377.
constexpr VariableData item_data::trans1_cal_point_hi = sensorFloat(
    "Upper Calibration Point  |de|Oberer Abgleichpunkt  |fr|Point d'étalonnage supérieur  "
    "|it|Punto di taratura superiore  |es|Punto de calibración superior",
    "The maximum adjustment of the sensor.  |de|Der maximale Abgleich des Sensors.  "
    "|fr|L'étalonnage maximal du capteur.  |it|La taratura massima del sensore.  "
    "|es|La calibración máxima del sensor.",
    Handling::ReadWrite);

// ID 378.
constexpr VariableData item_data::trans1_cal_point_lo = sensorFloat(
    "Lower Calibration Point  |de|Unterer Abgleichpunkt  |fr|Point d'étalonnage inférieur  "
    "|it|Punto di taratura inferiore  |es|Punto de calibración inferior",
    "The minimum adjustment of the sensor.  |de|Der minimale Abgleich des Sensors.  "
    "|fr|L'étalonnage minimal du capteur.  |it|La taratura minima del sensore.  "
    "|es|La calibración mínima del sensor.",
    Handling::ReadWrite);

// ID 379, without default.
constexpr VariableData item_data::trans1_cal_min_span {
    .label = "Calibration Span Min  |de|Min. Abgleichspanne  |fr|Ecart d'étalonnage min.  "
             "|it|Campo di taratura min.  |es|Margen de calibración mín.",
    .help = "Defines the smallest allowable difference between the upper and lower   calibration points.  "
            "|de|Legt die kleinste zulässige Differenz zwischen oberem und unterem Abgleichpunkt fest.  "
            "|fr|Définit l'écart minimal admissible entre les points d'étalonnage supérieur et inférieur.  "
            "|it|Definisce la differenza minima ammessa tra il punto di taratura superiore e quello inferiore.  "
            "|es|Define la diferencia mínima admisible entre los puntos de calibración superior e inferior.",
    .classBits = kClassParameter,
    .type = DDTypeFloat,
    .handling = Handling::Read,
};

// ---------------------------------------------------------------- values with status

// IDs 380 to 382, relative index 15.
constexpr VariableData item_data::trans1_trimmed_value = processValue(
    "Pressure Trimmed Value  |de|Druck abgeglichener Wert  |fr|Valeur de pression ajustée  "
    "|it|Valore pressione compensato  |es|Valor de presión ajustado",
    "The trimmed process value in engineering units.  "
    "|de|Der abgeglichene Prozeßwert in physikalischen Einheiten.  "
    "|fr|La valeur de process ajustée en unités physiques.  "
    "|it|Il valore di processo compensato in unità ingegneristiche.  "
    "|es|El valor de proceso ajustado en unidades físicas.");

// The quality is an item of its own, with ID 381 between the value (380) and the limit (382); the
// three share relative index 15. It is a plain copy of the common constant, so a change to
// kPAStatusQualityVariable reaches all five process values of this file and the totalizer's status
// too. To change one item alone, copy the constant in a constexpr lambda and set the member there,
// as trans1_damping does with its unit.
constexpr VariableData item_data::trans1_trimmed_status_quality = kPAStatusQualityVariable;

// Completes the first group of three. Label and help come with the copied constant, so they do not
// say which value the limit belongs to; the item's name alone ties it to trans1_trimmed_value.
constexpr VariableData item_data::trans1_trimmed_status_limit = kPAStatusLimitVariable;

// IDs 383 to 385, relative index 18.
constexpr VariableData item_data::trans1_primary_value = processValue(
    "Measured Value  |de|Meßwert  |fr|Valeur mesurée  |it|Valore misurato  |es|Valor medido",
    "Measured Value: The measured, corrected and trimmed pressure value   at the transmitter output. The "
    "measured value is processed further   in the function block.  "
    "|de|Meßwert: Der gemessene, korrigierte und abgeglichene Druckwert am Ausgang des Meßumformers. Der "
    "Meßwert wird im Funktionsblock weiterverarbeitet.  "
    "|fr|Valeur mesurée : la valeur de pression mesurée, corrigée et ajustée à la sortie du transmetteur. La "
    "valeur mesurée est traitée ensuite dans le bloc fonctionnel.  "
    "|it|Valore misurato: il valore di pressione misurato, corretto e compensato all'uscita del trasmettitore. "
    "Il valore misurato viene elaborato ulteriormente nel blocco funzionale.  "
    "|es|Valor medido: el valor de presión medido, corregido y ajustado en la salida del transmisor. El valor "
    "medido se sigue procesando en el bloque de función.");

// ID 384. The measured value has a status separate from that of the trimmed value, although both
// definitions are equal in content: they are two items with two IDs, and a reader of the one
// learns nothing about the other.
constexpr VariableData item_data::trans1_primary_value_status_quality = kPAStatusQualityVariable;

// ID 385, the last before a gap in this file's numbering. IDs 386 to 391 belong to the
// construction parameters, from the transmitter type to the material of the process connection,
// and the numbering resumes here at 392 with the sensor temperature.
constexpr VariableData item_data::trans1_primary_value_status_limit = kPAStatusLimitVariable;

// IDs 392 to 394, relative index 27.
constexpr VariableData item_data::trans1_temperature_value = processValue(
    "Sensor Temperature  |de|Sensortemperatur  |fr|Température du capteur  |it|Temperatura sensore  "
    "|es|Temperatura del sensor",
    "Temperature of the sensor that is making the process measurement.  "
    "|de|Temperatur des Sensors, der die Prozeßmessung durchführt.  "
    "|fr|Température du capteur qui effectue la mesure de process.  "
    "|it|Temperatura del sensore che esegue la misura di processo.  "
    "|es|Temperatura del sensor que realiza la medición del proceso.");

// ID 393. The same definition serves a temperature as well as a pressure, because the status is
// held apart from the value and has neither its unit nor its number format.
constexpr VariableData item_data::trans1_temperature_status_quality = kPAStatusQualityVariable;

// ID 394. The IDs count single items, while a relative index covers a whole group, and the two do
// not advance together: IDs 392 to 394 have index 27, 395 to 397 have 29 and 398 to 400 have 31.
// From one group to the next the ID grows by three and the index by two, so neither may be worked
// out by adding one.
constexpr VariableData item_data::trans1_temperature_status_limit = kPAStatusLimitVariable;

// IDs 395 to 397, relative index 29; no Spanish parts.
constexpr VariableData item_data::trans1_secondary_value_1_value = processValue(
    transducer::kSecondaryValue1Label,
    "This parameter contains the Pressure value and status available to   the Function Block.  "
    "|de|Dieser Parameter enthält den Druckwert und den Status, die dem Funktionsblock zur Verfügung stehen.  "
    "|fr|Ce paramètre contient la valeur de pression et l'état mis à disposition du bloc fonctionnel.  "
    "|it|Questo parametro contiene il valore di pressione e lo stato disponibili per il blocco funzionale.");

// ID 396. The lack of Spanish parts noted for this group concerns the texts passed to
// processValue; the status takes none of them, since its texts come from the common constant.
constexpr VariableData item_data::trans1_secondary_value_1_status_quality = kPAStatusQualityVariable;

// ID 397. As with the other copies, the source constant has to be constexpr itself, or this
// definition would not compile. In return the copy is made at compile time and does not depend on
// the order in which source files are initialised.
constexpr VariableData item_data::trans1_secondary_value_1_status_limit = kPAStatusLimitVariable;

// IDs 398 to 400, relative index 31; no Spanish parts.
constexpr VariableData item_data::trans1_secondary_value_2_value = processValue(
    transducer::kSecondaryValue2Label,
    "This parameter contains the measured value after input scaling and   status available to the Function "
    "Block. The related unit is the SECONDARY_VALUE_UNIT_2.  "
    "|de|Dieser Parameter enthält den Meßwert nach der Eingangsskalierung und den Status, die dem "
    "Funktionsblock zur Verfügung stehen. Die zugehörige Einheit ist SECONDARY_VALUE_UNIT_2.  "
    "|fr|Ce paramètre contient la valeur mesurée après la mise à l'échelle d'entrée et l'état mis à "
    "disposition du bloc fonctionnel. L'unité associée est SECONDARY_VALUE_UNIT_2.  "
    "|it|Questo parametro contiene il valore misurato dopo la scalatura d'ingresso e lo stato disponibili per "
    "il blocco funzionale. L'unità associata è SECONDARY_VALUE_UNIT_2.");

// ID 399. The help of the value names SECONDARY_VALUE_UNIT_2 as its unit. That relation holds for
// the value only; the quality is a code and is not affected when the unit or the input scaling
// changes.
constexpr VariableData item_data::trans1_secondary_value_2_status_quality = kPAStatusQualityVariable;

// ID 400, the end of the process values. A further value with status would follow the same
// pattern: one processValue call with label and help, then one copy each of the quality and the
// limit constant, under three consecutive IDs.
constexpr VariableData item_data::trans1_secondary_value_2_status_limit = kPAStatusLimitVariable;
