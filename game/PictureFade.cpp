// The cross-fade to a picture.
#include "game/PictureFade.h"

#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/ScreenCapture.h"
#include "framework/WellKnownObjects.h"
#include "game/BackgroundPicture.h"

namespace torivela {

// Blends a new picture over a capture of the old screen, then hands over to a lasting background.
// Init prepares both images and enters the object in wellKnown.transition, which the stage script
// watches while it waits. Update raises progress, Draw shows the blend and marks the end, and the
// next Update calls Kill, which adds the BackgroundPicture.
void PictureFade::Init(const SpawnParams* params) {
    layer = ScreenLayer;
    fadeSpeed = params ? params->speed : 0;
    wellKnown.transition = this;
    pack = params ? const_cast<PackArchive*>(static_cast<const PackArchive*>(params->source))
                  : nullptr;
    const char* text = params ? static_cast<const char*>(params->name) : nullptr;
    name = text ? std::string(text).substr(0, MaxNameLength) : std::string();
    // Must come before the DrawAll below, which paints over the back buffer and would lose the old
    // picture.
    snapshot = CaptureScreen(false);
    picture = std::make_unique<ImageSurface>();
    if (!name.empty()) {
        if (pack && !picture->LoadFromPack(*pack, name, false, false, 1))
            picture->LoadFromPack(*pack, FallbackPicture, false, false, 1);
        // Also set when the fallback was loaded; Kill still passes on the name that was asked for.
        hasPicture = true;
    } else {
        // No file: fade to the scene itself as it draws at this moment.
        picture->Create(ScreenWidth, ScreenHeight, false, false);
        if (Display* display = BackBuffer()) {
            if (services.objects) services.objects->DrawAll();
            display->Draw(*picture, 0, 0, BlendMode::Copy, FullAlpha);
        }
        hasPicture = false;
    }
}

void PictureFade::Finalize() {
    snapshot.reset();
    picture.reset();
    ForgetIfNamed(wellKnown.transition, this);
}

void PictureFade::Update() {
    // Draw sets done, so the finished picture is shown once before the object goes. At speed 8,
    // progress reaches 256 on update 32 and update 33 kills; at speed 0 the fade does not end.
    if (done)
        Kill();
    else
        progress += fadeSpeed;
}

void PictureFade::Draw() {
    if (progress < 256) {
        if (Display* display = BackBuffer())
            snapshot->Draw(*display, 0, 0, BlendMode::Copy, FullAlpha);
        DrawToScreen(*picture, BlendMode::Alpha, progress);
    } else {
        if (Display* display = BackBuffer())
            picture->Draw(*display, 0, 0, BlendMode::Copy, FullAlpha);
        done = true;
    }
}

void PictureFade::Kill() {
    wellKnown.transition = nullptr;
    if (hasPicture && services.objects) {
        SpawnParams params;
        params.source = pack;
        params.name = name.c_str(); // read during Init only
        services.objects->Add(new BackgroundPicture, &params);
    }
    GameObject::Kill();
}

} // namespace torivela
