// The trial program's load of a module: the file as it is, neither checked
// nor tried (load_steps.h). Linked into the trial program alone.
#include "checks/load_steps.h"

namespace dtmframe {

std::shared_ptr<void> load_steps::load(const std::filesystem::path& module, const TrialSettings&)
{
    return openWithLoader(module);
}

}  // namespace dtmframe
