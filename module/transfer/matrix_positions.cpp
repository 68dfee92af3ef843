// The matrix-position variables: read-only placeholders named after a
// position of the operating matrix, whose one value says under which menu the
// function is found; the device-variant selection; and the second view of the
// write-locking parameter under its matrix position.
#include "items/common/item_data.h"
#include "items/common/matrix_labels.h"
#include "items/physical_block/texts.h"
#include "transfer/texts.h"

using namespace items;
namespace label = matrix_position_label;

namespace {

// The one value of a matrix-position variable, by the menu that holds the function.
constexpr Enumerator kSeeDisplay[] = {{0, "see Menu View: Display  |de|s. Menü Ansicht: Meßwertanzeige"}};
constexpr Enumerator kSeePointers[] = {{0, "see Menu View: Min/Max Pointer  |de|s. Menü Ansicht: Schleppzeiger"}};
constexpr Enumerator kSeeLowerUpperValue[] = {
    {0, "see Menu Device: Set Lower/Upper Value  |de|s. Menü Gerät: Setze Meßanfang/Meßende"}};
constexpr Enumerator kSeeBiasPressure[] = {{0, "see Menu Device: Set Bias Pressure  |de|s. Menü Gerät: Setze Bias Druck"}};
constexpr Enumerator kSeeReset[] = {{0, "see Menu Device: Reset  |de|s. Menü Gerät: Rücksetzen"}};
constexpr Enumerator kSeeLinearization[] = {
    {0, "see Menu Device: Linearization  |de|s. Menü Gerät: Linearisierung"}};
constexpr Enumerator kSeeUnitToBus[] = {{0, "see Menu Device: Set Unit to Bus  |de|s. Menü Gerät: Setze Einheit"}};
constexpr Enumerator kSeeSensorCalibration[] = {
    {0, "see Menu Device: Sensor Calibration  |de|s. Menü Gerät: Sensorabgleich"}};
constexpr Enumerator kSeeZeroCorrection[] = {
    {0, "see Menu Device: Zero Correction  |de|s. Menü Gerät: Korrektur Nullpunkt"}};
constexpr Enumerator kSeeWriteLocking[] = {
    {0, "see Menu Device: Write Locking  |de|s. Menü Gerät: Schreibverriegelung"}};

// A local one-value enumeration, readable only.
constexpr VariableData matrixPosition(const char* label, std::span<const Enumerator> value,
                                      const char* help = nullptr)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassLocal,
        .type = DDTypeEnumerated,
        .size = 1,
        .defaultValue = intValue(0),
        .maxIndex = 0,
        .enumerators = value,
        .handling = Handling::Read,
    };
}

}  // namespace

// ID 861.
constexpr VariableData item_data::std_V0H0 = matrixPosition(label::std_V0H0, kSeeDisplay);

// ID 862.
constexpr VariableData item_data::std_V0H3 = matrixPosition(label::std_V0H3, kSeeLowerUpperValue);

// ID 863.
constexpr VariableData item_data::std_V0H4 = matrixPosition(label::std_V0H4, kSeeLowerUpperValue);

// ID 864.
constexpr VariableData item_data::std_V0H6 = matrixPosition(label::std_V0H6, kSeeBiasPressure);

// ID 871.
constexpr VariableData item_data::std_V2H3 = matrixPosition(label::std_V2H3, kSeePointers);

// ID 872.
constexpr VariableData item_data::std_V2H4 = matrixPosition(label::std_V2H4, kSeePointers);

// ID 873.
constexpr VariableData item_data::std_V2H7 = matrixPosition(label::std_V2H7, kSeePointers);

// ID 874.
constexpr VariableData item_data::std_V2H8 = matrixPosition(label::std_V2H8, kSeePointers);

// ID 875.
constexpr VariableData item_data::std_V2H6 = matrixPosition(label::std_V2H6, kSeeDisplay);

// ID 876.
constexpr VariableData item_data::std_V2H9 = matrixPosition(label::std_V2H9, kSeeReset);

// ID 877.
constexpr VariableData item_data::std_V3H6 = matrixPosition(label::std_V3H6, kSeeLinearization);

// ID 878.
constexpr VariableData item_data::std_V3H7 = matrixPosition(label::std_V3H7, kSeeLinearization);

// ID 879.
constexpr VariableData item_data::std_V3H8 = matrixPosition(label::std_V3H8, kSeeLinearization);

// ID 880.
constexpr VariableData item_data::std_V3H9 = matrixPosition(label::std_V3H9, kSeeLinearization);

// ID 881.
constexpr VariableData item_data::std_V5H0 = matrixPosition(label::std_V5H0, kSeeDisplay);

// ID 882, the one matrix-position variable that may also be written.
constexpr VariableData item_data::std_V6H1 = [] {
    VariableData data = matrixPosition(label::std_V6H1, kSeeUnitToBus);
    data.handling = Handling::ReadWrite;
    return data;
}();

// ID 883.
constexpr VariableData item_data::std_V6H2 = matrixPosition(label::std_V6H2, kSeeDisplay);

// ID 884.
constexpr VariableData item_data::std_V6H3 = matrixPosition(label::std_V6H3, kSeeDisplay);

// ID 885.
constexpr VariableData item_data::std_V6H6 = matrixPosition(label::std_V6H6, kSeeDisplay);

// ID 886.
constexpr VariableData item_data::std_V7H4 = matrixPosition(
    label::std_V7H4, kSeeSensorCalibration,
    "The minimum adjustment of the sensor.  |de|Die minimale Verstellung des Sensors.  "
    "|fr|Réglage minimum du capteur.  |it|Lo scostamento minimo del trasduttore  |es|El ajuste mínimo del sensor.");

// ID 887.
constexpr VariableData item_data::std_V7H5 = matrixPosition(
    label::std_V7H5, kSeeSensorCalibration,
    "The maximum adjustment of the sensor.  |de|Die maximale Verstellung des Sensors.  "
    "|fr|Réglage maximum du capteur.  |it|Lo scostamento massimo del trasduttore  |es|Dl ajuste máximo del sensor.");

// ID 888.
constexpr VariableData item_data::std_V7H8 = matrixPosition(label::std_V7H8, kSeeDisplay);

// ID 889: an empty help.
constexpr VariableData item_data::std_V9H5 = matrixPosition(label::std_V9H5, kSeeZeroCorrection, "");

// ID 890: two bytes wide, and the security-locking default although its one
// value is 0.
constexpr VariableData item_data::std_V9H9 = [] {
    VariableData data = matrixPosition(label::std_V9H9, kSeeWriteLocking, physical_block_text::kWriteLockingHelp);
    data.size = 2;
    data.defaultValue = intValue(transfer_text::kSecurityLockingDefault);
    return data;
}();

// ID 860: the device variants; no help and no handling rights, the default
// after the values.
constexpr Enumerator kDeviceVariants[] = {
    {0, "DRAVONIK S"},
    {1, "KALMORA S"},
    {2, "KALMORA M"},
};
constexpr VariableData item_data::loc_device_id {
    .label = "loc_device_id",
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(1),
    .maxIndex = 2,
    .enumerators = kDeviceVariants,
    .defaultAfterEnumerators = true,
};

// ID 891: the write-locking parameter (Physical Block, relative index 18)
// under its matrix position.
constexpr VariableData item_data::sensor_abgleich_code {
    .label = label::std_V9H9,
    .help = physical_block_text::kWriteLockingHelp,
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 2,
    .defaultValue = intValue(transfer_text::kSecurityLockingDefault),
    .handling = Handling::ReadWrite,
};
