// The service access code of this build.
#pragma once

#include <optional>

namespace items::transducer {

// The code that, held in sensor_abgleich_code, opens the sensor data value
// for writing: the build setting TVQ_SERVICE_ACCESS_CODE. None when it is
// not set: then no value opens it.
std::optional<int> serviceAccessCode();

}  // namespace items::transducer
