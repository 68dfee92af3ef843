// Which way dtmframe::crc32 goes over long runs, for the tests. Not part of
// the installed headers.
#pragma once

namespace dtmframe {

// Whether it folds them by carry-less multiplication: on x86-64 where the
// processor has it (and SSE4.1), else it leaves them to zlib.
bool crc32FoldsByCarrylessMultiply();

}  // namespace dtmframe
