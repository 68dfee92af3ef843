// Results that variables and the device keep as 32-bit floats. A calculation
// runs in double; a result that does not fit a float is neither put nor
// sent: the user is told and the run ends as aborted.
#pragma once

#include <limits>

#include "procedures/method_frame.h"
#include "procedures/texts.h"

namespace procedures {

// Halfway between the largest float and the next power of two: every double
// below it in magnitude rounds to a finite float.
inline constexpr double kFloatRoundingLimit = 0x1.ffffffp+127;

// False also for infinities and NaN.
constexpr bool fitsFloat(double value)
{
    return value > -kFloatRoundingLimit && value < kFloatRoundingLimit;
}

// An intermediate result rounded to the float it is kept as, so that every
// result that fits comes out as with float steps; one too large for a float
// stays a double, and only the final result decides.
constexpr double keptAsFloat(double value)
{
    return fitsFloat(value) ? static_cast<double>(static_cast<float>(value)) : value;
}

// A result as the float local that shows it: infinite, with its sign, when it
// exceeds a float.
constexpr float floatLocal(double value)
{
    if (fitsFloat(value) || value != value) return static_cast<float>(value);
    return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

// The final result as a float, or the message and the end of the run.
inline float checkedFloat(MethodRun& run, double value)
{
    if (!fitsFloat(value)) {
        run.acknowledge(kValueOutOfRangeText);
        run.abortMethod();
    }
    return static_cast<float>(value);
}

}  // namespace procedures
