// A full write of the parameter set in a frame: the device's write locking is
// read from the device, saved, the device unlocked and, after the write,
// locked back with the saved value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/frame.h"

namespace transfer_tests {
namespace {

// The transfers of an upload as "command=value".
std::vector<std::string> uploadTransfers(dtmframe::Frame& frame)
{
    EXPECT_FALSE(frame.runMethod("pre_write_upload_variables").aborted);
    EXPECT_FALSE(frame.runMethod("post_write_upload_variables").aborted);
    std::vector<std::string> transfers;
    for (const dtmframe::DeviceTransfer& transfer : frame.device().transfers()) {
        EXPECT_EQ(transfer.values.size(), 1u) << transfer.command;
        if (transfer.values.size() == 1)
            transfers.push_back(transfer.command + "=" + std::to_string(transfer.values[0].second.getLong()));
    }
    return transfers;
}

TEST(WriteLockingInAFrame, UploadWithDefaultsLeavesTheDeviceNotLocked)
{
    dtmframe::Frame frame{std::filesystem::path(TVQ_MODULE_PATH)};
    for (const char* name : {"phys_write_locking", "phys_write_locking_BACKUP", "phys_write_locking_DIAGNOSTIC"})
        EXPECT_EQ(frame.dataSet().value(name).getLong(), 2457) << name;

    EXPECT_EQ(uploadTransfers(frame),
              (std::vector<std::string>{"read_phys_write_locking_DIAGNOSTIC=2457", "write_phys_write_locking=2457",
                                        "write_phys_write_locking=2457"}));
    EXPECT_EQ(frame.dataSet().value("phys_write_locking").getLong(), 2457);
}

// The host's copy still says "not locked"; the device is locked (0) and comes
// out of the upload locked again. Its locking is one parameter, whichever
// command reads or writes it.
TEST(WriteLockingInAFrame, UploadGivesALockedDeviceItsLockingBack)
{
    dtmframe::Frame frame{std::filesystem::path(TVQ_MODULE_PATH)};
    ASSERT_TRUE(frame.device().preset("phys_write_locking", CDDCommonVariant(0)));

    EXPECT_EQ(uploadTransfers(frame),
              (std::vector<std::string>{"read_phys_write_locking_DIAGNOSTIC=0", "write_phys_write_locking=2457",
                                        "write_phys_write_locking=0"}));
    EXPECT_EQ(frame.dataSet().value("phys_write_locking").getLong(), 0);
    EXPECT_EQ(frame.device().value("phys_write_locking_DIAGNOSTIC").getLong(), 0);
}

// A device locked before an upload is locked after it, whatever fails and
// whether or not the host lets the actions go on: without its locking read
// and saved, the pre-write action ends aborted, and a host that sees it abort
// writes no list and runs no post-write action. The host's backup still holds
// "not locked" from before.
TEST(WriteLockingInAFrame, ALockedDeviceStaysLockedWhateverFails)
{
    dtmframe::Frame frame{std::filesystem::path(TVQ_MODULE_PATH)};
    struct Failure {
        const char* command;  // the device fails it
        int put;              // or the host refuses the n-th putIntValue (1: the backup)
        bool saved;           // whether the locking is saved first
    };
    const Failure failures[] = {
        {"read_phys_write_locking_DIAGNOSTIC", 0, false},
        {nullptr, 1, false},
        {nullptr, 2, true},
        {"write_phys_write_locking", 0, true},
    };
    for (const Failure& failure : failures) {
        for (const bool goOn : {false, true}) {
            SCOPED_TRACE(std::string(failure.command ? failure.command : "putIntValue@" + std::to_string(failure.put)) +
                         (goOn ? ", going on" : ""));
            ASSERT_TRUE(frame.device().preset("phys_write_locking", CDDCommonVariant(0)));
            for (const char* name :
                 {"phys_write_locking", "phys_write_locking_BACKUP", "phys_write_locking_DIAGNOSTIC"})
                ASSERT_TRUE(frame.dataSet().assign(name, CDDCommonVariant(2457)));

            dtmframe::MethodScript script;
            if (failure.command != nullptr) frame.device().setCommandFails(failure.command);
            if (failure.put != 0) script.failingCalls["putIntValue"] = {failure.put};
            const bool aborted =
                frame.runMethod("pre_write_upload_variables", script, {.continueOnError = goOn}).aborted;
            if (failure.command != nullptr) frame.device().setCommandFails(failure.command, false);
            if (!failure.saved) {
                EXPECT_TRUE(aborted);
            }
            if (!aborted) {
                EXPECT_FALSE(frame.runMethod("post_write_upload_variables").aborted);
            }

            EXPECT_EQ(frame.device().value("phys_write_locking").getLong(), 0);
        }
    }
}

}  // namespace
}  // namespace transfer_tests
