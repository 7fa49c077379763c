// The base of every on-screen thing: position, layer, animation state and the
// six operations the object manager and other objects call.
#pragma once

#include "framework/SpawnParams.h"

#include <cstdint>

namespace torivela {

class GameObject {
public:
    GameObject() = default;
    virtual ~GameObject() = default;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Buttons report to their owner: code 0 pressed, 1 clicked.
    virtual void Notify(int32_t code, GameObject* sender);
    virtual void Init(const SpawnParams* params);
    // Releases what the object loaded or created; clears any slot naming it.
    virtual void Finalize();
    virtual void Update();
    virtual void Draw();
    virtual void Kill();

    // Puts the base fields back to their initial values (done by Add).
    void ResetBase();
    // Takes position, height, direction and speed from a spawn block: what
    // every moving battle object starts with.
    void TakeMotion(const SpawnParams& params);

    void* resource = nullptr;
    void* owner = nullptr;
    int32_t layer = 2;
    int32_t x = 0, y = 0, z = 0;
    int32_t aux0 = 0, aux1 = 0, aux2 = 0;
    int32_t screenX = 0, screenY = 0;
    int32_t angle = 64;
    int32_t speed = 0;
    int32_t sequence = 0, tick = 0;
    int32_t state = 0;
    int32_t counter = 0;
    int32_t dead = 0;
    int32_t kind = 0;
};

} // namespace torivela
