// The commands that read and write the maker's own Physical Block parameters,
// each carrying its one variable with mask 0; relative index 45 is written
// with a constant.
#include "items/physical_block/commands.h"

using namespace items;
using namespace items::physical_commands;

namespace {

constexpr DataItem kMatrixErrorCode[] = {ref(item_id::phys_matrix_error_code)};
constexpr DataItem kMatrixLastErrorCode[] = {ref(item_id::phys_matrix_last_error_code)};
constexpr DataItem kBusAddress[] = {ref(item_id::phys_bus_address)};
constexpr DataItem kSoftwareNumber[] = {ref(item_id::phys_matrix_device_software_nr)};
constexpr DataItem kSelectV0H0[] = {ref(item_id::phys_pa_select_v0h0)};
constexpr DataItem kProfileRevision[] = {ref(item_id::phys_pa_profile_rev)};
constexpr DataItem kSelectSecondCyclicValue[] = {ref(item_id::phys_pa_select_second_cyc_val)};
constexpr DataItem kSensorAdjustmentCode[] = {ref(item_id::sensor_abgleich_code)};
constexpr DataItem kSetUnitToBus[] = {ref(item_id::phys_pa_set_unit_to_bus)};
// Writing relative index 45 always triggers the transfer, whatever the
// variable holds.
constexpr DataItem kSetUnitToBusTrigger[] = {constantInt(1)};

}  // namespace

// ID 155.
constexpr CommandData command_data::read_phys_matrix_error_code = readAt(38, kMatrixErrorCode);

// IDs 156 and 157.
constexpr CommandData command_data::read_phys_matrix_last_error_code = readAt(39, kMatrixLastErrorCode);
constexpr CommandData command_data::write_phys_matrix_last_error_code = writeAt(39, kMatrixLastErrorCode);

// ID 158.
constexpr CommandData command_data::read_phys_bus_address = readAt(43, kBusAddress);

// ID 159.
constexpr CommandData command_data::read_phys_matrix_device_software_nr = readAt(44, kSoftwareNumber);

// IDs 161 and 162.
constexpr CommandData command_data::read_phys_pa_select_v0h0 = readAt(47, kSelectV0H0);
constexpr CommandData command_data::write_phys_pa_select_v0h0 = writeAt(47, kSelectV0H0);

// ID 163.
constexpr CommandData command_data::read_phys_pa_profile_rev = readAt(48, kProfileRevision);

// IDs 164 and 165.
constexpr CommandData command_data::read_phys_pa_select_second_cyc_val = readAt(54, kSelectSecondCyclicValue);
constexpr CommandData command_data::write_phys_pa_select_second_cyc_val = writeAt(54, kSelectSecondCyclicValue);

// IDs 166 and 167: WRITE_LOCKING (18) a second time, into the sensor
// adjustment code.
constexpr CommandData command_data::read_sensor_abgleich_code = readAt(18, kSensorAdjustmentCode);
constexpr CommandData command_data::write_sensor_abgleich_code = writeAt(18, kSensorAdjustmentCode);

// IDs 169 and 170.
constexpr CommandData command_data::read_phys_pa_set_unit_to_bus = readAt(45, kSetUnitToBus);
constexpr CommandData command_data::write_phys_pa_set_unit_to_bus = writeAt(45, kSetUnitToBusTrigger);
