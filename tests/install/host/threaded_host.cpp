// Loads the installed module through the installed frame library while a
// second thread loads and unloads libraries in a loop, a system library and
// the module itself in turn (its static objects register their destructors
// as it loads): the trial of the module must neither hang nor fail for it.
#include <dlfcn.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "frame/frame.h"

int main()
{
    std::atomic<bool> stop{false};
    std::thread loader([&] {
        for (int turn = 0; !stop; ++turn)
            if (void* library = dlopen(turn % 2 ? MODULE_PATH : "libresolv.so.2", RTLD_NOW | RTLD_LOCAL)) dlclose(library);
    });
    int status = 0;
    try {
        for (int round = 0; round < 3 && status == 0; ++round) {
            const dtmframe::Frame frame(MODULE_PATH);
            if (frame.items().empty()) status = 1;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        status = 1;
    }
    stop = true;
    loader.join();
    return status;
}
