// A number that tells this process from every process whose memory it was
// forked with (its parent, its parent's parent, ...), read without a system
// call where the kernel zeroes a page in a forked child: the locks of this
// copy of the stand-ins hold it to tell a thread of their own process from
// one that a forked child does not have.
#pragma once

#include <cstdint>

namespace winshim {

// The largest token; a token is never 0.
inline constexpr std::uint32_t kLargestProcessToken = (1u << 30) - 1;

// This process's token: the same for each of its threads, and in a forked
// child another than every ancestor's. The first call in a process makes
// it, every later one reads it; where the kernel refuses to zero its page
// in a child (before Linux 4.14), each call asks for the process's number
// (getpid), by which a child is told from its ancestors but for the one
// case process_token.cpp names.
std::uint32_t processToken() noexcept;

}  // namespace winshim
