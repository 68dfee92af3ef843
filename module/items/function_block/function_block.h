// What several items of the Analog Input block share: texts that stand on
// more than one item, the member names of the block's collections, the
// manual-mode test that gates the block output, the qualities and limits a
// status set by hand may take, and what the block's parameter commands have
// in common: every one addresses function_block_1 by a relative index, and
// the block's records travel field by field.
#pragma once

#include <array>
#include <span>

#include "items/common/block_commands.h"
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"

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
    "|de|Ausgangswert: Prozeßgröße (einschließlich Übertragungsfunktion und Dämpfungseinstellungen). In der "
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

// The four alarm states: labels of the state variables and descriptions of
// the members of func1_blank.
inline constexpr char kUpperLimitAlarmState[] =
    "Status Upper Limit Alarm  |de|Status Oberer Alarmgrenzwert  |fr|Etat Limite d'alarme supérieure  "
    "|it|Stato Valore limite superiore allarme  |es|Status Valor límite superior de la alarma";
inline constexpr char kUpperLimitWarningState[] =
    "Status Upper Limit Warning  |de|Status Oberer Warngrenzwert  |fr|Etat Limite d'avertissement supérieure  "
    "|it|Stato Valore limite superiore avviso  |es|Status Valor límite superior de advertencia";
inline constexpr char kLowerLimitWarningState[] =
    "Status Lower Limit Warning  |de|Status Unterer Warngrenzwert  |fr|Etat Limite d'avertissement inférieure  "
    "|it|Stato Valore limite inferiore avviso  |es|Status Valor límite inferior de advertencia";
inline constexpr char kLowerLimitAlarmState[] =
    "Status Lower Limit Alarm  |de|Status Unterer Alarmgrenzwert  |fr|Etat Limite d'alarme inférieure  "
    "|it|Stato Valore limite inferiore allarme  |es|Status Valor límite inferior de la alarma";

// The alarm-summary pages, the member `alarm_sum` of func1_short and its
// entry in the output display.
inline constexpr char kAlarmSummary[] =
    "Alarm Summary  |de|Summenalarm  |fr|Alarme groupée  |it|Allarme cumulativo  |es|Alarma agrupada";

// Pages that stand both in the block's own menus and in the DTM's menu trees.
inline constexpr char kAlarmOverview[] = "Overview  |de|Übersicht  |fr|Synopsis  |it|Panoramica  |es|Sinopsis";
inline constexpr char kAlarmOverviewHelp[] =
    "Column 1: limit, column 2: state, column 3: alarm value  "
    "|de|Spalte 1: Grenzwert, Spalte 2: Zustand, Spalte 3: Alarmwert  "
    "|fr|Colonne 1 : Valeur limite, Colonne 2 : Etat, Colonne 3 : Valeur de l'alarme  "
    "|it|Colonna 1: Valore limite, colonna 2: stato, colonna 3: valore di allarme  "
    "|es|Columna 1: límite, Columna 2: estado, Columna 3: valor alarma";
inline constexpr char kUpperLimitAlarmPage[] =
    "Upper Limit Alarm  |de|Alarmgrenze Oben  |fr|Limite d'alarme supérieure  "
    "|it|Limite allarme superiore  |es|Límite superior de alarma";
inline constexpr char kUpperLimitWarningPage[] =
    "Upper Limit Warning  |de|Warngrenze Oben  |fr|Limite d'avertissement supérieure  "
    "|it|Limite di avviso superiore  |es|Límite superior de advertencia";
inline constexpr char kLowerLimitWarningPage[] =
    "Lower Limit Warning  |de|Warngrenze Unten  |fr|Limite d'avertissement inférieure  "
    "|it|Limite di avviso inferiore  |es|Límite inferior de advertencia";
inline constexpr char kLowerLimitAlarmPage[] =
    "Lower Limit Alarm  |de|Alarmgrenze Unten  |fr|Limite d'alarme inférieure  "
    "|it|Limite allarme inferiore  |es|Límite inferior de alarma";
inline constexpr char kSimulationMeasuredValue[] =
    "Simulation (Measured Value)  |de|Simulation (Meßwert)  |fr|Simulation (Valeur de mesure)  "
    "|it|Simulazione (valore di misura)  |es|Simulación (valor medido)";
inline constexpr char kSimulationOutput[] =
    "Simulation (Output)  |de|Simulation (Ausgang)  |fr|Simulation (Sortie)  |it|Simulazione (uscita)  "
    "|es|Simulación (salida)";
inline constexpr char kBatchInformation[] =
    "Batch Information  |de|Batch-Information  |fr|Information Batch  |it|Informazione batch  "
    "|es|Información batch";
inline constexpr char kProcessValueScale[] =
    "Process Value Scale  |de|Meßwertskalierung  |fr|Fenêtre de mesure  |it|Scala di valori di misura  "
    "|es|Escala v. medidos";
inline constexpr char kOutputScale[] =
    "Output scale  |de|Ausgangsskalierung  |fr|Echelle des valeurs de sortie  |it|Scala di valori di uscita  "
    "|es|Escala de salida";
inline constexpr char kOutputLimits[] =
    "Output Limits  |de|Ausgangsgrenzwerte  |fr|Valeurs de sortie limites  |it|Limiti di uscita  "
    "|es|Límites de salida";
// Also the label of the fail-safe type.
inline constexpr char kFailSafeMode[] =
    "Fail Safe Mode  |de|Ausfallverhalten  |fr|Comportement en cas de panne  "
    "|it|Comportamento in caso di guasto  |es|Comportamiento en caso de fallo";
// Also the device's human-interface page.
inline constexpr char kHumanInterface[] =
    "Human Interface  |de|Anzeige- und Bedienoberfläche  |fr|Interface de contrôle-commande  "
    "|it|Superficie di controllo e di comando  |es|Interface de manejo y visualización";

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

// ---------------------------------------------------------------- statuses set by hand

// A status the user sets, the output's in manual mode or the simulated one:
// its quality may be anything but "Bad: not connected" (2) and "Bad: last
// usable value (no comm.)" (5), and under good (32) or good (cascade) (48)
// its limit is only "OK" or "Value constant".
inline constexpr DDLong kQualitiesNotSetByHand[] = {2, 5};
inline constexpr int kGoodQuality = 32;
inline constexpr int kGoodCascadeQuality = 48;

constexpr bool settableByHand(DDLong quality)
{
    for (DDLong excluded : kQualitiesNotSetByHand)
        if (quality == excluded) return false;
    return true;
}

// Reads the quality afresh for each of the two codes.
inline bool goodQuality(ItemCall& call, DDLong qualityVariable)
{
    return call.equals(qualityVariable, kGoodQuality) || call.equals(qualityVariable, kGoodCascadeQuality);
}

// The limits offered under the quality variable's current value.
template <DDLong QualityVariable>
std::span<const Enumerator> limitsUnderQuality(ItemCall& call)
{
    static const std::array<Enumerator, 2> okOrConstant{kPAStatusLimit[0], kPAStatusLimit[3]};
    if (goodQuality(call, QualityVariable)) return okOrConstant;
    return kPAStatusLimit;
}

// ---------------------------------------------------------------- parameter commands

inline constexpr BlockCommand readAt = blockRead(item_id::function_block_1);
inline constexpr BlockCommand writeAt = blockWrite(item_id::function_block_1);

// PAAlarmRecord: unacknowledged (1 byte), state (1 byte), time stamp (the
// library's width), subcode (2 bytes), value (float). The record is only
// ever read, whole.
using AlarmRecord = std::array<DataItem, 5>;

constexpr AlarmRecord alarmRecord(DDLong unacknowledged, DDLong state, DDLong timeStamp, DDLong subcode,
                                  DDLong value)
{
    return {ref(unacknowledged), ref(state), ref(timeStamp), ref(subcode), ref(value)};
}

}  // namespace items::analog_input
