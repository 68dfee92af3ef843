// Items as JSON: what the module registered, and what it calculated.
#pragma once

#include "ddlib/ddlib.h"
#include "values.h"

namespace dtmframe::app {

// id, name and kind.
Json itemHeader(const CDDObject& item);
// The header; for a variable also its type code and class bits.
Json registrationJson(const CDDObject& item);
// The header, whether the attributes are available, and every attribute of
// the item's kind; an attribute the module did not put is null.
Json attributesJson(const CDDObject& item);

}  // namespace dtmframe::app
