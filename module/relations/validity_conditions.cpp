// Validity of the items that depend on the characterisation type, the
// fail-safe type, the V0H0 selection and the table edit mode. Every
// comparison reads its value anew.
#include "engine/attribute_calculation.h"
#include "items/transducer_block/characterisation_types.h"
#include "relations/comparison.h"

using relations::valueEquals;
using relations::valueGreater;
using namespace items::transducer;

namespace {

// This 0 and the one below belong to different items, so each constant fits only the item named
// beside it.
constexpr int kFailSafeDefaultValue = 0;  // func1_AI_FSafeType
constexpr int kV0H0MeasuredValue = 0;     // phys_pa_select_v0h0
constexpr int kTableEditManual = 1;       // trans1_lin_tab_edit_mode

// Every characterisation but pressure.
bool isLinearised(CAttributeCalculation& calculation, int context)
{
    CTemporaryObjectPool pool;
    // This is an ordering test, not a list of types: it relies on pressure having the lowest code.
    // A type numbered above kLinTypePressure counts as linearised without a change here, one
    // numbered below it would not.
    return valueGreater(calculation, pool, context, item_id::trans1_lin_type, kLinTypePressure);
}

}  // namespace

bool CAttributeCalculation::valid_func1_AI_FSafeValue(int context, CDDObject*)
{
    CTemporaryObjectPool pool;
    // The value is valid only while the fail-safe type reads 0; any other type makes it invalid.
    return valueEquals(*this, pool, context, item_id::func1_AI_FSafeType, kFailSafeDefaultValue);
}

bool CAttributeCalculation::valid_trans1_low_flow_cut_off(int context, CDDObject*)
{
    CTemporaryObjectPool pool;
    // Equality, not isLinearised: the cut-off applies to the square root characterisation alone.
    return valueEquals(*this, pool, context, item_id::trans1_lin_type, kLinTypeSquareRoot);
}

// Shares its condition with the upper value, so both ends of the output scale become valid
// together.
bool CAttributeCalculation::valid_trans1_scale_out_lower_value(int context, CDDObject*)
{
    return isLinearised(*this, context);
}

bool CAttributeCalculation::valid_trans1_scale_out_upper_value(int context, CDDObject*)
{
    return isLinearised(*this, context);
}

bool CAttributeCalculation::valid_trans1_primary_value(int context, CDDObject*)
{
    CTemporaryObjectPool pool;
    return valueEquals(*this, pool, context, item_id::phys_pa_select_v0h0, kV0H0MeasuredValue);
}

bool CAttributeCalculation::valid_Tab_s_trans1_input_workrange(int context, CDDObject*)
{
    return isLinearised(*this, context);
}

bool CAttributeCalculation::valid_trans1_displ_lin_beg(int context, CDDObject*)
{
    return isLinearised(*this, context);
}

bool CAttributeCalculation::valid_trans1_displ_lin_end(int context, CDDObject*)
{
    return isLinearised(*this, context);
}

// A density applies to the level characterisations only.
bool CAttributeCalculation::valid_trans1_density(int context, CDDObject*)
{
    // One pool serves up to three comparisons and lives until the result is known.
    CTemporaryObjectPool pool;
    // The first match ends the chain: a level linear type costs one read, a type that is no level
    // costs three.
    return valueEquals(*this, pool, context, item_id::trans1_lin_type, kLinTypeLevelLinear) ||
           valueEquals(*this, pool, context, item_id::trans1_lin_type, kLinTypeLevelCylindricLying) ||
           valueEquals(*this, pool, context, item_id::trans1_lin_type, kLinTypeLevelUserDefined);
}

// The offline and online variants give the same answer as the plain work range; nothing here tells
// them apart.
bool CAttributeCalculation::valid_Tab_s_trans1_input_workrange_offline(int context, CDDObject*)
{
    return isLinearised(*this, context);
}

bool CAttributeCalculation::valid_Tab_s_trans1_input_workrange_online(int context, CDDObject*)
{
    return isLinearised(*this, context);
}

bool CAttributeCalculation::valid_write_linearization_table(int context, CDDObject*)
{
    CTemporaryObjectPool pool;
    // Writing the table is valid only while the edit mode reads 1.
    return valueEquals(*this, pool, context, item_id::trans1_lin_tab_edit_mode, kTableEditManual);
}
