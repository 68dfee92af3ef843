// The display window: its pages, the value groups and the bar-graph
// elements that show the measured values with their status.
#include "items/common/matrix_labels.h"
#include "items/transducer_block/parameters_tables.h"
#include "menus/shared.h"

using namespace items;
using namespace dtm_menus;

namespace {

constexpr const char* kMeasuredValueV0H0 = matrix_position_label::std_V0H0;
constexpr const char* kSensorPressure = matrix_position_label::std_V7H8;
constexpr const char* kDisplayValue = matrix_position_label::std_V6H6;

}  // namespace

// ID 797.
constexpr MenuEntry kDisplayWindowEntries[] = {
    entry(item_id::Page_display_func1),
    entry(item_id::Page_display_measure),
    entry(item_id::Page_display_measure_2),
    entry(item_id::Page_display_totalizer),
};
constexpr MenuData item_data::OnlineWindow_display =
    page("Display  |de|Meßwertanzeige  |fr|Affichage des valeurs de mesure  |it|Visualizza valori di misura/processo  "
         "|es|Visualizar valores medidos",
         kDisplayWindowEntries);

// ID 798: the primary-value group or the display-value group, as the V0H0
// selection says. The selection is read first; the bar graph heads both runs.
constexpr MenuEntry kPrimaryValueBar = entry(item_id::BarVal_pv_display);
constexpr MenuEntry kDisplayMeasureEntries[] = {
    ifThen([](ItemCall& call) { return call.equals(item_id::phys_pa_select_v0h0, 0); }),
    kPrimaryValueBar,
    entry(item_id::Group_display_primary),
    orElse(),
    kPrimaryValueBar,
    entry(item_id::Group_display_pa_input),
    endIf(),
    entry(item_id::Val_sensor_display),
    entry(item_id::Group_display_temperatur),
};
constexpr MenuData item_data::Page_display_measure =
    page("Measured Value  |de|Messwert  |fr|Valeur de mesure   |it|Valore di misura  |es|Valor medido",
         kDisplayMeasureEntries);

// ID 799.
constexpr MenuEntry kDisplayTemperatureEntries[] = {
    matrixMember(position::std_V2H6),
    entry(item_id::trans1_temperature_status_quality),
    entry(item_id::trans1_temperature_status_limit),
};
constexpr MenuData item_data::Group_display_temperatur = page(text::kSensorTemperature, kDisplayTemperatureEntries);

// ID 800: no Spanish part.
constexpr MenuEntry kDisplayMeasure2Entries[] = {
    entry(item_id::Group_display_secondary),
    entry(item_id::Group_display_secondary_2),
};
constexpr MenuData item_data::Page_display_measure_2 =
    page("Measured Value (Secondary Values)  |de|Meßwert (Sekundärvariablen)  "
         "|fr|Valeur de mesure (variables secondaires)  |it|Valori di misurazione (variabile secondaria)",
         kDisplayMeasure2Entries);

// ID 801.
constexpr MenuEntry kDisplayTotalizerEntries[] = {
    entry(item_id::trans1_totalizer_value),
    entry(item_id::trans1_totalizer_value_status_quality),
    entry(item_id::trans1_totalizer_value_status_limit),
};
constexpr MenuData item_data::Page_display_totalizer =
    page("Totalizer  |de|Zählwerk  |fr|Compteur  |it|Contatore  |es|Contador", kDisplayTotalizerEntries);

// ID 802, listed by no menu.
constexpr MenuEntry kBarOutEntries[] = {entry(item_id::trans1_totalizer_value)};
constexpr MenuData item_data::Bar_out_display =
    page("Output Value  |de|Ausgangswert  |fr|Valeur de sortie  |it|Valore di uscita  |es|Valor de salida",
         kBarOutEntries);

// ID 803: the bounds are the measuring range for pressure, else the
// display range of the linearised value. The type is read first; the
// measured value heads both runs.
constexpr MenuEntry kMeasuredValueMember = matrixMember(position::std_V0H0);
constexpr MenuEntry kBarPvEntries[] = {
    ifThen([](ItemCall& call) { return call.equals(item_id::trans1_lin_type, 0); }),
    kMeasuredValueMember,
    readOnlyMatrixMember(position::std_V0H1),
    readOnlyMatrixMember(position::std_V0H2),
    orElse(),
    kMeasuredValueMember,
    readOnlyEntry(item_id::trans1_displ_lin_beg),
    readOnlyEntry(item_id::trans1_displ_lin_end),
    endIf(),
};
constexpr MenuData item_data::BarVal_pv_display = page(kMeasuredValueV0H0, kBarPvEntries);

// IDs 804 and 805 (the latter listed by no menu).
constexpr MenuEntry kSensorValueEntries[] = {entry(item_id::trans1_sensor_value)};
constexpr MenuData item_data::Val_sensor_display = page(kSensorPressure, kSensorValueEntries);
constexpr MenuData item_data::group_sensor_display = page(kSensorPressure, kSensorValueEntries);

// ID 806.
constexpr MenuEntry kDisplayPrimaryEntries[] = {
    entry(item_id::trans1_primary_value),
    entry(item_id::trans1_primary_value_status_quality),
    entry(item_id::trans1_primary_value_status_limit),
};
constexpr MenuData item_data::Group_display_primary = page(kMeasuredValueV0H0, kDisplayPrimaryEntries);

// IDs 807 (listed by no menu) and 808.
constexpr MenuEntry kBarPaInputEntries[] = {
    entry(item_id::phys_pa_input_value),
    readOnlyEntry(item_id::func1_AI_pv_lower_range_value),
    readOnlyEntry(item_id::func1_AI_pv_upper_range_value),
};
constexpr MenuData item_data::BarVal_pa_input_display = page(kDisplayValue, kBarPaInputEntries);

constexpr MenuEntry kDisplayPaInputEntries[] = {
    entry(item_id::phys_pa_input_value),
    entry(item_id::phys_pa_input_value_ui1),
    entry(item_id::phys_pa_input_value_ui1_limit),
};
constexpr MenuData item_data::Group_display_pa_input = page(kDisplayValue, kDisplayPaInputEntries);

// ID 809: no Spanish part.
constexpr MenuEntry kDisplaySecondaryEntries[] = {
    entry(item_id::trans1_secondary_value_1_value),
    entry(item_id::trans1_secondary_value_1_status_quality),
    entry(item_id::trans1_secondary_value_1_status_limit),
};
constexpr MenuData item_data::Group_display_secondary =
    page(transducer::kSecondaryValue1Label, kDisplaySecondaryEntries);
