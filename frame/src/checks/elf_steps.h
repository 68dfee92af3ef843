// The steps the checks of an ELF file have taken on this thread: each entry
// of a table they go through, each byte a search for a name's end goes
// through, each comparison of a segment look-up. For the tests that check
// that the work grows with the file in step; not part of the installed
// headers. The checks count in their own locals and add them here once per
// table or search, so that they pay nothing per step for it.
#pragma once

#include <cstdint>

namespace dtmframe::elf_steps {

std::uint64_t taken();

}  // namespace dtmframe::elf_steps
