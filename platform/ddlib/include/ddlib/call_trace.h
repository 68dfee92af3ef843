// The optional call trace of the library: every mutating call, reported to
// a sink the program installs.
#pragma once

#include <functional>
#include <string>

#include "ddlib/types.h"

namespace ddlib {

// One recorded library call: the object it was made on, the operation
// ("CDDVariable::putLabel") and its arguments as text.
struct TraceEvent {
    const void* object;
    std::string operation;
    std::string arguments;
};

using TraceSink = std::function<void(const TraceEvent&)>;

// Installs a sink that receives every mutating library call; an empty sink
// switches tracing off. Tracing is off by default. The sink is called on the
// thread that made the call; library calls made from inside the sink are not
// reported again.
//
// Arguments are joined by ", ": a text in double quotes, a number in decimal
// ("%G" for floating numbers), a bool as true or false, an enumeration code
// as its number, a value as its text (quoted when it is a text, "empty" when
// it holds nothing), a definition by its name ("#ID" when it has none). A
// list or set handed to a set... operation shows as its entries in brackets,
// each entry by its key: a definition or member by name, an enumerator by
// value, a data item by its variable's name or constant value, a menu entry
// by its definition's name or "member"; a type by its code, an index by its
// number, a null pointer as null.
DDLIB_API void setTraceSink(TraceSink sink);
DDLIB_API bool tracing();
DDLIB_API void trace(const void* object, const char* operation, std::string arguments);

}  // namespace ddlib
