// TitleMenuItem: one entry of the title menu, drawn additively; when
// highlighted it pulses and sends out a burst of after-images.
#pragma once

#include "display/Rect.h"
#include "framework/GameObject.h"

#include <optional>

namespace torivela {

class Animation;

class TitleMenuItem : public GameObject {
public:
    static constexpr const char* AnimationName = "TitleMenu.ani";

    // Reads kind (the item's index, shown as its sequence), x and y.
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    void SetHighlight(bool on);
    // Gives the animation back / loads it again (after a language switch put
    // other pictures in front; every item lets go first so none is reused).
    void DropAnimation() { Finalize(); }
    void LoadAnimation();
    bool Highlighted() const { return highlighted; }
    int32_t Alpha() const { return counter; }
    // The screen rectangle of the item's cell, or nothing without one.
    std::optional<Rect> ScreenRect() const;

private:
    Animation* animation = nullptr;
    bool highlighted = false;
    int32_t alphaStep = 0;
};

} // namespace torivela
