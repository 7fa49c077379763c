// CutIn: a picture and its additive glow shown at the screen centre by the
// story script, faded in over 16 updates and out over 16 once dismissed.
#pragma once

#include "framework/GameObject.h"

namespace torivela {

class Animation;

class CutIn : public GameObject {
public:
    // Reads source (the picture's animation name) and name (the glow's).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // Starts the fade-out; the object ends when it has faded.
    void Dismiss();

private:
    Animation* picture = nullptr;
    Animation* glow = nullptr;
};

} // namespace torivela
