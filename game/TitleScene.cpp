// The title scene: menu hovering and choosing, the title picture and its fade-in.
#include "game/TitleScene.h"

#include "anim/AnimCache.h"
#include "blit/BlendMode.h"
#include "dialogue/CaptionBox.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/GameSound.h"
#include "framework/InputSnapshot.h"
#include "framework/ObjectManager.h"
#include "framework/ReadAloud.h"
#include "framework/ScreenCapture.h"
#include "framework/WellKnownObjects.h"
#include "game/ScreenTransitions.h"
#include "game/TitleMenuItem.h"

#include <algorithm>

namespace torivela {

// Runs the title menu from fade-in to choice. The constructor loads the picture, spawns the items
// through the object manager and starts the fade; Update then holds state at 0 until the
// transition slot is empty, and only after that do hover and clicks count. Both are tested against
// the rectangles of the items' current cells, and a click leaves its result in startEntry and
// requestedScene.
int32_t startEntry = 0;

namespace {

constexpr const char* TitlePicture = "Title.bmp";
constexpr int32_t ItemX = 320;
constexpr std::array<int32_t, TitleScene::ItemCount> ItemY = {330, 370, 410};
constexpr uint8_t PressedBit = 1;

} // namespace

PointerSpot TitleScene::ItemCentre(int32_t index) const {
    // Clamping lets callers pass an index out of range: -1 gives the first item and 7 the last.
    index = std::clamp(index, 0, ItemCount - 1);
    const TitleMenuItem* item = items[static_cast<size_t>(index)];
    const auto rect = item ? item->ScreenRect() : std::nullopt;
    if (!rect) return {ItemX, ItemY[static_cast<size_t>(index)]};
    return {rect->left + (rect->right - rect->left) / 2,
            rect->top + (rect->bottom - rect->top) / 2};
}

TitleScene::TitleScene() {
    StopMusic();
    hovered = -1;
    state = 0;
    PackArchive* pack = DataPackArchive();
    if (services.animCache && pack)
        picture = services.animCache->Images().LoadFromPack(*pack, TitlePicture, false, false);
    if (services.objects) {
        for (int32_t i = 0; i < ItemCount; ++i) {
            SpawnParams params;
            params.kind = i;
            params.x = ItemX;
            params.y = ItemY[static_cast<size_t>(i)];
            items[static_cast<size_t>(i)] =
                static_cast<TitleMenuItem*>(services.objects->Add(new TitleMenuItem, &params));
        }
    }
    // Draw leaves the picture out while state is 0, so it has to be put on the back buffer here.
    if (Display* display = BackBuffer(); display && picture)
        picture->Draw(*display, 0, 0, BlendMode::Copy, FullAlpha);
    // Nothing of the world exists yet, so the fade captures the picture just drawn.
    FadeIn(0, 8);
    Narrator().Picture(TitlePicture, services.packs[ScriptPack].get());
}

// State, hover and highlights stay as they are, so the menu carries on where it was. The old
// picture is released before the new one is requested.
void TitleScene::ReloadPictures() {
    if (!services.animCache) return;
    if (picture) services.animCache->Images().Release(picture);
    picture = nullptr;
    for (TitleMenuItem* item : items)
        if (item) item->DropAnimation();
    if (PackArchive* pack = DataPackArchive())
        picture = services.animCache->Images().LoadFromPack(*pack, TitlePicture, false, false);
    for (TitleMenuItem* item : items)
        if (item) item->LoadAnimation();
    Narrator().Picture(TitlePicture, services.packs[ScriptPack].get());
}

TitleScene::~TitleScene() {
    Narrator().ClearPicture();
    if (picture && services.animCache) services.animCache->Images().Release(picture);
    if (!services.objects) return;
    // The items live on layer 6, so this clears them too; the pointers in items are not to be used
    // afterwards.
    for (int n = 0; n <= 7; ++n)
        services.objects->ClearLayer(n);
}

void TitleScene::Update() {
    if (!services.objects) return;
    services.objects->UpdateAll();
    PrepareObjects();
    PurgeObjects();
    // The step to 1 is one-way, and the menu already takes input in the same update.
    if (state == 0 && !wellKnown.transition) state = 1;
    if (state == 1) {
        UpdateHover();
        UpdateChoice();
    }
}

bool TitleScene::MouseOnItem(int32_t index) const {
    const TitleMenuItem* item = items[static_cast<size_t>(index)];
    const auto rect = item ? item->ScreenRect() : std::nullopt;
    if (!rect) return false;
    const int32_t mx = inputSnapshot.mouseX;
    const int32_t my = inputSnapshot.mouseY;
    // Right and bottom edges are exclusive: a cell from 300 to 340 is hit from 300 to 339, so
    // cells that touch never share a pixel.
    return rect->left <= mx && mx < rect->right && rect->top <= my && my < rect->bottom;
}

void TitleScene::UpdateHover() {
    for (int32_t i = 0; i < ItemCount; ++i) {
        // Skipping the lit item keeps the sound and the after-images from starting again on every
        // update. When the pointer leaves all items, the last one stays lit.
        if (i == hovered || !MouseOnItem(i)) continue;
        if (hovered >= 0) items[static_cast<size_t>(hovered)]->SetHighlight(false);
        items[static_cast<size_t>(i)]->SetHighlight(true);
        hovered = i;
        PlaySharedSound(EffectCursor);
        Narrator().TitleItem(i);
    }
}

void TitleScene::UpdateChoice() {
    // The choice tests the pointer itself and not hovered, so a click on empty space does nothing
    // even while an item is still lit.
    if (!(inputSnapshot.mouseButton[0] & PressedBit)) return;
    for (int32_t i = 0; i < ItemCount; ++i) {
        if (!MouseOnItem(i)) continue;
        PlaySharedSound(EffectDecide);
        if (i == 2) {
            requestedScene = SceneQuit;
        } else {
            startEntry = i;
            requestedScene = SceneStage;
        }
    }
}

void TitleScene::Draw() {
    Display* display = BackBuffer();
    // The picture goes first because it is copied over the whole frame's earlier content; objects
    // and then the caption lie on top of it.
    if (state == 1 && display && picture) picture->Draw(*display, 0, 0, BlendMode::Copy, FullAlpha);
    if (services.objects) services.objects->DrawAll();
    if (state == 1 && display) DrawCaption(*display);
}

} // namespace torivela
