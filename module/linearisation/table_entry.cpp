// Selecting a device table entry.
#include "linearisation/table_entry.h"

#include "procedures/method_frame.h"

namespace linearisation {

bool selectEntry(procedures::MethodRun& run, bool continueOnError, int entry)
{
    // The assignment's own answer: when the host refuses it, the send would
    // select whatever entry the host still holds.
    if (!run.context().putIntValue(run.name(item_id::trans1_tab_entry), entry)) {
        if (!continueOnError) run.abortOnError();
        return false;
    }
    run.context().writeCommand(run.name(item_id::write_trans1_tab_entry));
    return transferred(run, continueOnError);
}

bool transferred(procedures::MethodRun& run, bool continueOnError)
{
    if (!run.context().hasFailed()) return true;
    if (!continueOnError) run.abortOnError();
    return false;
}

}  // namespace linearisation
