// The converter's identity items: the identity this module was made for, as
// constants, and the device's answers with the commands that read them from
// the Physical Block.
#include "items/common/command_table.h"
#include "items/common/item_data.h"
#include "engine/information/device_information.h"
#include "engine/information/module_resources.h"

using namespace items;
using module_resources::kIdentNumber;
using module_resources::kManufacturerId;

// ID 1, DEVICE_MAN_ID (relative index 10) as the device answers it.
constexpr VariableData item_data::__TVQ__phys_device_man_id {
    .classBits = kClassParameter,
    .type = DDTypeInteger,
    .size = 2,
    .handling = Handling::Read,
};

// ID 2.
constexpr DataItem kDeviceManIdReply[] = {ref(item_id::__TVQ__phys_device_man_id)};
constexpr CommandData command_data::read__TVQ__phys_device_man_id{
    .block = item_id::physical_block,
    .index = 10,
    .operation = DDOperationRead,
    .items = kDeviceManIdReply,
};

// ID 3, the expected manufacturer.
constexpr VariableData item_data::__TVQ__device_man_id {
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 2,
    .defaultValue = intValue(kManufacturerId),
};

// ID 4, DEVICE_ID (relative index 11) as the device answers it.
constexpr VariableData item_data::__TVQ__phys_device_id {
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .handling = Handling::Read,
};

// ID 5.
constexpr DataItem kDeviceIdReply[] = {ref(item_id::__TVQ__phys_device_id)};
constexpr CommandData command_data::read__TVQ__phys_device_id{
    .block = item_id::physical_block,
    .index = 11,
    .operation = DDOperationRead,
    .items = kDeviceIdReply,
};

// ID 6, the expected device ID, blank-filled to the 16 characters of DEVICE_ID.
constexpr Enumerator kExpectedDeviceIds[] = {
    {0, "KALMORA S       "},
};
constexpr VariableData item_data::__TVQ__DD_device_id {
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .maxIndex = 0,
    .enumerators = kExpectedDeviceIds,
};

// ID 7, SOFTWARE_REVISION (relative index 8) as the device answers it.
constexpr VariableData item_data::__TVQ__phys_software_rev {
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .handling = Handling::Read,
};

// ID 8.
constexpr DataItem kSoftwareRevReply[] = {ref(item_id::__TVQ__phys_software_rev)};
constexpr CommandData command_data::read__TVQ__software_rev{
    .block = item_id::physical_block,
    .index = 8,
    .operation = DDOperationRead,
    .items = kSoftwareRevReply,
};

// ID 9, the accepted software revisions, blank-filled to 16 characters.
constexpr Enumerator kAcceptedSoftwareRevisions[] = {
    {0, "2.0             "},
    {1, "2.1             "},
    {2, "2.2             "},
};
constexpr VariableData item_data::__TVQ__software_rev {
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .maxIndex = 2,
    .enumerators = kAcceptedSoftwareRevisions,
};

// IDs 10 to 12: placeholders for the block-object fields of one, two and
// four bytes that nothing else uses.
constexpr VariableData item_data::__TVQ__dummy__8bit {
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 1,
};

constexpr VariableData item_data::__TVQ__dummy__16bit {
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 2,
};

constexpr VariableData item_data::__TVQ__dummy__32bit {
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 4,
};

// ID 13, the profile revision field of the block object.
constexpr VariableData item_data::__TVQ__phys_profile_rev {
    .classBits = kClassParameter,
    .type = DDTypeInteger,
    .size = 2,
    .handling = Handling::Read,
};

// ID 14: the whole 20-byte block object at relative index 0, field by field.
constexpr DataItem kBlockObjectReply[] = {
    ref(item_id::__TVQ__dummy__8bit),       // reserve
    ref(item_id::__TVQ__dummy__8bit),       // block object
    ref(item_id::__TVQ__dummy__8bit),       // parent class
    ref(item_id::__TVQ__dummy__8bit),       // class
    ref(item_id::__TVQ__dummy__32bit),      // DD reference
    ref(item_id::__TVQ__dummy__16bit),      // DD revision
    ref(item_id::__TVQ__dummy__16bit),      // profile
    ref(item_id::__TVQ__phys_profile_rev),  // profile revision
    ref(item_id::__TVQ__dummy__8bit),       // execution time
    ref(item_id::__TVQ__dummy__16bit),      // number of parameters
    ref(item_id::__TVQ__dummy__16bit),      // index of view 1
    ref(item_id::__TVQ__dummy__8bit),       // number of view lists
};
constexpr CommandData command_data::read__TVQ__profile_rev{
    .block = item_id::physical_block,
    .index = 0,
    .operation = DDOperationRead,
    .items = kBlockObjectReply,
};

// ID 15, the expected profile revision 3.0.
constexpr Enumerator kExpectedProfileRevisions[] = {
    {0x0300, "3.0"},
};
constexpr VariableData item_data::__TVQ__profile_rev {
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 2,
    .maxIndex = 0x0300,
    .enumerators = kExpectedProfileRevisions,
};

// ID 16, the expected ident number, named with the device name that the
// information object answers (built at load, so taken on first use).
static std::span<const Enumerator> expectedIdentNumbers(ItemCall&)
{
    static const Enumerator list[] = {{kIdentNumber, kDeviceName}};
    return list;
}
constexpr VariableData item_data::__TVQ__ident_number {
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 2,
    .maxIndex = kIdentNumber,
    .chooseEnumerators = expectedIdentNumbers,
};
