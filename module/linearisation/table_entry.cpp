// Selecting a device table entry.
#include "linearisation/table_entry.h"

#include "procedures/method_frame.h"

namespace linearisation {

bool selectEntry(procedures::MethodRun& run, int entry)
{
    // The read command accompanies the write command because sendIntValue, after a failed send,
    // reads the entry back to learn what the device still has selected.
    static constexpr procedures::SentParameter kTabEntry{item_id::trans1_tab_entry, item_id::write_trans1_tab_entry,
                                                         item_id::read_trans1_tab_entry, "TAB_ENTRY"};
    return run.sendIntValue(kTabEntry, entry);
}

}  // namespace linearisation
