// A full write of the parameter set in a frame whose write-locking values are
// still at their defaults: the device is unlocked and locked back with one
// and the same "not locked" value.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/frame.h"

namespace transfer_tests {
namespace {

TEST(WriteLockingInAFrame, UploadWithDefaultsLeavesTheDeviceNotLocked)
{
    dtmframe::Frame frame{std::filesystem::path(TVQ_MODULE_PATH)};
    for (const char* name : {"phys_write_locking", "phys_write_locking_BACKUP", "phys_write_locking_DIAGNOSTIC"})
        EXPECT_EQ(frame.dataSet().value(name).getLong(), 2457) << name;

    EXPECT_FALSE(frame.runMethod("pre_write_upload_variables").aborted);
    EXPECT_FALSE(frame.runMethod("post_write_upload_variables").aborted);

    std::vector<DDLong> sent;
    for (const dtmframe::DeviceTransfer& transfer : frame.device().transfers()) {
        ASSERT_EQ(transfer.command, "write_phys_write_locking");
        ASSERT_EQ(transfer.values.size(), 1u);
        sent.push_back(transfer.values[0].second.getLong());
    }
    EXPECT_EQ(sent, (std::vector<DDLong>{2457, 2457}));
    EXPECT_EQ(frame.dataSet().value("phys_write_locking").getLong(), 2457);
}

}  // namespace
}  // namespace transfer_tests
