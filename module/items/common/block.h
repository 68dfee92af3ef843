// The three blocks of the device and the codes that each block item puts on
// the host's CDDBlock. Every device parameter is reached through one of them
// and a relative index.
#pragma once

#include "engine/attribute_calculation.h"

namespace items {

enum class PABlock { Physical, Transducer, Function };

// What a block item sets; it has no label, help or other attribute.
struct BlockData {
    enumDDBlockType type;
    DDLong number = 1;
    enumDDBlockKind kind = DDBlockKind0;
};

inline constexpr BlockData kPhysicalBlockData{DDBlockPhysical, 1, DDBlockKind0};
inline constexpr BlockData kTransducerBlockData{DDBlockTransducer, 1, DDBlockKind0};
inline constexpr BlockData kFunctionBlockData{DDBlockFunction, 1, DDBlockKind0};

constexpr const BlockData& blockData(PABlock block)
{
    switch (block) {
    case PABlock::Transducer:
        return kTransducerBlockData;
    case PABlock::Function:
        return kFunctionBlockData;
    case PABlock::Physical:
        break;
    }
    return kPhysicalBlockData;
}

// The block item's calc_X: type, number and kind in this order, attributes
// marked available; an object that is not a block comes back untouched.
CDDObject* runBlock(CAttributeCalculation& calculation, int context, CDDObject* item, const BlockData& data);

}  // namespace items
