// The background picture of the screen layer.
#include "game/BackgroundPicture.h"

#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/ObjectManager.h"
#include "framework/ScreenCapture.h"
#include "framework/WellKnownObjects.h"

namespace torivela {

// Loads one picture at start, copies it to the top left of the back buffer when drawn, and
// registers itself as wellKnown.background. Without a pack or a name it still registers, holding a
// surface into which nothing was loaded.
void BackgroundPicture::Init(const SpawnParams* params) {
    layer = ScreenLayer;
    wellKnown.background = this;
    picture = std::make_unique<ImageSurface>();
    auto* pack = params ? const_cast<PackArchive*>(static_cast<const PackArchive*>(params->source))
                        : nullptr;
    const char* name = params ? static_cast<const char*>(params->name) : nullptr;
    if (pack && name) picture->LoadFromPack(*pack, name, true, false, 1);
}

void BackgroundPicture::Finalize() {
    picture.reset();
    // Clears the slot only if it still names this object, so a picture that has since taken it
    // stays registered.
    ForgetIfNamed(wellKnown.background, this);
}

void BackgroundPicture::Draw() {
    if (wellKnown.transition || wellKnown.screenFill) return;
    if (Display* display = BackBuffer()) picture->Draw(*display, 0, 0, BlendMode::Copy, FullAlpha);
}

void BackgroundPicture::Kill() {
    wellKnown.background = nullptr;
    GameObject::Kill();
}

} // namespace torivela
