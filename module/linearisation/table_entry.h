// Selecting one entry of the device's table through trans1_tab_entry, as
// every method that reaches the device's table points does it.
#pragma once

namespace procedures {
class MethodRun;
}

namespace linearisation {

// Assigns `entry` to trans1_tab_entry and sends write_trans1_tab_entry;
// after a failed send, trans1_tab_entry is read back from the device, or,
// where that read fails too, set back to the entry it held before. A
// refused assignment (the send is then left out) or a failed send ends the
// run unless the host asked to go on; then the answer is false and the
// device may still have another entry selected. A refused set-back, or none
// because the entry held before could not be read, is told to the user and
// ends the run whatever the host asked (MethodRun::sendIntValue).
bool selectEntry(procedures::MethodRun& run, int entry);

}  // namespace linearisation
