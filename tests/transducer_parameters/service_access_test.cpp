// The module as built: unless the build configures a service access code, no
// value of sensor_abgleich_code opens the sensor data value for writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "frame/frame.h"

namespace parameter_tests {
namespace {

TEST(ServiceAccessInAFrame, WithoutAConfiguredCodeNoValueOpensTheSensorData)
{
    if (TVQ_SERVICE_ACCESS_CODE_SET) GTEST_SKIP() << "this build configures a service access code";
    dtmframe::Frame frame{std::filesystem::path(TVQ_MODULE_PATH)};
    std::vector<int> values = {9242, 65535};
    for (int value = 0; value <= 999; ++value) values.push_back(value);

    std::vector<int> opening;
    for (int value : values) {
        frame.dataSet().set("sensor_abgleich_code", CDDCommonVariant(value));
        const auto variable = frame.calculateAs<CDDVariable>("trans1_sensor_tab_value");
        EXPECT_TRUE(variable->getHandling(DDHandlingRead).value_or(false));
        if (variable->getHandling(DDHandlingWrite).value_or(false)) opening.push_back(value);
    }
    EXPECT_EQ(opening, std::vector<int>{});
}

}  // namespace
}  // namespace parameter_tests
