// The program's commands. Each answers one JSON object, except the menu tree,
// which is text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "session.h"
#include "values.h"

namespace dtmframe::app {

Json infoCommand(Session& session);
Json itemsCommand(Session& session);
Json showCommand(Session& session, const std::vector<std::string>& items);
Json dumpCommand(Session& session);
Json validCommand(Session& session, const std::vector<std::string>& items);
Json relationsCommand(Session& session);

struct RunRequest {
    std::string method;
    std::vector<std::string> answers;        // --answer, in order
    std::vector<std::string> currentValues;  // --current-value, in order
    std::vector<std::string> failingCommands;  // COMMAND or COMMAND@N
    std::vector<std::string> failingBuiltins;  // NAME or NAME@N
    std::vector<std::string> devicePresets;    // NAME=VALUE or NAME[ENTRY]=VALUE
    bool continueOnError = false;
    std::string hostArgument = "0";  // --argument, a 32-bit integer
    std::string context = "0";       // --context, a 32-bit integer
};
Json runCommand(Session& session, const RunRequest& request);

// register (true) or unregister (false), then the registration key as it is.
// Once the export has changed the store, made says so ("registered
// (DllRegisterServer succeeded)"), to be told with any failure after it.
Json registrationCommand(Session& session, bool registering, const char*& made);

// menu: a name or ID; empty for the module's online root menu.
void treeCommand(Session& session, const std::string& menu, const std::string& language, std::ostream& out);

}  // namespace dtmframe::app
