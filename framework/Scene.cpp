// Scene base behaviour and the scene request numbers.
#include "framework/Scene.h"

#include "framework/GameServices.h"
#include "framework/ObjectManager.h"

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
