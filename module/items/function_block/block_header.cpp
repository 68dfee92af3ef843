// The Analog Input block item and its header parameters at relative indices
// 0 to 4: the twelve fields of the block object, the static revision, the
// tag, the strategy and the alert key.
#include "items/common/block.h"
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"

using namespace items;

// ID 222.
constexpr BlockData item_data::function_block_1 = kFunctionBlockData;

// ---------------------------------------------------------------- BLOCK_OBJECT (relative index 0)

// ID 223, reserved.
constexpr VariableData item_data::func1_AI_blk_reserve = paBlockObjectField(pa_text::kReserveLabel, pa_text::kReserveHelp, 1);

// ID 224, block object: "Function Block" only.
constexpr VariableData item_data::func1_AI_blk_object = paBlockObjectVariable(PABlock::Function);

// ID 225, parent class: "Input" only, no default.
constexpr VariableData item_data::func1_AI_blk_parent_class = paBlockObjectEnumeration(
    pa_text::kParentClassLabel,
    "Parent Class: Defines the function block parent class (Input, Output,   Control etc.).  "
    "|de|Hauptklasse: Legt die Hauptklasse des Funktionsblocks fest (Eingang, Ausgang, Regelung usw.).  "
    "|fr|Catégorie principale : définit la catégorie principale du bloc fonctionnel (entrée, sortie, "
    "régulation, etc.).  "
    "|it|Classe principale: definisce la classe principale del blocco funzionale (ingresso, uscita, "
    "regolazione ecc.).  "
    "|es|Clase principal: define la clase principal del bloque de función (entrada, salida, regulación, "
    "etc.).",
    1, {}, 1, paParentClass(PABlock::Function));

// ID 226, class: "Analog Input" only, no default.
constexpr VariableData item_data::func1_AI_blk_class = paBlockObjectEnumeration(
    pa_text::kClassLabel,
    "Class: Defines the function block class (Analog Input, Discrete Input etc.).  "
    "|de|Klasse: Legt die Klasse des Funktionsblocks fest (Analogeingang, Digitaleingang usw.).  "
    "|fr|Catégorie : définit la catégorie du bloc fonctionnel (entrée analogique, entrée TOR, etc.).  "
    "|it|Classe: definisce la classe del blocco funzionale (ingresso analogico, ingresso digitale ecc.).  "
    "|es|Clase: define la clase del bloque de función (entrada analógica, entrada digital, etc.).",
    1, {}, 1, paBlockClass(PABlock::Function));

// ID 175, DD reference.
constexpr VariableData item_data::func1_AI_blk_dd_reference =
    paBlockObjectField(pa_text::kDdReferenceLabel, pa_text::kDdReferenceHelp, 4);

// ID 176, DD revision.
constexpr VariableData item_data::func1_AI_blk_dd_rev = paBlockObjectField(pa_text::kDdRevisionLabel, pa_text::kDdRevisionHelp, 2);

// ID 177, profile: the four profile codes, no default; the maximum index is
// the highest code.
constexpr VariableData item_data::func1_AI_blk_profile = kPAProfileVariable;

// ID 178, profile revision, 3.0 by default.
constexpr VariableData item_data::func1_AI_blk_profile_rev = kPAProfileRevisionVariable;

// ID 179, execution time.
constexpr VariableData item_data::func1_AI_blk_execution_time =
    paBlockObjectField(pa_text::kExecutionTimeLabel, pa_text::kExecutionTimeHelp, 1);

// ID 180, number of parameters.
constexpr VariableData item_data::func1_AI_blk_num_parameters =
    paBlockObjectField(pa_text::kNumParametersLabel, pa_text::kNumParametersHelp, 2);

// ID 181, index of view 1.
constexpr VariableData item_data::func1_AI_blk_index_view_1 =
    paBlockObjectField(pa_text::kIndexView1Label, pa_text::kIndexView1Help, 2);

// ID 182, number of view lists.
constexpr VariableData item_data::func1_AI_blk_num_view_lists =
    paBlockObjectField(pa_text::kNumViewListsLabel, pa_text::kNumViewListsHelp, 1);

// ---------------------------------------------------------------- relative indices 1 to 4

// ID 183, ST_REV.
constexpr VariableData item_data::func1_AI_st_rev = kPAStRevVariable;

// ID 184, TAG_DESC.
constexpr VariableData item_data::func1_AI_tag_desc = kPATagDescVariable;

// ID 185, STRATEGY.
constexpr VariableData item_data::func1_AI_strategy = paStrategyVariable(intValue(0));

// ID 186, ALERT_KEY.
constexpr VariableData item_data::func1_AI_alert_key = paAlertKeyVariable(intValue(0));
