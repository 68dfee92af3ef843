// The Analog Input block item and its header parameters at relative indices
// 0 to 4: the twelve fields of the block object, the static revision, the
// tag, the strategy and the alert key.
#include "items/common/block.h"
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"

using namespace items;

// ID 222.
CDDObject* CAttributeCalculation::calc_function_block_1(int context, CDDObject* item)
{
    return runBlock(*this, context, item, kFunctionBlockData);
}

// ---------------------------------------------------------------- BLOCK_OBJECT (relative index 0)

// ID 223, reserved.
constexpr VariableData func1_AI_blk_reserve = paBlockObjectField(pa_text::kReserveLabel, pa_text::kReserveHelp, 1);

CDDObject* CAttributeCalculation::calc_func1_AI_blk_reserve(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_reserve);
}

// ID 224, block object: "Function Block" only.
constexpr VariableData func1_AI_blk_object = paBlockObjectVariable(PABlock::Function);

CDDObject* CAttributeCalculation::calc_func1_AI_blk_object(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_object);
}

// ID 225, parent class: "Input" only, no default.
constexpr VariableData func1_AI_blk_parent_class = paBlockObjectEnumeration(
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

CDDObject* CAttributeCalculation::calc_func1_AI_blk_parent_class(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_parent_class);
}

// ID 226, class: "Analog Input" only, no default.
constexpr VariableData func1_AI_blk_class = paBlockObjectEnumeration(
    pa_text::kClassLabel,
    "Class: Defines the function block class (Analog Input, Discrete Input etc.).  "
    "|de|Klasse: Legt die Klasse des Funktionsblocks fest (Analogeingang, Digitaleingang usw.).  "
    "|fr|Catégorie : définit la catégorie du bloc fonctionnel (entrée analogique, entrée TOR, etc.).  "
    "|it|Classe: definisce la classe del blocco funzionale (ingresso analogico, ingresso digitale ecc.).  "
    "|es|Clase: define la clase del bloque de función (entrada analógica, entrada digital, etc.).",
    1, {}, 1, paBlockClass(PABlock::Function));

CDDObject* CAttributeCalculation::calc_func1_AI_blk_class(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_class);
}

// ID 175, DD reference.
constexpr VariableData func1_AI_blk_dd_reference =
    paBlockObjectField(pa_text::kDdReferenceLabel, pa_text::kDdReferenceHelp, 4);

CDDObject* CAttributeCalculation::calc_func1_AI_blk_dd_reference(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_dd_reference);
}

// ID 176, DD revision.
constexpr VariableData func1_AI_blk_dd_rev = paBlockObjectField(pa_text::kDdRevisionLabel, pa_text::kDdRevisionHelp, 2);

CDDObject* CAttributeCalculation::calc_func1_AI_blk_dd_rev(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_dd_rev);
}

// ID 177, profile: the four profile codes, no default; the maximum index is
// the highest code.
constexpr VariableData func1_AI_blk_profile = kPAProfileVariable;

CDDObject* CAttributeCalculation::calc_func1_AI_blk_profile(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_profile);
}

// ID 178, profile revision, 3.0 by default.
constexpr VariableData func1_AI_blk_profile_rev = kPAProfileRevisionVariable;

CDDObject* CAttributeCalculation::calc_func1_AI_blk_profile_rev(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_profile_rev);
}

// ID 179, execution time.
constexpr VariableData func1_AI_blk_execution_time =
    paBlockObjectField(pa_text::kExecutionTimeLabel, pa_text::kExecutionTimeHelp, 1);

CDDObject* CAttributeCalculation::calc_func1_AI_blk_execution_time(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_execution_time);
}

// ID 180, number of parameters.
constexpr VariableData func1_AI_blk_num_parameters =
    paBlockObjectField(pa_text::kNumParametersLabel, pa_text::kNumParametersHelp, 2);

CDDObject* CAttributeCalculation::calc_func1_AI_blk_num_parameters(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_num_parameters);
}

// ID 181, index of view 1.
constexpr VariableData func1_AI_blk_index_view_1 =
    paBlockObjectField(pa_text::kIndexView1Label, pa_text::kIndexView1Help, 2);

CDDObject* CAttributeCalculation::calc_func1_AI_blk_index_view_1(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_index_view_1);
}

// ID 182, number of view lists.
constexpr VariableData func1_AI_blk_num_view_lists =
    paBlockObjectField(pa_text::kNumViewListsLabel, pa_text::kNumViewListsHelp, 1);

CDDObject* CAttributeCalculation::calc_func1_AI_blk_num_view_lists(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_blk_num_view_lists);
}

// ---------------------------------------------------------------- relative indices 1 to 4

// ID 183, ST_REV.
constexpr VariableData func1_AI_st_rev = kPAStRevVariable;

CDDObject* CAttributeCalculation::calc_func1_AI_st_rev(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_st_rev);
}

// ID 184, TAG_DESC.
constexpr VariableData func1_AI_tag_desc = kPATagDescVariable;

CDDObject* CAttributeCalculation::calc_func1_AI_tag_desc(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_tag_desc);
}

// ID 185, STRATEGY.
constexpr VariableData func1_AI_strategy = paStrategyVariable(intValue(0));

CDDObject* CAttributeCalculation::calc_func1_AI_strategy(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_strategy);
}

// ID 186, ALERT_KEY.
constexpr VariableData func1_AI_alert_key = paAlertKeyVariable(intValue(0));

CDDObject* CAttributeCalculation::calc_func1_AI_alert_key(int context, CDDObject* item)
{
    return runItem(context, item, func1_AI_alert_key);
}
