// The Analog Input block's simulation (a value with a status of the user's
// choice in place of the input, and its switch) and the free text of an
// output unit that the unit codes lack.
#include <algorithm>
#include <iterator>
#include <vector>

#include "items/common/item_data.h"
#include "items/common/pa_identification.h"
#include "items/common/pa_tables.h"
#include "items/function_block/function_block.h"

using namespace items;
using namespace items::analog_input;

namespace {

// Both halves of the simulated status have the limit corrected after an edit.
constexpr Action kCorrectLimitAfterEdit[] = {{ActionKind::PostEdit, item_id::method_set_status_limit_1}};

// The qualities a simulation may take: those settable by hand, in the
// table's order.
std::span<const Enumerator> simulatedQualities(ItemCall&)
{
    // The list has to be static because the function returns a span, which owns nothing: a plain
    // local vector would be destroyed on return and leave the span pointing at freed memory. The
    // lambda runs once, on the first call, and C++ guards that initialisation against concurrent
    // callers. Being const, the vector can't grow later and move the elements that earlier spans
    // point to.
    static const std::vector<Enumerator> list = [] {
        // This vector can be changed only while the lambda fills it; afterwards it lives on as the
        // const list. It may reallocate as it grows, which does no harm because no span on it has
        // been handed out yet. If no quality passes the test, it stays empty and the caller gets
        // an empty span.
        std::vector<Enumerator> kept;
        // The back_inserter is needed because kept starts out empty, so writing through
        // kept.begin() would run past its end. Whole entries are copied, text included, but
        // settableByHand sees the value alone. Of three entries whose second is refused, the first
        // and third are kept, in that order, and kPAStatusQuality itself stays as it is.
        std::copy_if(kPAStatusQuality.begin(), kPAStatusQuality.end(), std::back_inserter(kept),
                     [](const Enumerator& quality) { return settableByHand(quality.value); });
        // Returned by value, the vector is moved or built in place as list, so the entries aren't
        // copied a second time.
        return kept;
    }();
    // The vector converts to a span of its pointer and length, so a call after the first costs no
    // copying. The ItemCall parameter is unnamed because the choice doesn't depend on it: each
    // call yields the same entries. The limit's chooser differs in that it is tied to the quality
    // item through its template argument.
    return list;
}

}  // namespace

// ID 284, the value that replaces the input.
constexpr VariableData item_data::func1_AI_simulate_value {
    .label = "Simulation Value  |de|Simulationswert  |fr|Valeur de simulation  |it|Valore di simulazione  "
             "|es|Valor de simulación",
    .help = "Simulation Value: Instead of the transmitter output value, the simulation   value is used as the "
            "input to the function block.  "
            "|de|Simulationswert: Anstelle des Ausgangswertes des Meßumformers wird der Simulationswert als "
            "Eingang des Funktionsblocks verwendet.  "
            "|fr|Valeur de simulation : au lieu de la valeur de sortie du transmetteur, la valeur de simulation "
            "est utilisée comme entrée du bloc fonctionnel.  "
            "|it|Valore di simulazione: al posto del valore di uscita del trasmettitore, il valore di simulazione "
            "viene utilizzato come ingresso del blocco funzionale.  "
            "|es|Valor de simulación: en lugar del valor de salida del transmisor, se utiliza el valor de "
            "simulación como entrada del bloque de función.",
    .classBits = kClassBit11 | kClassParameter,
    .type = DDTypeFloat,
    .defaultValue = doubleValue(0.0),
    .handling = Handling::ReadWrite,
};

// ID 285, the quality bits of the simulated status.
constexpr VariableData item_data::func1_AI_simulate_status_quality {
    .label = pa_text::kQualityLabel,
    .help = pa_text::kStatusHelp,
    .classBits = kClassBit11 | kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(0),
    .maxIndex = 0,
    .chooseEnumerators = simulatedQualities,
    .handling = Handling::ReadWrite,
    .actions = kCorrectLimitAfterEdit,
    .actionsBeforeHandling = true,
};

// ID 286, the limit bits of the simulated status; no default.
constexpr VariableData item_data::func1_AI_simulate_status_limit {
    .label = pa_text::kLimitLabel,
    .help = pa_text::kStatusHelp,
    .classBits = kClassBit11 | kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .maxIndex = 3,
    .chooseEnumerators = limitsUnderQuality<item_id::func1_AI_simulate_status_quality>,
    .handling = Handling::ReadWrite,
    .actions = kCorrectLimitAfterEdit,
    .actionsBeforeHandling = true,
};

// ID 287, the simulation switch.
constexpr VariableData item_data::func1_AI_simulation_enabled {
    .label = "Simulation  |de|Simulation  |fr|Simulation  |it|Simulazione  |es|Simulación",
    .help = "Enable or disable of the Simulation  |de|Freigabe oder Sperre der Simulation  "
            "|fr|Validation ou inhibition de la simulation  |it|Abilitazione o disabilitazione della simulazione  "
            "|es|Habilitación o inhibición de la simulación",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(0),
    .maxIndex = 0,
    .enumerators = pa::kDisabledEnabled,
    .handling = Handling::ReadWrite,
};

// ID 288, OUT_UNIT_TEXT: 16 characters, no default.
constexpr VariableData item_data::func1_AI_out_unit_text {
    .label = "Out unit text  |de|Benutzerspezifische Einheit  |fr|Unité spécifique à l'utilisateur  "
             "|it|Unità specificata dall'utente  |es|Unidad personalizada",
    .help = "If a specific unit of OUT parameter is not in the code list (see   General Requirement) the user "
            "has the possibility to write the specific   text in this parameter. The unit code is then equal "
            "to the 'textual   unit definition'.  "
            "|de|Ist eine bestimmte Einheit des Parameters OUT nicht in der Codeliste enthalten (siehe "
            "Allgemeine Anforderungen), kann der Benutzer den spezifischen Text in diesen Parameter schreiben. "
            "Der Einheitencode ist dann gleich 'textuelle Einheitendefinition'.  "
            "|fr|Si une unité spécifique du paramètre OUT ne figure pas dans la liste des codes (voir Exigences "
            "générales), l'utilisateur peut écrire le texte spécifique dans ce paramètre. Le code d'unité est "
            "alors égal à 'définition textuelle de l'unité'.  "
            "|it|Se un'unità specifica del parametro OUT non è presente nell'elenco dei codici (vedi Requisiti "
            "generali), l'utente può scrivere il testo specifico in questo parametro. Il codice dell'unità è "
            "allora uguale a 'definizione testuale dell'unità'.  "
            "|es|Si una unidad específica del parámetro OUT no figura en la lista de códigos (véase Requisitos "
            "generales), el usuario puede escribir el texto específico en este parámetro. El código de unidad "
            "es entonces igual a 'definición textual de la unidad'.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .handling = Handling::ReadWrite,
};
