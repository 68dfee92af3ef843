// The numbers the device information object answers, from the module's
// identity. The resources they name are built from module/resources/.
#pragma once

#include "engine/information/identity.h"

namespace module_resources {

constexpr int kBitmapId = TVQ_BITMAP_ID;             // 128 x 147 pixels
constexpr int kLargeBitmapId = TVQ_LARGE_BITMAP_ID;  // 128 x 189 pixels
constexpr int kIconGroupId = TVQ_ICON_GROUP_ID;      // one 16 x 16 icon

constexpr int kManufacturerId = TVQ_MANUFACTURER_ID;
constexpr int kIdentNumber = TVQ_IDENT_NUMBER;
static_assert(kIdentNumber == 0x1501);

}  // namespace module_resources
