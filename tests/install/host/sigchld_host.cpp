// Ignores SIGCHLD, as some hosts do, then loads the installed module
// through the installed frame library.
#include <csignal>
#include <iostream>

#include "frame/frame.h"

int main()
{
    std::signal(SIGCHLD, SIG_IGN);
    try {
        const dtmframe::Frame frame(MODULE_PATH);
        return frame.items().empty() ? 1 : 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
