// The process-wide services, created once by the boot scene in a fixed order
// and released once at exit in another.
#pragma once

#include <memory>

namespace torivela {

class ObjectManager;
class InputSystem;

struct GameServices {
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<ObjectManager> objects;
};

extern GameServices services;

} // namespace torivela
