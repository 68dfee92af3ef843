// Shared pieces of the frame's tests: where the test modules are, and UTF-8
// texts.
#pragma once

#include "support/test_modules.h"

namespace frame_test {

using test_modules::kFixtureModule;
using test_modules::kNoExportsModule;
using test_modules::kThrowingModule;
using test_modules::utf8;

}  // namespace frame_test
