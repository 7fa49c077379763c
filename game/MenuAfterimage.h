// MenuAfterimage: a scaled frame of an animation that fades away by a fixed
// step each update.
#pragma once

#include "framework/GameObject.h"

namespace torivela {

class Animation;

class MenuAfterimage : public GameObject {
public:
    // Reads x, y, style (sequence), extra0 (tick), extra1 (blend mode), extra2
    // (alpha), extra3 (alpha step), extra4 and extra5 (scale, 256 = 1:1),
    // source (the animation's file name) and value (the pack: 0 data, 1
    // script, 2 music).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    int32_t Alpha() const { return alpha; }
    int32_t ScaleX() const { return scaleX; }

private:
    Animation* animation = nullptr;
    int32_t blendMode = 0;
    int32_t alpha = 0;
    int32_t alphaStep = 0;
    int32_t scaleX = 256;
    int32_t scaleY = 256;
};

} // namespace torivela
