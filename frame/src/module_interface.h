// The calculation interface the module exports, from the module's own header.
#pragma once

#include "engine/attribute_calculation.h"
