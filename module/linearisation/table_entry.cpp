// Selecting a device table entry.
#include "linearisation/table_entry.h"

#include "procedures/method_frame.h"

namespace linearisation {

bool selectEntry(procedures::MethodRun& run, int entry)
{
    return run.sendIntValue(item_id::trans1_tab_entry, entry, item_id::write_trans1_tab_entry,
                            item_id::read_trans1_tab_entry);
}

}  // namespace linearisation
