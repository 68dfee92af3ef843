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
constexpr BlockData item_data::physical_block = kPhysicalBlockData;

// ---------------------------------------------------------------- BLOCK_OBJECT (relative index 0)

// ID 63, reserved.
constexpr VariableData item_data::phys_blk_reserve = paBlockObjectField(pa_text::kReserveLabel, pa_text::kReserveHelp, 1);

// ID 64, block object.
constexpr VariableData item_data::phys_blk_object = paBlockObjectVariable(PABlock::Physical);

// ID 65, parent class.
constexpr VariableData item_data::phys_blk_parent_class = paBlockObjectEnumeration(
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

// ID 66, class: "Not used" only.
constexpr VariableData item_data::phys_blk_class = paBlockObjectEnumeration(
    pa_text::kClassLabel,
    "Class: Defines the physical block class (Device type).  "
    "|de|Klasse: Legt die Klasse des Physical Block fest (Gerätetyp).  "
    "|fr|Catégorie : définit la catégorie du bloc physique (type d'appareil).  "
    "|it|Classe: definisce la classe del blocco fisico (tipo di apparecchio).  "
    "|es|Clase: define la clase del bloque físico (tipo de aparato).",
    1, intValue(250), 0, paBlockClass(PABlock::Physical));

// ID 67, DD reference.
constexpr VariableData item_data::phys_blk_dd_reference =
    paBlockObjectField(pa_text::kDdReferenceLabel, pa_text::kDdReferenceHelp, 4);

// ID 68, DD revision.
constexpr VariableData item_data::phys_blk_dd_rev = paBlockObjectField(pa_text::kDdRevisionLabel, pa_text::kDdRevisionHelp, 2);

// ID 69, profile.
constexpr VariableData item_data::phys_blk_profile = kPAProfileVariable;

// ID 70, profile revision.
constexpr VariableData item_data::phys_blk_profile_rev = kPAProfileRevisionVariable;

// ID 71, execution time.
constexpr VariableData item_data::phys_blk_execution_time =
    paBlockObjectField(pa_text::kExecutionTimeLabel, pa_text::kExecutionTimeHelp, 1);

// ID 72, number of parameters.
constexpr VariableData item_data::phys_blk_num_parameters =
    paBlockObjectField(pa_text::kNumParametersLabel, pa_text::kNumParametersHelp, 2);

// ID 73, index of view 1.
constexpr VariableData item_data::phys_blk_index_view_1 =
    paBlockObjectField(pa_text::kIndexView1Label, pa_text::kIndexView1Help, 2);

// ID 74, number of view lists.
constexpr VariableData item_data::phys_blk_num_view_lists =
    paBlockObjectField(pa_text::kNumViewListsLabel, pa_text::kNumViewListsHelp, 1);

// ---------------------------------------------------------------- relative indices 1 to 5

// ID 75, ST_REV.
constexpr VariableData item_data::phys_st_rev = kPAStRevVariable;

// ID 76, TAG_DESC.
constexpr VariableData item_data::phys_tag_desc = kPATagDescVariable;

// ID 77, STRATEGY.
constexpr VariableData item_data::phys_strategy = paStrategyVariable(intValue(0));

// ID 78, ALERT_KEY.
constexpr VariableData item_data::phys_alert_key = paAlertKeyVariable(intValue(0));

// ID 79, TARGET_MODE.
constexpr VariableData item_data::phys_target_mode = paTargetModeVariable(PABlock::Physical);

// ---------------------------------------------------------------- MODE_BLK (relative index 6)

// ID 80, actual mode, set by the block itself.
constexpr VariableData item_data::phys_actual_mode = paActualModeVariable(PABlock::Physical);

// ID 81, permitted mode: the set of allowed modes, one bit each.
constexpr VariableData item_data::phys_permitted_mode = paPermittedModeVariable(PABlock::Physical);

// ID 82, normal mode.
constexpr VariableData item_data::phys_normal_mode = paNormalModeVariable(PABlock::Physical);

// ---------------------------------------------------------------- ALARM_SUM (relative index 7)

// IDs 83 to 86: the four two-byte fields differ only in label and help.
constexpr VariableData item_data::phys_current_state_alarm_sum =
    paAlarmSumVariable(PABlock::Physical, pa_text::kCurrentAlarmSumLabel, pa_text::kCurrentAlarmSumHelp);
constexpr VariableData item_data::phys_unacknowledged_state_alarm_sum =
    paAlarmSumVariable(PABlock::Physical, pa_text::kUnacknowledgedAlarmSumLabel, pa_text::kUnacknowledgedAlarmSumHelp);
constexpr VariableData item_data::phys_unreported_state_alarm_sum =
    paAlarmSumVariable(PABlock::Physical, pa_text::kUnreportedAlarmSumLabel, pa_text::kUnreportedAlarmSumHelp);
constexpr VariableData item_data::phys_disabled_state_alarm_sum =
    paAlarmSumVariable(PABlock::Physical, pa_text::kDisabledAlarmSumLabel, pa_text::kDisabledAlarmSumHelp);

// ---------------------------------------------------------------- revisions (relative indices 8 and 9)

// ID 87, SOFTWARE_REVISION.
constexpr VariableData item_data::phys_software_rev {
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

// ID 88, HARDWARE_REVISION.
constexpr VariableData item_data::phys_hardware_rev {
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
