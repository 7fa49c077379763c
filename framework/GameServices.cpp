// The process-wide service instances and their shutdown order.
#include "framework/GameServices.h"

#include "anim/AnimCache.h"
#include "display/Display.h"
#include "framework/ObjectManager.h"
#include "input/InputSystem.h"
#include "resource/PackArchive.h"
#include "script/ScriptCommands.h"
#include "sound/MusicStream.h"
#include "sound/SoundEffect.h"
#include "sound/SoundSystem.h"
#include "text/FontCache.h"

namespace torivela {

GameServices services;

GameServices::GameServices() = default;
GameServices::~GameServices() {
    Release();
}

void GameServices::Release() {
    script.reset();
    objects.reset();
    animCache.reset(); // after the objects, which give their animations and fonts back
    fontCache.reset();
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
