// Base behaviour of game objects.
#include "framework/GameObject.h"

namespace torivela {

// Supplies empty defaults so that derived objects override only the operations they need; Kill
// just raises the dead flag.
void GameObject::Notify(int32_t, GameObject*) {}
void GameObject::Init(const SpawnParams*) {}
void GameObject::Finalize() {}
void GameObject::Update() {}
void GameObject::Draw() {}
void GameObject::Kill() {
    dead = 1;
}

// The resource, owner, screenX and screenY fields are not touched and keep their previous values.
void GameObject::ResetBase() {
    layer = 2;
    x = y = z = 0;
    aux0 = aux1 = aux2 = 0;
    angle = 64;
    speed = 0;
    sequence = tick = 0;
    state = 0;
    counter = 0;
    dead = 0;
    kind = 0;
}

void GameObject::TakeMotion(const SpawnParams& params) {
    x = params.x;
    y = params.y;
    z = params.z;
    angle = params.angle;
    speed = params.speed;
}

} // namespace torivela
