// Loads the installed module through the installed frame library while a
// second thread loads and unloads a system library in a loop: the trial of
// the module before it is loaded must neither hang nor fail for it.
#include <dlfcn.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "frame/frame.h"

int main()
{
    std::atomic<bool> stop{false};
    std::thread loader([&] {
        while (!stop)
            if (void* library = dlopen("libresolv.so.2", RTLD_NOW | RTLD_LOCAL)) dlclose(library);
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
