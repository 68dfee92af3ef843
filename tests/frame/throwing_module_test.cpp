// A module whose item throws through its interface: the exception reaches
// the caller, nothing the frame or the module made is left behind, and the
// frame goes on serving the other items.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frame/frame.h"
#include "frame_test_support.h"

using frame_test::kThrowingModule;

namespace {

TEST(ThrowingModule, TheExceptionReachesTheCallerAndTheFrameGoesOn)
{
    const long before = CDDPersistent::liveObjects();
    {
        dtmframe::Frame frame(kThrowingModule);
        const long loaded = CDDPersistent::liveObjects();
        EXPECT_THROW(frame.calculate("test_throwing"), std::runtime_error);
        EXPECT_THROW(frame.runMethod("test_throwing_method"), std::runtime_error);
        EXPECT_EQ(CDDPersistent::liveObjects(), loaded);

        EXPECT_TRUE(frame.calculate("test_menu")->getAttributesAvailable());
        const dtmframe::MethodRun run = frame.runMethod("test_method");
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.contextsCreated, run.contextsDeleted);
    }
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

}  // namespace
