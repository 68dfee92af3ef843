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
constexpr const char* kSecondCyclicValue = "2nd Cyclic Value";
constexpr const char* kThirdCyclicValue = "3rd Cyclic Value";
constexpr const char* kDisplayValue = "Display Value";
constexpr const char* kInputModule = "42840805";
constexpr const char* kOutputModule = "82840805";
constexpr Enumerator kFreePlace{5, "Free Place", "00"};

// ID 17.
constexpr VariableData _TVQGSD_SIFlag{
    .label = "SIFlag",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_SIFlag(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_SIFlag);
}

// ID 18.
constexpr VariableData _TVQGSD_SlaveType{
    .label = "Slave Type",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_SlaveType(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_SlaveType);
}

// ID 19, 24 characters "0".
constexpr VariableData _TVQGSD_OctetReserved{
    .label = "Reserved",
    .classBits = kClassLocal,
    .type = DDTypeString,
    .size = 24,
    .defaultValue = textValue("000000000000000000000000"),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_OctetReserved(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_OctetReserved);
}

// ID 20.
constexpr VariableData _TVQGSD_AddTab{
    .label = "AddTab",
    .classBits = kClassLocal,
    .type = DDTypeString,
    .size = 12,
    .defaultValue = textValue("050000000000"),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_AddTab(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_AddTab);
}

// ID 21.
constexpr VariableData _TVQGSD_SlaveUserData{
    .label = "SlaveUserData",
    .classBits = kClassLocal,
    .type = DDTypeString,
    .size = 1,
    .defaultValue = textValue(""),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_SlaveUserData(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_SlaveUserData);
}

// ID 22.
constexpr VariableData _TVQGSD_ParamFlags{
    .label = "ParamFlags",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(8),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_ParamFlags(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ParamFlags);
}

// ID 23.
constexpr VariableData _TVQGSD_WatchDogZeit{
    .label = "WatchDogZeit",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 2,
    .defaultValue = intValue(29697),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_WatchDogZeit(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_WatchDogZeit);
}

// ID 24.
constexpr VariableData _TVQGSD_minTsdr{
    .label = "minTsdr",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(11),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_minTsdr(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_minTsdr);
}

// ID 25.
constexpr VariableData _TVQGSD_groupIdent{
    .label = "groupIdent",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_groupIdent(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_groupIdent);
}

// ID 26, a three-byte integer.
constexpr VariableData _TVQGSD_userPrm{
    .label = "userPrm",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 3,
    .defaultValue = intValue(0),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_userPrm(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_userPrm);
}

// ID 27, the device's PROFIBUS ident number.
constexpr VariableData _TVQGSD_identNumber{
    .label = "identNumber",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 2,
    .defaultValue = intValue(module_resources::kIdentNumber),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_identNumber(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_identNumber);
}

// ID 28.
constexpr VariableData _TVQGSD_Modular_Station{
    .label = "Modular Station",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(1),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_Modular_Station(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_Modular_Station);
}

// ID 29.
constexpr VariableData _TVQGSD_MaxModule{
    .label = "Max Module",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(4),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_MaxModule(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_MaxModule);
}

// ID 30, slot 1; writable while its protection holds 0. The default follows
// the enumerators.
constexpr Enumerator kSlot01Modules[] = {{1, kMainProcessValue, kInputModule}, kFreePlace};
constexpr VariableData _TVQGSD_ChannelSetup01{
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

CDDObject* CAttributeCalculation::calc__TVQGSD_ChannelSetup01(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ChannelSetup01);
}

// ID 31.
constexpr VariableData _TVQGSD_ChannelProtectionSlot01{
    .label = "Protection 01",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_ChannelProtectionSlot01(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ChannelProtectionSlot01);
}

// ID 32, slot 2.
constexpr Enumerator kSlot02Modules[] = {{2, kSecondCyclicValue, kInputModule}, kFreePlace};
constexpr VariableData _TVQGSD_ChannelSetup02{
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

CDDObject* CAttributeCalculation::calc__TVQGSD_ChannelSetup02(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ChannelSetup02);
}

// ID 33.
constexpr VariableData _TVQGSD_ChannelProtectionSlot02{
    .label = "Protection 02",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_ChannelProtectionSlot02(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ChannelProtectionSlot02);
}

// ID 34, slot 3.
constexpr Enumerator kSlot03Modules[] = {{3, kThirdCyclicValue, kInputModule}, kFreePlace};
constexpr VariableData _TVQGSD_ChannelSetup03{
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

CDDObject* CAttributeCalculation::calc__TVQGSD_ChannelSetup03(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ChannelSetup03);
}

// ID 35.
constexpr VariableData _TVQGSD_ChannelProtectionSlot03{
    .label = "Protection 03",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_ChannelProtectionSlot03(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ChannelProtectionSlot03);
}

// ID 36, slot 4, the output module.
constexpr Enumerator kSlot04Modules[] = {{4, kDisplayValue, kOutputModule}, kFreePlace};
constexpr VariableData _TVQGSD_ChannelSetup04{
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

CDDObject* CAttributeCalculation::calc__TVQGSD_ChannelSetup04(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ChannelSetup04);
}

// ID 37.
constexpr VariableData _TVQGSD_ChannelProtectionSlot04{
    .label = "Protection 04",
    .classBits = kClassLocal,
    .type = DDTypeInteger,
    .size = 1,
    .defaultValue = intValue(0),
};

CDDObject* CAttributeCalculation::calc__TVQGSD_ChannelProtectionSlot04(int context, CDDObject* item)
{
    return runItem(context, item, _TVQGSD_ChannelProtectionSlot04);
}
