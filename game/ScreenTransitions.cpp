// Starting fades and pictures: each first brings the object lists up to date
// and draws the world into the back buffer, which the new object captures.
#include "game/ScreenTransitions.h"

#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/WellKnownObjects.h"
#include "game/BackgroundPicture.h"
#include "game/PictureFade.h"
#include "game/ScreenFade.h"

namespace torivela {

namespace {

// Starts the full-screen effects in a strict order: settle the object lists, draw the world into
// the back buffer, then add the effect object, which captures that picture as it is set up. Old
// covers and backgrounds found through wellKnown are removed before or after the drawing,
// depending on whether they belong in the captured picture. Without an object manager the
// operations that use one do nothing.
bool IsFadeStyle(int32_t style) {
    return style >= 0 && style < ScreenFade::StyleCount;
}

// Kills the object of a slot and frees it at once.
void KillAndPurge(ObjectManager& objects, GameObject* slotObject) {
    // The pointer is a copy because Kill may clear the slot itself, as ScreenFill does. After the
    // purge it must not be used.
    slotObject->Kill();
    objects.PurgeDead();
}

void AddFade(ObjectManager& objects, int32_t direction, int32_t style, int32_t speed) {
    SpawnParams params;
    params.value = direction;
    params.style = style;
    // Added to progress on each update, out of 256: speed 4 takes 64 updates.
    params.speed = speed;
    objects.Add(new ScreenFade, &params);
}

} // namespace

void FadeIn(int32_t style, int32_t speed) {
    if (!services.objects) return;
    ObjectManager& objects = *services.objects;
    objects.FlushPending();
    objects.BuildDrawList();
    // Removed before DrawWorld, so that the capture shows the scene to be revealed and not the
    // cover.
    if (wellKnown.screenFill) wellKnown.screenFill->Kill();
    objects.PurgeDead();
    objects.DrawWorld();
    if (IsFadeStyle(style)) AddFade(objects, ScreenFade::FadeInDirection, style, speed);
}

void FadeOut(int32_t style, int32_t speed) {
    if (!services.objects) return;
    ObjectManager& objects = *services.objects;
    objects.FlushPending();
    objects.BuildDrawList();
    objects.PurgeDead();
    objects.DrawWorld();
    // Removed only after DrawWorld, unlike in FadeIn: the back buffer already holds the picture to
    // fade out.
    if (wellKnown.screenFill) KillAndPurge(objects, wellKnown.screenFill);
    if (IsFadeStyle(style)) AddFade(objects, ScreenFade::FadeOutDirection, style, speed);
}

void ShowPicture(PackArchive* pack, const std::string& name, int32_t speed) {
    if (!services.objects) return;
    ObjectManager& objects = *services.objects;
    objects.FlushPending();
    objects.BuildDrawList();
    objects.PurgeDead();
    objects.DrawWorld();
    // The old background is already in the back buffer for the capture. It must be gone before
    // PictureFade starts, since with an empty name that object draws the scene again as its
    // target.
    if (wellKnown.background) KillAndPurge(objects, wellKnown.background);
    if (wellKnown.screenFill) KillAndPurge(objects, wellKnown.screenFill);
    SpawnParams params;
    params.source = pack;
    params.name = name.c_str();
    params.speed = speed;
    objects.Add(new PictureFade, &params);
}

void ShowBackground(PackArchive* pack, const std::string& name) {
    if (!services.objects) return;
    if (wellKnown.background) {
        wellKnown.background->Kill();
        wellKnown.background = nullptr;
    }
    SpawnParams params;
    params.source = pack;
    params.name = name.c_str();
    services.objects->Add(new BackgroundPicture, &params);
}

void RemoveBackground() {
    if (wellKnown.background) wellKnown.background->Kill();
}

} // namespace torivela
