// The values of trans1_lin_type, in the order the device offers them.
#pragma once

namespace items::transducer {

inline constexpr int kLinTypePressure = 0;
inline constexpr int kLinTypeSquareRoot = 10;
inline constexpr int kLinTypeLevelLinear = 240;
inline constexpr int kLinTypeLevelCylindricLying = 20;
inline constexpr int kLinTypeLevelUserDefined = 1;

}  // namespace items::transducer
