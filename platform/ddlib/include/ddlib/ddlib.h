// The device-description object library, whole.
#pragma once

#include "ddlib/call_trace.h"
#include "ddlib/objects.h"
#include "ddlib/persistent.h"
#include "ddlib/str.h"
#include "ddlib/types.h"
#include "ddlib/variant.h"
