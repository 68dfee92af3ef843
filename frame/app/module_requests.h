// Requests to the module through the frame, with whatever the module throws
// turned into a FrameError that names the item, or the module.
#pragma once

#include <memory>
#include <new>
#include <string>

#include "frame/frame.h"
#include "frame/information.h"
#include "frame/text.h"

namespace dtmframe::app {

inline const std::string& nameOf(const CDDObject& item) { return item.getcDefinition()->name().bytes(); }

template <class Request>
auto askModule(const CDDObject& item, const char* what, Request request)
{
    return failingAs(std::string(what) + " '" + cp1252ToUtf8(nameOf(item)) + "'", request);
}

// What request answers, where a failure names the module as well:
// "module 'PATH': CAUSE" (the requests to the module itself: asking,
// frame/information.h); memory that runs out here is the program's.
template <class Request>
auto namedByModule(const ModuleLibrary& module, Request request) -> decltype(request())
{
    try {
        return request();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw FrameError("module '" + module.path().string() + "': " + error.what());
    }
}

// A copy of the registered item with the attributes the module calculates.
inline std::unique_ptr<CDDObject> calculated(Frame& frame, const CDDObject& item)
{
    return askModule(item, "calculating", [&] { return frame.calculate(item.getcDefinition()->getID()); });
}

// The module's validity of a variable, method or menu.
inline bool validity(Frame& frame, const CDDObject& item)
{
    return askModule(item, "the validity of", [&] { return frame.isValid(item.getcDefinition()->getID()); });
}

}  // namespace dtmframe::app
