// The tables of the PA profile that the three blocks share: the standard
// block parameters at relative indices 0 to 7 (their layout, texts,
// enumerations and the item data the blocks agree on) and the
// value-with-status record with its two status enumerations. Where the
// blocks differ, a list takes the block.
//
// Texts are declared here and written once in pa_tables.cpp; the lists are
// spans over constant arrays, usable in an item's constexpr data.
#pragma once

#include <cstdint>
#include <span>

#include "items/common/block.h"
#include "items/common/item_data.h"

namespace items {

// ---------------------------------------------------------------- standard block parameters

// Relative indices of the parameters every block carries.
enum PAStandardIndex : DDLong {
    kPABlockObjectIndex = 0,  // the record PABlockObject, 20 bytes
    kPAStRevIndex = 1,
    kPATagDescIndex = 2,
    kPAStrategyIndex = 3,
    kPAAlertKeyIndex = 4,
    kPATargetModeIndex = 5,
    kPAModeBlockIndex = 6,   // actual, permitted and normal mode, one byte each
    kPAAlarmSumIndex = 7,    // current, unacknowledged, unreported, disabled, two bytes each
};

// PABlockObject, field by field without gaps: reserved, block object, parent
// class, class, DD reference, DD revision, profile, profile revision,
// execution time, number of parameters, index of view 1, number of view lists.
inline constexpr int kPABlockObjectFieldSizes[] = {1, 1, 1, 1, 4, 2, 2, 2, 1, 2, 2, 1};
inline constexpr int kPABlockObjectSize = 20;

// Labels and helps of the standard parameters, the same in every block. The
// helps of the parent class and the class name their own block and stay with
// the block's items.
namespace pa_text {
extern const char kPhysicalBlockName[];
extern const char kReserveLabel[];
extern const char kReserveHelp[];
extern const char kBlockObjectLabel[];
extern const char kBlockObjectHelp[];
extern const char kParentClassLabel[];
extern const char kClassLabel[];
extern const char kDdReferenceLabel[];
extern const char kDdReferenceHelp[];
extern const char kDdRevisionLabel[];
extern const char kDdRevisionHelp[];
extern const char kProfileLabel[];
extern const char kProfileHelp[];
extern const char kProfileRevisionLabel[];
extern const char kProfileRevisionHelp[];
extern const char kExecutionTimeLabel[];
extern const char kExecutionTimeHelp[];
extern const char kNumParametersLabel[];
extern const char kNumParametersHelp[];
extern const char kIndexView1Label[];
extern const char kIndexView1Help[];
extern const char kNumViewListsLabel[];
extern const char kNumViewListsHelp[];
extern const char kStRevLabel[];
extern const char kStRevHelp[];
extern const char kTagDescLabel[];
extern const char kTagDescHelp[];
extern const char kStrategyLabel[];
extern const char kStrategyHelp[];
extern const char kAlertKeyLabel[];
extern const char kAlertKeyHelp[];
extern const char kTargetModeLabel[];
extern const char kTargetModeHelp[];
extern const char kActualModeLabel[];
extern const char kActualModeHelp[];
extern const char kPermittedModeLabel[];
extern const char kPermittedModeHelp[];
extern const char kNormalModeLabel[];
extern const char kNormalModeHelp[];
extern const char kCurrentAlarmSumLabel[];
extern const char kCurrentAlarmSumHelp[];
extern const char kUnacknowledgedAlarmSumLabel[];
extern const char kUnacknowledgedAlarmSumHelp[];
extern const char kUnreportedAlarmSumLabel[];
extern const char kUnreportedAlarmSumHelp[];
extern const char kDisabledAlarmSumLabel[];
extern const char kDisabledAlarmSumHelp[];
// The characterisation type of the transducer and of the function block.
extern const char kCharacterizationTypeLabel[];
extern const char kCharacterizationTypeHelp[];
extern const char kLinearCharacteristic[];
}  // namespace pa_text

namespace pa_detail {
extern const Enumerator kBlockObjectPhysical[1];
extern const Enumerator kBlockObjectTransducer[1];
extern const Enumerator kBlockObjectFunction[1];
extern const Enumerator kParentClassPhysical[1];
extern const Enumerator kParentClassTransducer[1];
extern const Enumerator kParentClassFunction[1];
extern const Enumerator kBlockClassPhysical[1];
extern const Enumerator kBlockClassTransducer[8];
extern const Enumerator kBlockClassFunction[1];
extern const Enumerator kProfileCode[4];
extern const Enumerator kProfileRevision[11];
extern const Enumerator kBlockModeAll[5];
extern const Enumerator kBlockModeFunction[3];
extern const Enumerator kAlarmSummaryBasic[2];
extern const Enumerator kAlarmSummaryFunction[5];
}  // namespace pa_detail

// PABlockObjectCode: the block's own code (1 physical, 2 function, 3 transducer).
constexpr std::span<const Enumerator> paBlockObjectCode(PABlock block)
{
    switch (block) {
    case PABlock::Transducer:
        return pa_detail::kBlockObjectTransducer;
    case PABlock::Function:
        return pa_detail::kBlockObjectFunction;
    case PABlock::Physical:
        break;
    }
    return pa_detail::kBlockObjectPhysical;
}

// PAParentClass: value 1 with the block's own text.
constexpr std::span<const Enumerator> paParentClass(PABlock block)
{
    switch (block) {
    case PABlock::Transducer:
        return pa_detail::kParentClassTransducer;
    case PABlock::Function:
        return pa_detail::kParentClassFunction;
    case PABlock::Physical:
        break;
    }
    return pa_detail::kParentClassPhysical;
}

// PABlockClass: 250 for the Physical Block, 1 for the Function Block, and
// 1 to 4 then 250 to 253 for the Transducer Block.
constexpr std::span<const Enumerator> paBlockClass(PABlock block)
{
    switch (block) {
    case PABlock::Transducer:
        return pa_detail::kBlockClassTransducer;
    case PABlock::Function:
        return pa_detail::kBlockClassFunction;
    case PABlock::Physical:
        break;
    }
    return pa_detail::kBlockClassPhysical;
}

// PAProfileCode and PAProfileRevision, the same in every block.
inline constexpr std::span<const Enumerator> kPAProfileCode = pa_detail::kProfileCode;
inline constexpr std::span<const Enumerator> kPAProfileRevision = pa_detail::kProfileRevision;
inline constexpr DDLong kPAProfileRevision30 = 0x0300;

// PABlockMode: the modes of the target, actual and normal mode, and the bits
// of the permitted mode. The Function Block has no RCAS and no LO.
constexpr std::span<const Enumerator> paBlockMode(PABlock block)
{
    return block == PABlock::Function ? std::span<const Enumerator>(pa_detail::kBlockModeFunction)
                                      : std::span<const Enumerator>(pa_detail::kBlockModeAll);
}
inline constexpr int kPAModeAuto = 8;

// PAAlarmSummary: the bits of each of the four alarm-sum fields.
constexpr std::span<const Enumerator> paAlarmSummary(PABlock block)
{
    return block == PABlock::Function ? std::span<const Enumerator>(pa_detail::kAlarmSummaryFunction)
                                      : std::span<const Enumerator>(pa_detail::kAlarmSummaryBasic);
}

// ---------------------------------------------------------------- standard parameter items

// The item data of the standard parameters where the blocks agree; the
// block, or a value that differs between them, is the argument.

// A read-only unsigned field of the block object (reserved, DD reference, DD
// revision, execution time, number of parameters, index of view 1, number of
// view lists): texts and size.
constexpr VariableData paBlockObjectField(const char* label, const char* help, int size)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeUnsigned,
        .size = size,
        .handling = Handling::Read,
    };
}

// A read-only enumerated field of the block object with its own list (block
// object, parent class, class, profile, profile revision).
constexpr VariableData paBlockObjectEnumeration(const char* label, const char* help, int size, Value defaultValue,
                                                DDLong maxIndex, std::span<const Enumerator> enumerators)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeEnumerated,
        .size = size,
        .defaultValue = defaultValue,
        .maxIndex = maxIndex,
        .enumerators = enumerators,
        .handling = Handling::Read,
    };
}

// The block object code: the block's own code only, its maximum index the
// code itself.
constexpr VariableData paBlockObjectVariable(PABlock block)
{
    const DDLong code = block == PABlock::Physical ? 1 : block == PABlock::Function ? 2 : 3;
    return paBlockObjectEnumeration(pa_text::kBlockObjectLabel, pa_text::kBlockObjectHelp, 1, {}, code,
                                    paBlockObjectCode(block));
}

// The profile: the four profile codes, no default; the maximum index is the
// highest code.
inline constexpr VariableData kPAProfileVariable =
    paBlockObjectEnumeration(pa_text::kProfileLabel, pa_text::kProfileHelp, 2, {}, 16514, kPAProfileCode);

// The profile revision, 3.0 by default.
inline constexpr VariableData kPAProfileRevisionVariable = paBlockObjectEnumeration(
    pa_text::kProfileRevisionLabel, pa_text::kProfileRevisionHelp, 2, intValue(kPAProfileRevision30), 0,
    kPAProfileRevision);

// ST_REV, 0 by default, read only.
inline constexpr VariableData kPAStRevVariable{
    .label = pa_text::kStRevLabel,
    .help = pa_text::kStRevHelp,
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 2,
    .defaultValue = intValue(0),
    .handling = Handling::Read,
};

// TAG_DESC, 32 characters.
inline constexpr VariableData kPATagDescVariable{
    .label = pa_text::kTagDescLabel,
    .help = pa_text::kTagDescHelp,
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 32,
    .handling = Handling::ReadWrite,
};

// STRATEGY and ALERT_KEY, with the block's default (none in some blocks).
constexpr VariableData paStrategyVariable(Value defaultValue)
{
    return {
        .label = pa_text::kStrategyLabel,
        .help = pa_text::kStrategyHelp,
        .classBits = kClassParameter,
        .type = DDTypeUnsigned,
        .size = 2,
        .defaultValue = defaultValue,
        .handling = Handling::ReadWrite,
    };
}

constexpr VariableData paAlertKeyVariable(Value defaultValue)
{
    return {
        .label = pa_text::kAlertKeyLabel,
        .help = pa_text::kAlertKeyHelp,
        .classBits = kClassParameter,
        .type = DDTypeUnsigned,
        .size = 1,
        .defaultValue = defaultValue,
        .handling = Handling::ReadWrite,
    };
}

// A mode of the block's modes, AUTO by default, maximum index 0.
constexpr VariableData paModeVariable(PABlock block, const char* label, const char* help, std::uint32_t classBits,
                                      enumDDVariableType type, Handling handling)
{
    return {
        .label = label,
        .help = help,
        .classBits = classBits,
        .type = type,
        .size = 1,
        .defaultValue = intValue(kPAModeAuto),
        .maxIndex = 0,
        .enumerators = paBlockMode(block),
        .handling = handling,
    };
}

constexpr VariableData paTargetModeVariable(PABlock block)
{
    return paModeVariable(block, pa_text::kTargetModeLabel, pa_text::kTargetModeHelp, kClassParameter,
                          DDTypeEnumerated, Handling::ReadWrite);
}

// The actual mode, set by the block itself.
constexpr VariableData paActualModeVariable(PABlock block)
{
    return paModeVariable(block, pa_text::kActualModeLabel, pa_text::kActualModeHelp,
                          kClassDynamic | kClassParameter, DDTypeEnumerated, Handling::Read);
}

// The permitted mode: the allowed modes, one bit each.
constexpr VariableData paPermittedModeVariable(PABlock block)
{
    return paModeVariable(block, pa_text::kPermittedModeLabel, pa_text::kPermittedModeHelp, kClassParameter,
                          DDTypeBitEnumerated, Handling::Read);
}

constexpr VariableData paNormalModeVariable(PABlock block)
{
    return paModeVariable(block, pa_text::kNormalModeLabel, pa_text::kNormalModeHelp, kClassParameter,
                          DDTypeEnumerated, Handling::Read);
}

// A two-byte field of the alarm summary with the block's bits, 0 by default.
constexpr VariableData paAlarmSumVariable(PABlock block, const char* label, const char* help)
{
    return {
        .label = label,
        .help = help,
        .classBits = kClassDynamic | kClassParameter,
        .type = DDTypeBitEnumerated,
        .size = 2,
        .defaultValue = intValue(0),
        .maxIndex = 0,
        .enumerators = paAlarmSummary(block),
        .handling = Handling::Read,
    };
}

// ---------------------------------------------------------------- value with status

// PAValueStatusRecord: a float value, then one status byte that a command
// splits by mask into its quality (bits 7 to 2, the byte shifted right by
// two) and its limit (bits 1 and 0). The two items stand next to each other,
// quality first.
constexpr DataItem paQualityItem(DDLong variable) { return ref(variable, kQualityMask); }
constexpr DataItem paLimitItem(DDLong variable) { return ref(variable, kLimitMask); }

namespace pa_detail {
extern const Enumerator kStatusQuality[25];
extern const Enumerator kStatusLimit[4];
}  // namespace pa_detail

// PAStatusQuality: Good (32 to 38, 40, 41), Uncertain (16 to 23), Bad (0 to 7),
// in this order; no other quality has a text.
inline constexpr std::span<const Enumerator> kPAStatusQuality = pa_detail::kStatusQuality;
// PAStatusLimit: 0 to 3.
inline constexpr std::span<const Enumerator> kPAStatusLimit = pa_detail::kStatusLimit;

namespace pa_text {
extern const char kQualityLabel[];
extern const char kLimitLabel[];
extern const char kStatusHelp[];  // the help of both halves
}  // namespace pa_text

// The quality and limit variables of a value with status, read only and
// changed by the device.
inline constexpr VariableData kPAStatusQualityVariable{
    .label = pa_text::kQualityLabel,
    .help = pa_text::kStatusHelp,
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(0),  // Bad
    .maxIndex = 0,
    .enumerators = kPAStatusQuality,
    .handling = Handling::Read,
};

inline constexpr VariableData kPAStatusLimitVariable{
    .label = pa_text::kLimitLabel,
    .help = pa_text::kStatusHelp,
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .maxIndex = 3,
    .enumerators = kPAStatusLimit,
    .handling = Handling::Read,
};

}  // namespace items
