// The read and write commands of the Physical Block's parameters at relative
// indices 0 to 25: one read command per parameter, and a write command for
// each parameter a user may set. A parameter's data items are listed once
// and serve both of its commands.
#include "items/physical_block/commands.h"

using namespace items;
using namespace items::physical_commands;

// The standard block parameters (relative indices 0 to 7), commands 104 to 115.
#define STANDARD_BLOCK item_id::physical_block
#define STANDARD_PREFIX phys_
#include "items/common/standard_block_commands.inc"

// ID 116, SOFTWARE_REVISION (relative index 8).
constexpr DataItem kSoftwareRevision[] = {ref(item_id::phys_software_rev)};
constexpr CommandData command_data::read_phys_software_rev = readAt(8, kSoftwareRevision);

// ID 117, HARDWARE_REVISION (relative index 9).
constexpr DataItem kHardwareRevision[] = {ref(item_id::phys_hardware_rev)};
constexpr CommandData command_data::read_phys_hardware_rev = readAt(9, kHardwareRevision);

// ID 118, DEVICE_MAN_ID (relative index 10).
constexpr DataItem kDeviceManId[] = {ref(item_id::phys_device_man_id)};
constexpr CommandData command_data::read_phys_device_man_id = readAt(10, kDeviceManId);

// ID 119, DEVICE_ID (relative index 11).
constexpr DataItem kDeviceId[] = {ref(item_id::phys_device_id)};
constexpr CommandData command_data::read_phys_device_id = readAt(11, kDeviceId);

// ID 120, DEVICE_SER_NUM (relative index 12).
constexpr DataItem kDeviceSerNum[] = {ref(item_id::phys_device_ser_num)};
constexpr CommandData command_data::read_phys_device_ser_num = readAt(12, kDeviceSerNum);

// ID 121, DIAGNOSIS (relative index 13).
constexpr DataItem kDiagnosis[] = {ref(item_id::phys_diagnosis)};
constexpr CommandData command_data::read_phys_diagnosis = readAt(13, kDiagnosis);

// ID 122, DIAGNOSIS_EXTENSION (relative index 14).
constexpr DataItem kDiagnosisExtension[] = {ref(item_id::phys_diagnosis_extension)};
constexpr CommandData command_data::read_phys_diagnosis_extension = readAt(14, kDiagnosisExtension);

// ID 123, DIAGNOSIS_MASK (relative index 15).
constexpr DataItem kDiagnosisMask[] = {ref(item_id::phys_diagnosis_mask)};
constexpr CommandData command_data::read_phys_diagnosis_mask = readAt(15, kDiagnosisMask);

// ID 124, DIAGNOSIS_MASK_EXTENSION (relative index 16).
constexpr DataItem kDiagnosisMaskExtension[] = {ref(item_id::phys_diagnosis_extension_mask)};
constexpr CommandData command_data::read_phys_diagnosis_extension_mask = readAt(16, kDiagnosisMaskExtension);

// ID 125, DEVICE_CERTIFICATION (relative index 17).
constexpr DataItem kDeviceCertification[] = {ref(item_id::phys_device_certification)};
constexpr CommandData command_data::read_phys_device_certification = readAt(17, kDeviceCertification);

// IDs 126 and 127, WRITE_LOCKING (relative index 18).
constexpr DataItem kWriteLocking[] = {ref(item_id::phys_write_locking)};
constexpr CommandData command_data::read_phys_write_locking = readAt(18, kWriteLocking);
constexpr CommandData command_data::write_phys_write_locking = writeAt(18, kWriteLocking);

// IDs 128 and 129, FACTORY_RESET (relative index 19).
constexpr DataItem kFactoryReset[] = {ref(item_id::phys_factory_reset)};
constexpr CommandData command_data::read_phys_factory_reset = readAt(19, kFactoryReset);
constexpr CommandData command_data::write_phys_factory_reset = writeAt(19, kFactoryReset);

// IDs 130 and 131, DESCRIPTOR (relative index 20).
constexpr DataItem kDescriptor[] = {ref(item_id::phys_descriptor)};
constexpr CommandData command_data::read_phys_descriptor = readAt(20, kDescriptor);
constexpr CommandData command_data::write_phys_descriptor = writeAt(20, kDescriptor);

// IDs 132 and 133, DEVICE_MESSAGE (relative index 21).
constexpr DataItem kDeviceMessage[] = {ref(item_id::phys_message)};
constexpr CommandData command_data::read_phys_message = readAt(21, kDeviceMessage);
constexpr CommandData command_data::write_phys_message = writeAt(21, kDeviceMessage);

// IDs 134 and 135, DEVICE_INSTALL_DATE (relative index 22).
constexpr DataItem kDeviceInstallDate[] = {ref(item_id::phys_install_date)};
constexpr CommandData command_data::read_phys_install_date = readAt(22, kDeviceInstallDate);
constexpr CommandData command_data::write_phys_install_date = writeAt(22, kDeviceInstallDate);

// IDs 136 and 137, LOCAL_OP_ENA (relative index 23).
constexpr DataItem kLocalOpEnable[] = {ref(item_id::phys_local_operation_enable)};
constexpr CommandData command_data::read_phys_local_operation_enable = readAt(23, kLocalOpEnable);
constexpr CommandData command_data::write_phys_local_operation_enable = writeAt(23, kLocalOpEnable);

// IDs 138 and 139, IDENT_NUMBER_SELECTOR (relative index 24).
constexpr DataItem kIdentNumberSelector[] = {ref(item_id::phys_ident_number)};
constexpr CommandData command_data::read_phys_ident_number = readAt(24, kIdentNumberSelector);
constexpr CommandData command_data::write_phys_ident_number = writeAt(24, kIdentNumberSelector);

// ID 140, HW_WRITE_PROTECTION (relative index 25).
constexpr DataItem kHwWriteProtection[] = {ref(item_id::phys_hw_write_protection)};
constexpr CommandData command_data::read_phys_hw_write_protection = readAt(25, kHwWriteProtection);
