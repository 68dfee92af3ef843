// The Analog Input block's collections. The menus show members of func1_short
// and func1_blank with the members' own descriptions, which name the limit
// where the variables' labels do not.
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"
#include "items/function_block/function_block.h"

using namespace items;
using namespace items::analog_input;

// ID 187: every member carries the block's title.
constexpr CollectionMember kFunc1Members[] = {
    {member_name::actual_mode, item_id::func1_AI_actual_mode, text::kBlockTitle},
    {member_name::simulation_enabled, item_id::func1_AI_simulation_enabled, text::kBlockTitle},
    {member_name::out, item_id::func1_AI_out_value, text::kBlockTitle},
    {member_name::simulate_value, item_id::func1_AI_simulate_value, text::kBlockTitle},
};
constexpr CollectionData item_data::func1 {.members = kFunc1Members};

// ID 188.
constexpr CollectionMember kFunc1ShortMembers[] = {
    {member_name::alarm_sum, item_id::func1_AI_current_state_alarm_sum, text::kAlarmSummary},
};
constexpr CollectionData item_data::func1_short {.members = kFunc1ShortMembers};

// ID 189: the four alarm states and the four alarm values each run from the
// lower alarm up to the upper alarm.
constexpr CollectionMember kFunc1BlankMembers[] = {
    {member_name::actual_mode, item_id::func1_AI_actual_mode, pa_text::kActualModeLabel},
    {member_name::simulation_enabled, item_id::func1_AI_simulation_enabled,
     "Simulation  |de|Simulation  |fr|Simulation  |it|Simulazione  |es|Simulación"},
    {member_name::out, item_id::func1_AI_out_value, text::kOutputValue},
    {member_name::lo_lo_alm_state, item_id::func1_AI_lo_lo_alm_state, text::kLowerLimitAlarmState},
    {member_name::lo_alm_state, item_id::func1_AI_lo_alm_state, text::kLowerLimitWarningState},
    {member_name::hi_alm_state, item_id::func1_AI_hi_alm_state, text::kUpperLimitWarningState},
    {member_name::hi_hi_alm_state, item_id::func1_AI_hi_hi_alm_state, text::kUpperLimitAlarmState},
    {member_name::lo_lo_alm_value, item_id::func1_AI_lo_lo_alm_value,
     "Output Value Lower Alarm  |de|Ausgangswert Alarm Unten  |fr|Valeur de sortie d'alarme inférieure  "
     "|it|Valore di uscita inferiore allarme  |es|Valor de salida inferior de la alarma"},
    {member_name::lo_alm_value, item_id::func1_AI_lo_alm_value,
     "Output Value Lower Warning  |de|Ausgangswert Warnung Unten  |fr|Valeur de sortie d'avertissement inférieure  "
     "|it|Valore di uscita inferiore avviso  |es|Valor de salida inferior de advertencia"},
    {member_name::hi_alm_value, item_id::func1_AI_hi_alm_value,
     "Output Value Upper Warning  |de|Ausgangswert Warnung Oben  |fr|Valeur de sortie d'avertissement supérieure  "
     "|it|Valore di uscita superiore  avviso  |es|Valor de salida superior de advertencia"},
    {member_name::hi_hi_alm_value, item_id::func1_AI_hi_hi_alm_value,
     "Output Value Upper Alarm  |de|Ausgangswert Alarm Oben  |fr|Valeur de sortie d'alarme supérieure  "
     "|it|Valore di uscita superiore allarme  |es|Valor de salida superior de la alarma"},
};
constexpr CollectionData item_data::func1_blank {.members = kFunc1BlankMembers};
