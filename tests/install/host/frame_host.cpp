// Loads the installed module (or the one its argument names) through the
// installed frame library and names its device and the number of items it
// registered; frame/frame.h alone lets it call the module's calculation
// object.
#include <iostream>

#include "frame/frame.h"

int main(int argc, char** argv)
{
    try {
        dtmframe::Frame frame(argc > 1 ? argv[1] : MODULE_PATH);
        std::cout << frame.information().deviceName() << ": " << frame.items().size() << " items\n";
        return frame.items().empty() || !frame.calculation().isReady() ? 1 : 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
