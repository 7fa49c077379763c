// Scene base behaviour and the scene request numbers.
#include "game/Scene.h"

#include "app/GameServices.h"
#include "game/ObjectManager.h"

namespace torivela {

int32_t requestedScene = SceneBoot;
int32_t currentScene = SceneBoot;

void Scene::PrepareObjects() {
    if (!services.objects) return;
    services.objects->FlushPending();
    services.objects->BuildDrawList();
}

void Scene::PurgeObjects() {
    if (services.objects) services.objects->PurgeDead();
}

} // namespace torivela
