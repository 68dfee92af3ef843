// Steps the calibration dialogues share. ret is the body's local that takes
// the answer; any answer but 0 aborts before the write.
#pragma once

#include "procedures/method_frame.h"

namespace procedures {

// The user confirms a message, then the command is sent.
inline void confirmedWrite(MethodRun& run, int& ret, const char* message, DDLong command)
{
    ret = run.acknowledge(message);
    if (ret != 0) run.abortMethod();
    run.writeCommand(command);
}

// The user enters the variable's value, then the command is sent.
inline void enteredWrite(MethodRun& run, int& ret, const char* prompt, const DDLong* ids, DDLong variable,
                         DDLong command)
{
    ret = run.editVariableValue(prompt, ids, variable);
    if (ret != 0) run.abortMethod();
    run.writeCommand(command);
}

}  // namespace procedures
