// The process-wide service instances and their shutdown order.
#include "app/GameServices.h"

#include "anim/AnimCache.h"
#include "display/Display.h"
#include "game/ObjectManager.h"
#include "input/InputSystem.h"
#include "resource/PackArchive.h"
#include "sound/MusicStream.h"
#include "sound/SoundEffect.h"
#include "sound/SoundSystem.h"

namespace torivela {

GameServices services;

// Defined here, where the service types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
GameServices::GameServices() = default;
GameServices::~GameServices() {
    // Release may already have run by now; reset on an emptied unique_ptr does nothing.
    Release();
}

void GameServices::Release() {
    objects.reset();
    animCache.reset();
    for (auto& effect : effects)
        effect.reset();
    music.reset();
    input.reset();
    soundDevice.reset();
    display.reset();
    for (auto& pack : packs)
        pack.reset();
}

} // namespace torivela
