// The process-wide slots that name a few well-known objects: the running
// screen transition, the background picture, the screen fill and the cut-in
// (the dialogue window, its text and wait cursor have typed slots of their own
// in framework/DialogueSlots.h). Each object sets its slot when it starts and
// clears it when it ends; code that waits for a fade waits for `transition`
// to become empty.
#pragma once

#include "framework/GameObject.h"

namespace torivela {

struct WellKnownObjects {
    GameObject* transition = nullptr; // the current ScreenFade or PictureFade
    GameObject* background = nullptr; // the BackgroundPicture
    GameObject* screenFill = nullptr; // the ScreenFill
    GameObject* cutIn = nullptr;
    GameObject* shaker = nullptr; // the battle field: its y is the screen's vertical shake
};

extern WellKnownObjects wellKnown;

// The vertical shake every object's screen position follows, in 1/256 pixel;
// 0 without a battle field.
inline int32_t ShakeOffset() {
    return wellKnown.shaker ? wellKnown.shaker->y : 0;
}

// Empties `slot` when it names `object`: an object that is freed without
// being killed must not stay named.
inline void ForgetIfNamed(GameObject*& slot, const GameObject* object) {
    if (slot == object) slot = nullptr;
}

} // namespace torivela
