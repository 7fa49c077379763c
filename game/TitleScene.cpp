// The title scene: runs the objects of the menu screen.
#include "game/TitleScene.h"

#include "app/GameServices.h"
#include "display/Display.h"
#include "game/ObjectManager.h"

namespace torivela {

TitleScene::TitleScene() = default;

TitleScene::~TitleScene() {
    if (!services.objects) return;
    for (int n = 0; n <= 7; ++n)
        services.objects->ClearLayer(n);
}

void TitleScene::Update() {
    if (!services.objects) return;
    services.objects->UpdateAll();
    PrepareObjects();
    PurgeObjects();
}

void TitleScene::Draw() {
    if (services.display) services.display->Clear(0);
    if (services.objects) services.objects->DrawAll();
}

} // namespace torivela
