// The station configuration of the device's GSD file: flags and
// parameterisation values, and four slots for cyclic data modules whose
// choice may be changed while the slot's protection value is 0. All are
// values of the host's data set (class local); none has a help.
#include "engine/information/module_resources.h"
#include "items/common/item_data.h"

using namespace items;

// The choices of the slots: each slot's own cyclic module, labelled like the
// slot, or none. The helps are the modules' configuration identifiers.
constexpr const char* kMainProcessValue = "Main Process Value";
// Serves slot 2 twice, as the item's label and as the text of its module choice, so one edit
// changes both and the two can't drift apart.
constexpr const char* kSecondCyclicValue = "2nd Cyclic Value";
// Shared the same way by the label and the module choice of slot 3. Only the text is common: the
// stored value 3 is set separately in the enumerator and in the default.
constexpr const char* kThirdCyclicValue = "3rd Cyclic Value";
// Label and module choice of slot 4, the one slot whose choice is paired with the output module
// rather than the input module.
constexpr const char* kDisplayValue = "Display Value";
// Slots 1 to 3 all use this identifier, so it doesn't tell them apart; the enumerator values 1, 2
// and 3 do. An edit here changes three slots at once.
constexpr const char* kInputModule = "42840805";
// Used by slot 4 alone. It differs from the input module's identifier in its first character only,
// so the two are easy to mix up when a slot is edited.
constexpr const char* kOutputModule = "82840805";
// Copied into each slot's list as its second entry. The value 5 lies just above the module values
// 1 to 4, so "none" has the same value in each slot and collides with no module. The maxIndex of
// the four slots repeats this 5 and has to change along with it.
constexpr Enumerator kFreePlace{5, "Free Place", "00"};

// ID 17.
constexpr VariableData item_data::_TVQGSD_SIFlag {
    .label = "SIFlag",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

// ID 18.
constexpr VariableData item_data::_TVQGSD_SlaveType {
    .label = "Slave Type",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

// ID 19, 24 characters "0".
constexpr VariableData item_data::_TVQGSD_OctetReserved {
    .label = "Reserved",
    .classBits = kClassLocal,
    .type = DDTypeString,
    .size = 24,
    .defaultValue = textValue("000000000000000000000000"),
};

// ID 20.
constexpr VariableData item_data::_TVQGSD_AddTab {
    .label = "AddTab",
    .classBits = kClassLocal,
    .type = DDTypeString,
    .size = 12,
    .defaultValue = textValue("050000000000"),
};

// ID 21.
constexpr VariableData item_data::_TVQGSD_SlaveUserData {
    .label = "SlaveUserData",
    .classBits = kClassLocal,
    .type = DDTypeString,
    .size = 1,
    .defaultValue = textValue(""),
};

// ID 22.
constexpr VariableData item_data::_TVQGSD_ParamFlags {
    .label = "ParamFlags",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(8),
};

// ID 23.
constexpr VariableData item_data::_TVQGSD_WatchDogZeit {
    .label = "WatchDogZeit",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 2,
    .defaultValue = intValue(29697),
};

// ID 24.
constexpr VariableData item_data::_TVQGSD_minTsdr {
    .label = "minTsdr",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(11),
};

// ID 25.
constexpr VariableData item_data::_TVQGSD_groupIdent {
    .label = "groupIdent",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

// ID 26, a three-byte integer.
constexpr VariableData item_data::_TVQGSD_userPrm {
    .label = "userPrm",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 3,
    .defaultValue = intValue(0),
};

// ID 27, the device's PROFIBUS ident number.
constexpr VariableData item_data::_TVQGSD_identNumber {
    .label = "identNumber",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 2,
    .defaultValue = intValue(module_resources::kIdentNumber),
};

// ID 28.
constexpr VariableData item_data::_TVQGSD_Modular_Station {
    .label = "Modular Station",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(1),
};

// ID 29.
constexpr VariableData item_data::_TVQGSD_MaxModule {
    .label = "Max Module",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(4),
};

// ID 30, slot 1; writable while its protection holds 0. The default follows
// the enumerators.
constexpr Enumerator kSlot01Modules[] = {{1, kMainProcessValue, kInputModule}, kFreePlace};
// The default 1 is an enumerator value, not a position in the list. In the same way maxIndex is 5
// because Free Place has that value, although the list holds two entries and 2 to 4 are not among
// them. The lambda captures nothing and asks through the call it is given, so the answer follows
// the protection value at the time of asking. With the protection at its default of 0 the choice
// starts out writable.
constexpr VariableData item_data::_TVQGSD_ChannelSetup01 {
    .label = kMainProcessValue,
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(1),
    .maxIndex = 5,
    .enumerators = kSlot01Modules,
    .handling = Handling::Conditional,
    .writable = [](ItemCall& call) { return call.equals(item_id::_TVQGSD_ChannelProtectionSlot01, 0); },
    .defaultAfterEnumerators = true,
};

// ID 31.
constexpr VariableData item_data::_TVQGSD_ChannelProtectionSlot01 {
    .label = "Protection 01",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

// ID 32, slot 2.
constexpr Enumerator kSlot02Modules[] = {{2, kSecondCyclicValue, kInputModule}, kFreePlace};
// Each slot asks for its own protection item. With Protection 02 at 1 and the others at 0, equals
// gives false here, and this choice is locked while slots 1, 3 and 4 stay writable. The default
// has to be 2, the value of this slot's module: 1 belongs to slot 1 and does not occur in this
// list.
constexpr VariableData item_data::_TVQGSD_ChannelSetup02 {
    .label = kSecondCyclicValue,
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(2),
    .maxIndex = 5,
    .enumerators = kSlot02Modules,
    .handling = Handling::Conditional,
    .writable = [](ItemCall& call) { return call.equals(item_id::_TVQGSD_ChannelProtectionSlot02, 0); },
    .defaultAfterEnumerators = true,
};

// ID 33.
constexpr VariableData item_data::_TVQGSD_ChannelProtectionSlot02 {
    .label = "Protection 02",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

// ID 34, slot 3.
constexpr Enumerator kSlot03Modules[] = {{3, kThirdCyclicValue, kInputModule}, kFreePlace};
// Four things tie this item to slot 3 and have to agree: the label, the default 3, the enumerator
// list and the protection ID in the lambda. When a slot is copied from another, a protection ID
// left unchanged still compiles but lets the wrong slot's protection decide.
constexpr VariableData item_data::_TVQGSD_ChannelSetup03 {
    .label = kThirdCyclicValue,
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(3),
    .maxIndex = 5,
    .enumerators = kSlot03Modules,
    .handling = Handling::Conditional,
    .writable = [](ItemCall& call) { return call.equals(item_id::_TVQGSD_ChannelProtectionSlot03, 0); },
    .defaultAfterEnumerators = true,
};

// ID 35.
constexpr VariableData item_data::_TVQGSD_ChannelProtectionSlot03 {
    .label = "Protection 03",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

// ID 36, slot 4, the output module.
constexpr Enumerator kSlot04Modules[] = {{4, kDisplayValue, kOutputModule}, kFreePlace};
// The values here are 4 for the module and 5 for none, and four slots match the default 4 of Max
// Module. A fifth slot numbered in the same way would take the value 5 and clash with Free Place,
// so kFreePlace and the maxIndex of the existing slots would have to move first.
constexpr VariableData item_data::_TVQGSD_ChannelSetup04 {
    .label = kDisplayValue,
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(4),
    .maxIndex = 5,
    .enumerators = kSlot04Modules,
    .handling = Handling::Conditional,
    .writable = [](ItemCall& call) { return call.equals(item_id::_TVQGSD_ChannelProtectionSlot04, 0); },
    .defaultAfterEnumerators = true,
};

// ID 37.
constexpr VariableData item_data::_TVQGSD_ChannelProtectionSlot04 {
    .label = "Protection 04",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};
