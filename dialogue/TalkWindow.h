// TalkWindow: the dialogue panel. It opens and closes with a vertical
// stretch, casts a soft shadow, carries a close button, hosts the speaker's
// name and the message text, and turns the player's input into "the page was
// read" and "hide the window for a moment".
#pragma once

#include "framework/GameObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace torivela {

class AnimCell;
class ImageSurface;
class MessageText;
class PanelButton;

enum TalkWindowState : int32_t {
    WindowOpening = 1,
    WindowOpen = 2,
    WindowClosing = 3,
    WindowHiding = 5,
    WindowHidden = 6,
    WindowShowing = 7,
};

class TalkWindow : public GameObject {
public:
    // Longest speaker name kept.
    static constexpr size_t MaxNameLength = 31;
    // Frames of the stretch when opening, closing, hiding and showing.
    static constexpr int32_t StretchFrames = 8;
    // With auto-advance on, frames a typed page waits after its voice ends.
    static constexpr int32_t AutoAdvanceFrames = 90;

    TalkWindow();
    ~TalkWindow() override;

    // kind: the window style (sequence of "WindowChip.ani"); left, top, right,
    // bottom: the rectangle.
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // The close button's click hides the window.
    void Notify(int32_t code, GameObject* sender) override;

    // Shows a new page: the speaker's name (kept while it does not change) and
    // the text, which types itself out.
    void SetMessage(const char* name, const char* text);
    // Shrinks the window away; it ends after the stretch.
    void Close();

    int32_t WindowState() const { return windowState; }
    int32_t Left() const { return left; }
    int32_t Top() const { return top; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    MessageText* NameLabel() const { return nameLabel; }
    const std::string& SpeakerName() const { return currentName; }
    PanelButton* CloseButton() const { return closeButton; }
    const ImageSurface* Panel() const { return surface.get(); }

protected:
    virtual void CreateContents(const SpawnParams* params);
    virtual void OnRelease();
    virtual void UpdateContents();
    virtual void DrawContents();
    virtual void OnOpened();
    virtual void OnClose();
    virtual void OnShown();
    virtual void OnHide();

private:
    void Hide();
    void Show();
    void PaintFrame();
    void Shadow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n);
    // Hides the name and body texts and the cursor along with the window.
    void HideTexts();
    bool Acknowledged();
    void AddEffect(GameObject* effect);

    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width = 0, height = 0;
    int32_t style = 0;
    std::unique_ptr<ImageSurface> surface;
    std::unique_ptr<AnimCell> panelCell;
    int32_t windowState = WindowOpening;
    PanelButton* closeButton = nullptr; // owned by the object manager
    MessageText* nameLabel = nullptr;   // owned by the object manager
    std::string currentName;
    std::string previousName;
    bool rightLatch = false;
    int32_t autoAdvanceWait = 0; // frames the typed, silent page has waited
};

} // namespace torivela
