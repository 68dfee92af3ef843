// The Physical Block item and its parameters at relative indices 0 to 9: the
// standard block parameters (block object, static revision, tag, strategy,
// alert key, target mode, mode record, alarm summary) and the software and
// hardware revisions.
#include "items/common/block.h"
#include "items/common/item_data.h"
#include "items/common/pa_tables.h"
#include "items/physical_block/texts.h"

using namespace items;

// ID 62.
CDDObject* CAttributeCalculation::calc_physical_block(int context, CDDObject* item)
{
    return runBlock(*this, context, item, kPhysicalBlockData);
}

// ---------------------------------------------------------------- BLOCK_OBJECT (relative index 0)

// ID 63, reserved.
constexpr VariableData phys_blk_reserve = paBlockObjectField(pa_text::kReserveLabel, pa_text::kReserveHelp, 1);

CDDObject* CAttributeCalculation::calc_phys_blk_reserve(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_reserve);
}

// ID 64, block object.
constexpr VariableData phys_blk_object = paBlockObjectVariable(PABlock::Physical);

CDDObject* CAttributeCalculation::calc_phys_blk_object(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_object);
}

// ID 65, parent class.
constexpr VariableData phys_blk_parent_class = paBlockObjectEnumeration(
    pa_text::kParentClassLabel,
    "Parent Class: Defines the physical block parent class (Transmitter,   Actuator, Controller etc.).  "
    "|de|Hauptklasse: Legt die Hauptklasse des Physical Block fest (Meßumformer, Stellglied, Regler "
    "usw.).  "
    "|fr|Catégorie principale : définit la catégorie principale du bloc physique (transmetteur, "
    "actionneur, régulateur, etc.).  "
    "|it|Classe principale: definisce la classe principale del blocco fisico (trasduttore di misura, "
    "attuatore, regolatore ecc.).  "
    "|es|Clase principal: define la clase principal del bloque físico (transductor de medida, "
    "actuador, regulador, etc.).",
    1, {}, 1, paParentClass(PABlock::Physical));

CDDObject* CAttributeCalculation::calc_phys_blk_parent_class(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_parent_class);
}

// ID 66, class: "Not used" only.
constexpr VariableData phys_blk_class = paBlockObjectEnumeration(
    pa_text::kClassLabel,
    "Class: Defines the physical block class (Device type).  "
    "|de|Klasse: Legt die Klasse des Physical Block fest (Gerätetyp).  "
    "|fr|Catégorie : définit la catégorie du bloc physique (type d'appareil).  "
    "|it|Classe: definisce la classe del blocco fisico (tipo di apparecchio).  "
    "|es|Clase: define la clase del bloque físico (tipo de aparato).",
    1, intValue(250), 0, paBlockClass(PABlock::Physical));

CDDObject* CAttributeCalculation::calc_phys_blk_class(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_class);
}

// ID 67, DD reference.
constexpr VariableData phys_blk_dd_reference =
    paBlockObjectField(pa_text::kDdReferenceLabel, pa_text::kDdReferenceHelp, 4);

CDDObject* CAttributeCalculation::calc_phys_blk_dd_reference(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_dd_reference);
}

// ID 68, DD revision.
constexpr VariableData phys_blk_dd_rev = paBlockObjectField(pa_text::kDdRevisionLabel, pa_text::kDdRevisionHelp, 2);

CDDObject* CAttributeCalculation::calc_phys_blk_dd_rev(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_dd_rev);
}

// ID 69, profile.
constexpr VariableData phys_blk_profile = kPAProfileVariable;

CDDObject* CAttributeCalculation::calc_phys_blk_profile(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_profile);
}

// ID 70, profile revision.
constexpr VariableData phys_blk_profile_rev = kPAProfileRevisionVariable;

CDDObject* CAttributeCalculation::calc_phys_blk_profile_rev(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_profile_rev);
}

// ID 71, execution time.
constexpr VariableData phys_blk_execution_time =
    paBlockObjectField(pa_text::kExecutionTimeLabel, pa_text::kExecutionTimeHelp, 1);

CDDObject* CAttributeCalculation::calc_phys_blk_execution_time(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_execution_time);
}

// ID 72, number of parameters.
constexpr VariableData phys_blk_num_parameters =
    paBlockObjectField(pa_text::kNumParametersLabel, pa_text::kNumParametersHelp, 2);

CDDObject* CAttributeCalculation::calc_phys_blk_num_parameters(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_num_parameters);
}

// ID 73, index of view 1.
constexpr VariableData phys_blk_index_view_1 =
    paBlockObjectField(pa_text::kIndexView1Label, pa_text::kIndexView1Help, 2);

CDDObject* CAttributeCalculation::calc_phys_blk_index_view_1(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_index_view_1);
}

// ID 74, number of view lists.
constexpr VariableData phys_blk_num_view_lists =
    paBlockObjectField(pa_text::kNumViewListsLabel, pa_text::kNumViewListsHelp, 1);

CDDObject* CAttributeCalculation::calc_phys_blk_num_view_lists(int context, CDDObject* item)
{
    return runItem(context, item, phys_blk_num_view_lists);
}

// ---------------------------------------------------------------- relative indices 1 to 5

// ID 75, ST_REV.
constexpr VariableData phys_st_rev = kPAStRevVariable;

CDDObject* CAttributeCalculation::calc_phys_st_rev(int context, CDDObject* item)
{
    return runItem(context, item, phys_st_rev);
}

// ID 76, TAG_DESC.
constexpr VariableData phys_tag_desc = kPATagDescVariable;

CDDObject* CAttributeCalculation::calc_phys_tag_desc(int context, CDDObject* item)
{
    return runItem(context, item, phys_tag_desc);
}

// ID 77, STRATEGY.
constexpr VariableData phys_strategy = paStrategyVariable(intValue(0));

CDDObject* CAttributeCalculation::calc_phys_strategy(int context, CDDObject* item)
{
    return runItem(context, item, phys_strategy);
}

// ID 78, ALERT_KEY.
constexpr VariableData phys_alert_key = paAlertKeyVariable(intValue(0));

CDDObject* CAttributeCalculation::calc_phys_alert_key(int context, CDDObject* item)
{
    return runItem(context, item, phys_alert_key);
}

// ID 79, TARGET_MODE.
constexpr VariableData phys_target_mode = paTargetModeVariable(PABlock::Physical);

CDDObject* CAttributeCalculation::calc_phys_target_mode(int context, CDDObject* item)
{
    return runItem(context, item, phys_target_mode);
}

// ---------------------------------------------------------------- MODE_BLK (relative index 6)

// ID 80, actual mode, set by the block itself.
constexpr VariableData phys_actual_mode = paActualModeVariable(PABlock::Physical);

CDDObject* CAttributeCalculation::calc_phys_actual_mode(int context, CDDObject* item)
{
    return runItem(context, item, phys_actual_mode);
}

// ID 81, permitted mode: the set of allowed modes, one bit each.
constexpr VariableData phys_permitted_mode = paPermittedModeVariable(PABlock::Physical);

CDDObject* CAttributeCalculation::calc_phys_permitted_mode(int context, CDDObject* item)
{
    return runItem(context, item, phys_permitted_mode);
}

// ID 82, normal mode.
constexpr VariableData phys_normal_mode = paNormalModeVariable(PABlock::Physical);

CDDObject* CAttributeCalculation::calc_phys_normal_mode(int context, CDDObject* item)
{
    return runItem(context, item, phys_normal_mode);
}

// ---------------------------------------------------------------- ALARM_SUM (relative index 7)

// IDs 83 to 86: the four two-byte fields differ only in label and help.
constexpr VariableData phys_current_state_alarm_sum =
    paAlarmSumVariable(PABlock::Physical, pa_text::kCurrentAlarmSumLabel, pa_text::kCurrentAlarmSumHelp);
constexpr VariableData phys_unacknowledged_state_alarm_sum =
    paAlarmSumVariable(PABlock::Physical, pa_text::kUnacknowledgedAlarmSumLabel, pa_text::kUnacknowledgedAlarmSumHelp);
constexpr VariableData phys_unreported_state_alarm_sum =
    paAlarmSumVariable(PABlock::Physical, pa_text::kUnreportedAlarmSumLabel, pa_text::kUnreportedAlarmSumHelp);
constexpr VariableData phys_disabled_state_alarm_sum =
    paAlarmSumVariable(PABlock::Physical, pa_text::kDisabledAlarmSumLabel, pa_text::kDisabledAlarmSumHelp);

CDDObject* CAttributeCalculation::calc_phys_current_state_alarm_sum(int context, CDDObject* item)
{
    return runItem(context, item, phys_current_state_alarm_sum);
}

CDDObject* CAttributeCalculation::calc_phys_unacknowledged_state_alarm_sum(int context, CDDObject* item)
{
    return runItem(context, item, phys_unacknowledged_state_alarm_sum);
}

CDDObject* CAttributeCalculation::calc_phys_unreported_state_alarm_sum(int context, CDDObject* item)
{
    return runItem(context, item, phys_unreported_state_alarm_sum);
}

CDDObject* CAttributeCalculation::calc_phys_disabled_state_alarm_sum(int context, CDDObject* item)
{
    return runItem(context, item, phys_disabled_state_alarm_sum);
}

// ---------------------------------------------------------------- revisions (relative indices 8 and 9)

// ID 87, SOFTWARE_REVISION.
constexpr VariableData phys_software_rev{
    .label = physical_block_text::kSoftwareRevisionLabel,
    .help = "This revision corresponds to the software or firmware that is embedded   in the Field Device.  "
            "|de|Diese Revision entspricht der im Feldgerät eingebetteten Software bzw. Firmware.  "
            "|fr|Cette révision correspond au logiciel ou micrologiciel intégré dans l'appareil de terrain.  "
            "|it|Questa versione corrisponde al software o firmware integrato nell'apparecchio da campo.  "
            "|es|Esta revisión corresponde al software o firmware integrado en el aparato de campo.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .defaultValue = textValue("1"),
    .handling = Handling::Read,
};

CDDObject* CAttributeCalculation::calc_phys_software_rev(int context, CDDObject* item)
{
    return runItem(context, item, phys_software_rev);
}

// ID 88, HARDWARE_REVISION.
constexpr VariableData phys_hardware_rev{
    .label = "Hardware Revision  |de|Hardware-Revision  |fr|Révision matériel  |it|Versione hardware  "
             "|es|Revisión de hardware",
    .help = "Revision that corresponds to the electronics hardware of the Field Device.  "
            "|de|Revision der Elektronik-Hardware des Feldgeräts.  "
            "|fr|Révision correspondant au matériel électronique de l'appareil de terrain.  "
            "|it|Versione corrispondente all'hardware elettronico dell'apparecchio da campo.  "
            "|es|Revisión correspondiente al hardware electrónico del aparato de campo.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .defaultValue = textValue("1"),
    .handling = Handling::Read,
};

CDDObject* CAttributeCalculation::calc_phys_hardware_rev(int context, CDDObject* item)
{
    return runItem(context, item, phys_hardware_rev);
}
