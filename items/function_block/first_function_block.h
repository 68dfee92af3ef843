// What several items of the Analog Input block share: texts that stand on
// more than one item, the member names of the block's collections and the
// manual-mode test that gates the block output.
#pragma once

#include "items/common/item_data.h"

namespace items::analog_input {

// ---------------------------------------------------------------- texts

namespace text {

// The block's title: the label of its pages and windows and the description
// of every member of func1. No German part.
inline constexpr char kBlockTitle[] =
    "Function Block 1 - Analog Input  |fr|Bloc fonctionnel 1 - Entrée analogique  "
    "|it|Blocco funzionale 1 - Ingresso analogico  |es|Bloque de función 1 - Entrada analógica";

// The block output: label of the value, of its display and simulation menus
// and of the member `out`; the help also stands on the two value displays.
inline constexpr char kOutputValue[] =
    "Output Value  |de|Ausgangswert  |fr|Valeur de sortie  |it|Valore di uscita  |es|Valor de salida";
inline constexpr char kOutputValueHelp[] =
    "Output Value: Process variable (including transfer function and damping   settings). In MAN mode the "
    "output value may be specified by an operator.  "
    "|de|Ausgangswert: Prozessgröße (einschließlich Übertragungsfunktion und Dämpfungseinstellungen). In der "
    "Betriebsart MAN kann der Ausgangswert vom Bediener vorgegeben werden.  "
    "|fr|Valeur de sortie : grandeur de process (fonction de transfert et amortissement compris). En mode MAN, "
    "la valeur de sortie peut être définie par l'opérateur.  "
    "|it|Valore di uscita: variabile di processo (comprese funzione di trasferimento e impostazioni di "
    "smorzamento). Nel modo MAN il valore di uscita può essere impostato dall'operatore.  "
    "|es|Valor de salida: variable de proceso (incluidas la función de transferencia y la amortiguación). En "
    "el modo MAN el operador puede especificar el valor de salida.";

// The four limits: labels of the limit variables and of their alarm pages.
inline constexpr char kUpperLimitAlarm[] =
    "Upper Limit Alarm  |de|Oberer Alarmgrenzwert  |fr|Limite d'alarme supérieure  "
    "|it|Valore limite superiore allarme  |es|Valor límite superior de la alarma";
inline constexpr char kUpperLimitWarning[] =
    "Upper Limit Warning  |de|Oberer Warngrenzwert  |fr|Limite d'avertissement supérieure  "
    "|it|Valore limite superiore avviso  |es|Valor límite superior de advertencia";
inline constexpr char kLowerLimitWarning[] =
    "Lower Limit Warning  |de|Unterer Warngrenzwert  |fr|Limite d'avertissement inférieure  "
    "|it|Valore limite inferiore avviso  |es|Valor límite inferior de advertencia";
inline constexpr char kLowerLimitAlarm[] =
    "Lower Limit Alarm  |de|Unterer Alarmgrenzwert  |fr|Limite d'alarme inférieure  "
    "|it|Valore limite inferiore allarme  |es|Valor límite inferior de la alarma";

// The alarm-summary page and the member `alarm_sum` of func1_short.
inline constexpr char kAlarmSummary[] =
    "Alarm Summary  |de|Alarmübersicht  |fr|Synthèse des alarmes  |it|Riepilogo allarmi  "
    "|es|Resumen de alarmas";

}  // namespace text

// ---------------------------------------------------------------- collection members

namespace member_name {
inline constexpr char actual_mode[] = "actual_mode";
inline constexpr char simulation_enabled[] = "simulation_enabled";
inline constexpr char out[] = "out";
inline constexpr char simulate_value[] = "simulate_value";
inline constexpr char alarm_sum[] = "alarm_sum";
inline constexpr char lo_lo_alm_state[] = "lo_lo_alm_state";
inline constexpr char lo_alm_state[] = "lo_alm_state";
inline constexpr char hi_alm_state[] = "hi_alm_state";
inline constexpr char hi_hi_alm_state[] = "hi_hi_alm_state";
inline constexpr char lo_lo_alm_value[] = "lo_lo_alm_value";
inline constexpr char lo_alm_value[] = "lo_alm_value";
inline constexpr char hi_alm_value[] = "hi_alm_value";
inline constexpr char hi_hi_alm_value[] = "hi_hi_alm_value";
}  // namespace member_name

// ---------------------------------------------------------------- manual mode

// The target mode's "MAN": only then may the operator set the output and its
// status.
inline constexpr int kManualMode = 16;

// One fresh read of the target mode.
inline bool inManualMode(ItemCall& call) { return call.equals(item_id::func1_AI_target_mode, kManualMode); }

}  // namespace items::analog_input
