// The Analog Input block's scaling ranges (input and output), the output's
// decimal point, the characterisation type and the fail-safe pair, and the
// unit relation that ties the output unit to the values expressed in it.
// None of them depends on the host's values.
#include <memory>

#include "items/common/item_data.h"
#include "items/common/pa_tables.h"
#include "items/function_block/function_block.h"
#include "items/common/unit_relations.h"

using namespace items;

namespace {

// The input and the output scale share their labels; their helps differ.
constexpr const char* kUpperValueLabel =
    "Upper Value  |de|Endwert  |fr|Valeur finale  |it|Valore finale  |es|Valor final";
// One edit here changes the label of both lower range values, func1_AI_pv_lower_range_value and
// func1_AI_out_lower_range_value; only their help texts tell the two scales apart. The untagged
// first part is the English text, and each further language follows its own tag, such as |de|, so
// a changed wording has to be carried through all five parts. The literal has static storage,
// which lets the constexpr items refer to it for the whole run of the program.
constexpr const char* kLowerValueLabel =
    "Lower Value  |de|Anfangswert  |fr|Valeur initiale  |it|Valore iniziale  |es|Valor inicial";

// A range value of a scale: a float the user sets, in the block's units.
constexpr VariableData rangeValue(const char* label, const char* help, double defaultValue)
{
    // The initialisers name their fields, and C++ requires them in the order in which VariableData
    // declares them, so a new field has to go in at its declared place. Unlike selection(), no
    // size is given here. The default passes through doubleValue although the type is DDTypeFloat;
    // the callers hand in 1.0 for an upper and 0.0 for a lower value, so both scales start with 0%
    // at 0.0 and 100% at 1.0.
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeFloat,
        .defaultValue = doubleValue(defaultValue),
        .handling = Handling::ReadWrite,
    };
}

// A one-byte selection the user sets, with max enum index 0.
constexpr VariableData selection(const char* label, const char* help, int defaultValue,
                                 std::span<const Enumerator> enumerators)
{
    // The enumerators parameter is a span, which views the caller's array without owning it, so
    // the array has to outlive the item. The callers here meet this with constexpr arrays at
    // namespace scope; a local or temporary list would not do. The default is the code of an
    // entry, not its position, and nothing here checks it against the list. The three callers pass
    // 2, 0 and 1, and each of these codes occurs in the list passed with it.
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeEnumerated,
        .size = 1,
        .defaultValue = intValue(defaultValue),
        .maxIndex = 0,
        .enumerators = enumerators,
        .handling = Handling::ReadWrite,
    };
}

}  // namespace

// ID 254, PV_SCALE upper value.
constexpr VariableData item_data::func1_AI_pv_upper_range_value = rangeValue(
    kUpperValueLabel,
    "Defines the operational upper range value of the input value (100%)   in engineering units.  "
    "|de|Legt den oberen Betriebsbereichswert des Eingangswertes (100%) in physikalischen Einheiten fest.  "
    "|fr|Définit la valeur supérieure de la plage de fonctionnement de la valeur d'entrée (100%) en unités "
    "physiques.  "
    "|it|Definisce il valore superiore del campo operativo del valore di ingresso (100%) in unità "
    "ingegneristiche.  "
    "|es|Define el valor superior del rango operativo del valor de entrada (100%) en unidades físicas.",
    1.0);

// ID 255, PV_SCALE lower value.
constexpr VariableData item_data::func1_AI_pv_lower_range_value = rangeValue(
    kLowerValueLabel,
    "Defines the operational lower range value of the input value (0%)   in engineering units.  "
    "|de|Legt den unteren Betriebsbereichswert des Eingangswertes (0%) in physikalischen Einheiten fest.  "
    "|fr|Définit la valeur inférieure de la plage de fonctionnement de la valeur d'entrée (0%) en unités "
    "physiques.  "
    "|it|Definisce il valore inferiore del campo operativo del valore di ingresso (0%) in unità "
    "ingegneristiche.  "
    "|es|Define el valor inferior del rango operativo del valor de entrada (0%) en unidades físicas.",
    0.0);

// ID 256, OUT_SCALE upper value.
constexpr VariableData item_data::func1_AI_out_upper_range_value = rangeValue(
    kUpperValueLabel,
    "Upper Value (Output Signal Range): Upper range value of the process   variable (100%) in engineering "
    "units.  "
    "|de|Endwert (Ausgangssignalbereich): Oberer Bereichswert der Prozeßgröße (100%) in physikalischen "
    "Einheiten.  "
    "|fr|Valeur finale (plage du signal de sortie) : valeur supérieure de la plage de la grandeur de process "
    "(100%) en unités physiques.  "
    "|it|Valore finale (campo del segnale di uscita): valore superiore del campo della variabile di processo "
    "(100%) in unità ingegneristiche.  "
    "|es|Valor final (rango de la señal de salida): valor superior del rango de la variable de proceso (100%) "
    "en unidades físicas.",
    1.0);

// ID 257, OUT_SCALE lower value.
constexpr VariableData item_data::func1_AI_out_lower_range_value = rangeValue(
    kLowerValueLabel,
    "Lower Value (Output Signal Range): Lower range value of the process   variable (0%) in engineering "
    "units.  "
    "|de|Anfangswert (Ausgangssignalbereich): Unterer Bereichswert der Prozeßgröße (0%) in physikalischen "
    "Einheiten.  "
    "|fr|Valeur initiale (plage du signal de sortie) : valeur inférieure de la plage de la grandeur de process "
    "(0%) en unités physiques.  "
    "|it|Valore iniziale (campo del segnale di uscita): valore inferiore del campo della variabile di processo "
    "(0%) in unità ingegneristiche.  "
    "|es|Valor inicial (rango de la señal de salida): valor inferior del rango de la variable de proceso (0%) "
    "en unidades físicas.",
    0.0);

// ID 259: the values of the block in the output unit, read anew when it changes.
constexpr RelationEntry kOutScaleUnitReread[] = {
    relationVariable(item_id::func1_AI_out_value),
    relationVariable(item_id::func1_AI_out_upper_range_value),
    relationVariable(item_id::func1_AI_out_lower_range_value),
    relationVariable(item_id::func1_AI_alarm_hys),
    relationVariable(item_id::func1_AI_hi_hi_lim),
    relationVariable(item_id::func1_AI_hi_lim),
    relationVariable(item_id::func1_AI_lo_lim),
    relationVariable(item_id::func1_AI_lo_lo_lim),
    relationVariable(item_id::func1_AI_hi_hi_alm_value),
    relationVariable(item_id::func1_AI_hi_alm_value),
    relationVariable(item_id::func1_AI_lo_alm_value),
    relationVariable(item_id::func1_AI_lo_lo_alm_value),
    relationVariable(item_id::func1_AI_FSafeValue),
};
// The relation starts from func1_AI_out_unit and points at the thirteen entries above. A new item
// whose number is expressed in the output unit belongs in that list as well: left out, it could
// keep a number read under the old unit, say 1.0, beside the name of the new one. The two PV_SCALE
// values are absent because they belong to the input, and the decimal point is absent because a
// count of digits has no unit.
constexpr UnitRelationData item_data::AI_1_OUT_SCALE_UNIT {item_id::func1_AI_out_unit, nullptr, kOutScaleUnitReread};

// ID 260, the digits behind the decimal point of the output's display.
constexpr Enumerator kDecimalPlaces[] = {
    {0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"},
};
// The stored byte is the digit count itself, so code and text agree in each of the eight entries,
// from 0 to 7. The default 2 picks the entry {2, "2"}; a value of 3.14159 would then be shown as
// 3.14. The entry texts carry no language tags, since a digit reads the same in each of the
// languages. A count above 7 has no entry in the list and would need one before it could serve as
// a default.
constexpr VariableData item_data::func1_AI_out_decimal_point = selection(
    "Decimal Point  |de|Dezimalpunkt  |fr|Point décimal  |it|Punto decimale  |es|Punto decimal",
    "The number of digits to the right of the decimal point.  "
    "|de|Die Anzahl der Stellen rechts vom Dezimalpunkt.  "
    "|fr|Le nombre de chiffres à droite du point décimal.  "
    "|it|Il numero di cifre a destra del punto decimale.  "
    "|es|El número de dígitos a la derecha del punto decimal.",
    2, kDecimalPlaces);

// ID 261, LIN_TYPE: the block itself offers no linearisation.
constexpr Enumerator kCharacterizationTypes[] = {
    {0, pa_text::kLinearCharacteristic},
};
// The list holds code 0 alone, so the default 0 is also the one value on offer, even though
// selection() marks the item as ReadWrite like the others. A further characteristic would need its
// own line in kCharacterizationTypes with its own code; the default can stay as long as code 0
// remains listed. Label and help come from pa_text, so their wording is changed there and not in
// this file.
constexpr VariableData item_data::func1_AI_lin_type =
    selection(pa_text::kCharacterizationTypeLabel, pa_text::kCharacterizationTypeHelp, 0, kCharacterizationTypes);

// ID 262, FSAFE_TYPE.
constexpr Enumerator kFailSafeModes[] = {
    {0, "Default value is used as output value.  |de|Der Ersatzwert wird in den Ausgangswert übernommen  "
        "|fr|La valeur de remplacement sera prise comme valeur de sortie  "
        "|it|Il valore sostitutivo viene acquisito dall'uscita  "
        "|es|El valor de salida adopta el valor de sustitución"},
    {1, "Storing last valid Output Value.  |de|Speichern des letzten gültigen Ausgangswerts.  "
        "|fr|Enregistrement de la dernière valeur de sortie  |it|Salvataggio dell'ultimo valore di uscita.  "
        "|es|Guardando el último valor de salida."},
    {2, "The calculated output value is incorrect  |de|Am Ausgang liegt der falsch berechnete Meßwert an  "
        "|fr|La valeur de sortie est incorrecte  |it|Il valore di misura applicato all'uscita è errato  "
        "|es|La salida tiene aplicado un valor de medida incorrecto."},
};
// The default 1 holds the last valid output. By the entry texts, func1_AI_FSafeValue comes into
// play under mode 0 only, so with both defaults untouched its 0 is not put out. Take a last valid
// output of 0.7 before a failure: mode 0 gives the value in func1_AI_FSafeValue, mode 1 stays at
// 0.7, and mode 2 passes on the wrongly calculated value. The codes are written out in each entry,
// so moving the lines changes only their order, while changing a number changes which reaction it
// selects.
constexpr VariableData item_data::func1_AI_FSafeType = selection(
    analog_input::text::kFailSafeMode,
    "Fail safe mode: Defines reaction of device if failure of the actual   used setpoint is still detected "
    "after 'Fail safe time' or if the   status of the actual used setpoint is 'Initiate fail safe'.  "
    "|de|Ausfallverhalten: Legt die Reaktion des Gerätes fest, wenn ein Fehler des aktuell verwendeten "
    "Sollwertes nach Ablauf der 'Fail-Safe-Zeit' noch erkannt wird oder wenn der Status des aktuell "
    "verwendeten Sollwertes 'Gehe in Fail-Safe' ist.  "
    "|fr|Comportement en cas de panne : définit la réaction de l'appareil si une défaillance de la consigne "
    "utilisée est encore détectée après le 'temps de sécurité' ou si l'état de la consigne utilisée est "
    "'Initialiser le dispositif de sécurité'.  "
    "|it|Comportamento in caso di guasto: definisce la reazione dell'apparecchio se un guasto del setpoint "
    "attualmente utilizzato viene ancora rilevato dopo il 'tempo di sicurezza' o se lo stato del setpoint "
    "attualmente utilizzato è 'Vai in posizione di sicurezza'.  "
    "|es|Comportamiento en caso de fallo: define la reacción del equipo si todavía se detecta un fallo del "
    "valor de consigna utilizado después del 'tiempo de autoprotección' o si el status del valor de consigna "
    "utilizado es 'Pasa a autoprotección'.",
    1, kFailSafeModes);

// ID 263, FSAFE_VALUE, in the output unit. Its default is the integer 0 and
// its help has no Spanish part.
constexpr VariableData item_data::func1_AI_FSafeValue {
    .label = "Fail Safe Default Value  |de|Sicherheits-Vorgabewert  |fr|Valeur de sécurité par défaut  "
             "|it|Valore di sicurezza prefissato  |es|Valor predeterminado de autoprotección",
    .help = "Default value for the OUT parameter, if sensor or sensor electronic   fault is detected. The unit "
            "of this parameter is the same as the OUT one.  "
            "|de|Ersatzwert für den Parameter OUT, wenn ein Fehler des Sensors oder der Sensorelektronik "
            "erkannt wird. Die Einheit dieses Parameters ist die von OUT.  "
            "|fr|Valeur de remplacement pour le paramètre OUT en cas de défaut du capteur ou de l'électronique "
            "du capteur. L'unité de ce paramètre est celle de OUT.  "
            "|it|Valore sostitutivo per il parametro OUT se viene rilevato un guasto del sensore o "
            "dell'elettronica del sensore. L'unità di questo parametro è quella di OUT.",
    .classBits = kClassParameter,
    .type = DDTypeFloat,
    .defaultValue = intValue(0),
    .handling = Handling::ReadWrite,
};
