// The title scene: the title picture faded in from black and a three-item
// menu worked with the mouse (start the story, start its second entry, quit).
#pragma once

#include "framework/Scene.h"
#include "input/ControllerPointer.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace torivela {

class ImageSurface;
class TitleMenuItem;

// The script entry chosen on the title menu (0 or 1), read by the stage scene.
extern int32_t startEntry;

class TitleScene : public Scene {
public:
    static constexpr int32_t ItemCount = 3;
    // The centre of menu item `index`'s cell on the screen (its anchor point
    // while it has no cell).
    PointerSpot ItemCentre(int32_t index) const;

    TitleScene();
    ~TitleScene() override;
    void Update() override;
    void Draw() override;

    // Reads the title picture and the menu's pictures again (the language
    // changed) and shows them at once.
    void ReloadPictures();

    // 0 while the fade-in runs, 1 once the menu takes input.
    int32_t State() const { return state; }
    // The highlighted item, -1 for none.
    int32_t Hovered() const { return hovered; }
    TitleMenuItem* Item(int32_t index) const { return items[static_cast<size_t>(index)]; }

private:
    bool MouseOnItem(int32_t index) const;
    void UpdateHover();
    void UpdateChoice();

    ImageSurface* picture = nullptr;
    std::array<TitleMenuItem*, ItemCount> items{}; // owned by the object manager
    int32_t hovered = -1;
    int32_t state = 0;
};

} // namespace torivela
