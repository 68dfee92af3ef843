// Texts shared by more than one menu of the device, procedure and profile
// trees.
#pragma once

#include "menus/second_menus.h"

namespace dtm_menus::text {

inline constexpr char kMainMenu[] =
    "&Main Menu  |de|&Hauptmenü  |fr|Menu &principal  |it|Menu P&rincipale  |es|&Menú principal";
inline constexpr char kDeviceMenu[] = "&Device  |de|&Gerät  |fr|&Appareil  |it|&Dispositivo  |es|&Aparato";
inline constexpr char kMechanicalConstruction[] =
    "Mechanical Construction  |de|Konstruktiver Aufbau  |fr|Construction  |it|Esecuzione  |es|Construcción";

// The sensor calibration dialog and the pointer pages, each on the
// transducer's own page and on its operating-matrix twin.
inline constexpr char kSensorCalibrationDialog[] =
    "Sensor Calibration  |de|Sensorabgleich  |fr|Calibrage capteur  |it|Compensazione trasduttore  "
    "|es|Calibración del sensor";
inline constexpr char kLowerSensorCalibration[] =
    "Lower Sensor Calibration  |de|Unterer Abgleich  |fr|Calibrage inférieur  |it|Compensazione inferiore  "
    "|es|Calibración inferior";
inline constexpr char kUpperSensorCalibration[] =
    "Upper Sensor Calibration  |de|Oberer Abgleich  |fr|Calibrage supérieur  |it|Compensazione superiore  "
    "|es|Calibración superior";
// Three blanks after the French part.
inline constexpr char kPressureTrimmedValue[] =
    "Pressure Trimmed Value  |de|Druck bereinigter Wert  |fr|Veleur compensée de pression   "
    "|it|Pressione valore corretto  |es|Valor calibrado de la presión";
inline constexpr char kPressurePointer[] =
    "Pressure Pointer  |de|Schleppzeiger Druck  |fr|Indicateur de pression  |it|Indicatore di pressione";
inline constexpr char kSensorTemperaturePointer[] =
    "Sensor Temperature Pointer  |de|Schleppzeiger Sensortemperatur  |fr|Indicateur de la pression du capteur  "
    "|it|Indicatore temperatura trasduttore";

}  // namespace dtm_menus::text
