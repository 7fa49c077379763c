// The fade to black at the end of a stage.
#include "game/StageEndFade.h"

#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/ObjectManager.h"
#include "framework/ScreenCapture.h"

namespace torivela {

// Darkens a capture of the screen while the stage behind it is taken down. Alpha is the brightness
// left, falling from 256 by 4 an update, so it is 128 after 32 updates; once it reaches 0, Draw
// clears to black and sets done, and the next Update ends the object.
void StageEndFade::Init(const SpawnParams*) {
    layer = ScreenLayer;
    alpha = 256;
    done = false;
    snapshot = CaptureScreen(true);
}

void StageEndFade::Finalize() {
    snapshot.reset();
}

void StageEndFade::Update() {
    alpha -= 4;
    if (done) Kill();
}

void StageEndFade::Draw() {
    if (alpha > 0) {
        DrawToScreen(*snapshot, BlendMode::Darken, alpha);
    } else {
        if (Display* display = BackBuffer()) display->Clear(0);
        done = true;
    }
}

} // namespace torivela
