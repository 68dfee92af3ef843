// What the snippets of frame/README.md take as given; check.sh makes each
// snippet the body of a function that sees these names.
#pragma once

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/information.h"
#include "frame/method.h"
#include "frame/module.h"
#include "frame/resources.h"

namespace context {
extern const std::filesystem::path modulePath;
extern dtmframe::Frame frame;
extern const dtmframe::Resource resource;
extern const dtmframe::Resource bitmap;
extern const dtmframe::Resource group;
}  // namespace context
