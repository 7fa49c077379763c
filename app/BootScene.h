// The boot scene: its constructor starts every service in a fixed order, then
// asks for the title. A sound device or display failure ends the process with
// a message box.
#pragma once

#include "game/Scene.h"

namespace torivela {

class GameApp;

class BootScene : public Scene {
public:
    explicit BootScene(GameApp& app);
};

} // namespace torivela
