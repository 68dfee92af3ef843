// Definitions that several of the object library's tests hand to the items
// they build.
#pragma once

#include "ddlib/ddlib.h"

namespace ddlib_test {

inline const CDDDefinition kVariable(101, "trans1_lin_type", DDKindVariable);
inline const CDDDefinition kMethod(401, "meth_reset", DDKindMethod);
inline const CDDDefinition kCollection(501, "profil_par", DDKindCollection);

}  // namespace ddlib_test
