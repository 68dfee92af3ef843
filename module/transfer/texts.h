// Texts that several items of this folder share.
#pragma once

namespace transfer_text {

// The default of the two V9H9 security-locking variables, which are not the
// device's write locking.
inline constexpr int kSecurityLockingDefault = 9242;

}  // namespace transfer_text
