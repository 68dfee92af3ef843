// The texts of the operating-matrix positions that more than one item shows:
// the label of a matrix-position variable or of the parameter at that
// position, which the profil_par member of the same name (where there is
// one) carries as its description, and the methods, menus and dialogs for
// that position as their label.
#pragma once

#include "items/common/matrix.h"

namespace matrix_position_label {

using items::matrix::matrixLabel;

inline constexpr const char* std_V0H0 = matrixLabel<"V0H0", "Measured Value", "Meßwert">;
inline constexpr const char* std_V0H1 = matrixLabel<"V0H1", "Lower Range Value", "Meßanfang">;
inline constexpr const char* std_V0H2 = matrixLabel<"V0H2", "Upper Range Value", "Meßende">;
inline constexpr const char* std_V0H3 = matrixLabel<"V0H3", "Set Lower Value", "Setze Meßanfang">;
inline constexpr const char* std_V0H4 = matrixLabel<"V0H4", "Set Upper Value", "Setze Meßende">;
inline constexpr const char* std_V0H6 = matrixLabel<"V0H6", "Bias Pressure Autom.", "Bias Druck Autom.">;
inline constexpr const char* std_V2H3 = matrixLabel<"V2H3", "Min. Pressure", "Min. Druck">;
inline constexpr const char* std_V2H4 = matrixLabel<"V2H4", "Max. Pressure", "Max. Druck">;
inline constexpr const char* std_V2H5 = matrixLabel<"V2H5", "Intern Counter High", "Interner Zähler High">;
inline constexpr const char* std_V2H6 = matrixLabel<"V2H6", "Sensor Temperature", "Sensortemperatur">;
inline constexpr const char* std_V2H7 = matrixLabel<"V2H7", "Min. Temperature", "Min. Temperatur">;
inline constexpr const char* std_V2H8 = matrixLabel<"V2H8", "Max. Temperature", "Max. Temperatur">;
inline constexpr const char* std_V2H9 = matrixLabel<"V2H9", "Default Values", "Werkswerte">;
inline constexpr const char* std_V3H6 = matrixLabel<"V3H6", "Manual Level", "Manuell Füllstand">;
inline constexpr const char* std_V3H7 = matrixLabel<"V3H7", "Line No.", "Zeilen-Nr.">;
inline constexpr const char* std_V3H8 = matrixLabel<"V3H8", "Input Level", "Eingabe Füllstand">;
inline constexpr const char* std_V3H9 = matrixLabel<"V3H9", "Set Volume", "Eingabe Volumen">;
inline constexpr const char* std_V5H0 = matrixLabel<"V5H0", "Counter", "Interner Zähler">;
inline constexpr const char* std_V6H1 = matrixLabel<"V6H1", "Set Unit to Bus", "Setze Einheit">;
inline constexpr const char* std_V6H2 = matrixLabel<"V6H2", "Output Value", "Out Value">;
inline constexpr const char* std_V6H3 = matrixLabel<"V6H3", "Output Status", "Out Status">;
inline constexpr const char* std_V6H6 = matrixLabel<"V6H6", "Display Value", "Eingelesener Wert">;
inline constexpr const char* std_V7H4 = matrixLabel<"V7H4", "Low Sensor Calibration", "Low Sensor Calibration">;
inline constexpr const char* std_V7H5 = matrixLabel<"V7H5", "High Sensor Calibration", "High Sensor Calibration">;
inline constexpr const char* std_V7H8 = matrixLabel<"V7H8", "Sensor Pressure", "Sensordruck (P)">;
inline constexpr const char* std_V9H5 = matrixLabel<"V9H5", "Zero Correction", "Korrektur Nullpunkt">;
inline constexpr const char* std_V9H9 = matrixLabel<"V9H9", "Security Locking", "Verriegelung">;

}  // namespace matrix_position_label
