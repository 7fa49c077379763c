// ScreenFade: fades a capture of the screen in from, or out to, black, white
// or a saturated red, green or blue, and leaves a ScreenFill after a fade-out.
#pragma once

#include "display/ImageSurface.h"
#include "framework/GameObject.h"

#include <memory>

namespace torivela {

class ScreenFade : public GameObject {
public:
    static constexpr int32_t FadeInDirection = 0;
    static constexpr int32_t FadeOutDirection = 1;
    static constexpr int32_t StyleCount = 5;

    // Reads speed (progress per update), value (direction) and style (0 to 4).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    void Kill() override;

    int32_t Progress() const { return progress; }
    bool Done() const { return done; }

private:
    std::unique_ptr<ImageSurface> snapshot;
    int32_t fadeSpeed = 0;
    int32_t progress = 0;
    bool done = false;
    int32_t direction = FadeInDirection;
    int32_t style = 0;
};

} // namespace torivela
