// Which way dtmframe::crc32 goes over long runs, for the tests. Not part of
// the installed headers.
#pragma once

#include <cstdint>
#include <string_view>

namespace dtmframe {

enum class Crc32Way {
    Zlib,       // zlib's
    Folded,     // by carry-less multiplication (with SSE4.1)
    FoldedAvx,  // the same in the AVX encoding
};

// The way on this processor: folded on x86-64 where it has carry-less
// multiplication and SSE4.1, in the AVX encoding where it has AVX too, else
// zlib's.
Crc32Way crc32Way();

// The CRC-32 by that way, which the processor must have.
std::uint32_t crc32By(Crc32Way way, std::string_view bytes, std::uint32_t crc);

}  // namespace dtmframe
