// The title scene.
#pragma once

#include "game/Scene.h"

namespace torivela {

class TitleScene : public Scene {
public:
    TitleScene();
    ~TitleScene() override;
    void Update() override;
    void Draw() override;
};

} // namespace torivela
