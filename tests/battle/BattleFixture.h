// A fixture for the battle objects: the screen fixture's services plus a
// running headless sound device, a fixed random seed, a clean battle state,
// and helpers to spawn characters and find the objects they create.
#pragma once

#include "game/ScreenFixture.h"

#include "battle/BattleState.h"
#include "battle/Character.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "platform/headless/ClockedAudio.h"
#include "platform/headless/VirtualClock.h"
#include "sound/SoundSystem.h"

#include <vector>

namespace torivela::test {

class BattleFixture : public ScreenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A character sprite sheet: sequences 0-3 stand (1 tick), 4-7 walk
    // (4 ticks), 8-11 throw (`throwTicks` ticks), 12-19 hit and dead (1 tick).
    void WriteCharacterAnimation(const std::string& name, int32_t throwTicks);
    // An animation of one sequence of `ticks` ticks, one tick per cell.
    void WriteEffectAnimation(const std::string& name, int32_t ticks);
    // A short PCM wave.
    void WriteVoice(const std::string& name);

    // Adds a character and moves it into its layer.
    Character* Spawn(int32_t kind, int32_t x, int32_t y, bool player);
    // A character ready to act: standing on the ground in state 0.
    Character* SpawnIdle(int32_t kind, int32_t x, int32_t y, bool player);

    // Every object of type T in the given layer (pending objects flushed first).
    template <typename T> std::vector<T*> ObjectsOf(int layer) {
        services.objects->FlushPending();
        std::vector<T*> found;
        PtrList<GameObject>& list = services.objects->Layer(layer);
        for (GameObject* o = list.First(); o; o = list.Next()) {
            if (auto* t = dynamic_cast<T*>(o)) found.push_back(t);
        }
        return found;
    }

private:
    VirtualClock clock;
    ClockedAudio audio{clock};
    SoundSystem sound;
};

} // namespace torivela::test
