// The talk window: stretch animation, shadow, input handling and pages.
#include "dialogue/TalkWindow.h"

#include "anim/AnimCache.h"
#include "anim/AnimCell.h"
#include "blit/BlendMode.h"
#include "dialogue/LargeText.h"
#include "dialogue/MessageText.h"
#include "dialogue/PanelButton.h"
#include "dialogue/WaitCursor.h"
#include "dialogue/WindowEffects.h"
#include "display/Display.h"
#include "display/ImageSurface.h"
#include "framework/DialogueHistory.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "framework/InputSnapshot.h"
#include "framework/ObjectManager.h"
#include "framework/ReadAloud.h"
#include "framework/Settings.h"
#include "input/InputSystem.h"
#include "input/ScanCodes.h"
#include "resource/PackArchive.h"
#include "resource/ShiftJisCase.h"
#include "script/ScriptRunState.h"
#include "sound/SoundEffect.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace torivela {

namespace {

constexpr int32_t ChipSize = 16;
constexpr int32_t CloseButtonKind = 24;
constexpr int32_t NameSizeCode = 1;
constexpr int32_t LargeSizeCode = 3; // the larger-text option's size
constexpr int32_t NameColour = 4;
constexpr int32_t BodyColour = 1;

// Pad bits of the Z, X and C buttons.
constexpr uint32_t PadZ = 0x10;
constexpr uint32_t PadX = 0x20;
constexpr uint32_t PadC = 0x40;

bool KeyDown(uint8_t scanCode) {
    return (inputSnapshot.keys[scanCode] & 0x80) != 0;
}

bool Pressed(int button) {
    return (inputSnapshot.mouseButton[static_cast<size_t>(button)] & MousePressed) != 0;
}

bool ConfirmKeyDown() {
    return KeyDown(scan::Return) || KeyDown(scan::NumpadEnter) || KeyDown(scan::Space);
}

// A position inside the window; the window's corner comes from a script.
int32_t Inside(int32_t corner, int32_t offset) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{corner} + offset, INT32_MIN, INT32_MAX));
}

// The window's one sound: the shared "WindowOpen.wav" as it opens.
void PlayOpenSound() {
    if (SoundEffect* effect = services.effects[EffectWindowOpen].get()) effect->Play();
}

// The name cut to the buffer's 31 bytes, never between the two bytes of a
// Shift-JIS character.
std::string CutName(const char* name) {
    // A null name counts as empty, which SetMessage treats as a text without a speaker.
    std::string_view text = name ? name : "";
    size_t kept = 0;
    while (kept < text.size()) {
        // With 30 single bytes kept, a two-byte character would make 32, over the limit of 31, so
        // the name ends at 30.
        const size_t length = IsShiftJisLeadByte(static_cast<unsigned char>(text[kept])) ? 2 : 1;
        if (kept + length > TalkWindow::MaxNameLength) break;
        kept += length;
    }
    // When the name ends in a lone lead byte, `kept` has counted one byte past the end; the
    // minimum takes that back.
    return std::string(text.substr(0, std::min(kept, text.size())));
}

} // namespace

TalkWindow::TalkWindow() = default;
TalkWindow::~TalkWindow() = default;

// Takes over `effect`: it goes to the object manager, or is deleted when there is none, so callers
// can pass a new object without checking.
void TalkWindow::AddEffect(GameObject* effect) {
    SpawnParams params;
    params.left = left;
    params.top = top;
    params.right = right;
    params.bottom = bottom;
    params.value = 1;
    if (services.objects)
        services.objects->Add(effect, &params);
    else
        delete effect;
}

void TalkWindow::Init(const SpawnParams* params) {
    layer = 6;
    kind = DecorationKind;
    left = params->left;
    top = params->top;
    right = params->right;
    bottom = params->bottom;
    // Rectangles come from scripts: sizes are taken wide, and a size no
    // surface can have leaves the panel empty.
    x = static_cast<int32_t>((int64_t{left} + right) >> 1);
    // x and y are the window's centre, unlike the corners kept in left and top. The sum is taken
    // in 64 bits because two large corners could overflow 32.
    y = static_cast<int32_t>((int64_t{top} + bottom) >> 1);
    const int64_t wide = int64_t{right} - left;
    const int64_t tall = int64_t{bottom} - top;
    const bool drawable =
        wide > 0 && tall > 0 && wide <= Surface::MaxSide && tall <= Surface::MaxSide;
    width = drawable ? static_cast<int32_t>(wide) : 0;
    height = drawable ? static_cast<int32_t>(tall) : 0;
    counter = 0;
    style = params->kind;
    // With a size of 0 the surface may be invalid, so whatever paints on it asks Valid() first.
    surface = std::make_unique<ImageSurface>(width, height, false, true);
    PaintFrame();
    // The cell's origin is its middle, so drawing it at the window's centre lets the stretch grow
    // evenly up and down. It refers to the surface, which has to outlive it.
    panelCell = std::make_unique<AnimCell>(surface.get(), 0, 0, width, height, width / 2,
                                           height / 2, false);
    // Has to follow PaintFrame, since it draws the close button on top of the painted panel.
    CreateContents(params);
    AddEffect(new WindowOpenEffect);
    windowState = WindowOpening;
    PlayOpenSound();
}

void TalkWindow::CreateContents(const SpawnParams*) {
    talkWindow = this;
    nameLabel = nullptr;
    currentName.clear();
    // With no previous name, the first message that has a speaker always gets a label.
    previousName.clear();
    rightLatch = false;
    if (!services.objects) return;
    SpawnParams params;
    params.kind = CloseButtonKind;
    params.x = width - 12;
    params.y = 12;
    params.owner = this;
    closeButton = static_cast<PanelButton*>(services.objects->Add(new PanelButton, &params));
    // While the window stretches only the panel's surface is drawn, so the button is painted into
    // it here. Once the window is open, DrawContents draws the live button instead.
    if (surface->Valid()) closeButton->ButtonDraw(*surface, 0, 0);
}

// Also runs when the window has opened or come back, to remove the button painted into the panel.
// It reads the contrast option each time, so a change shows at the next painting.
void TalkWindow::PaintFrame() {
    if (LiveSettings().highContrastBox && surface->Valid()) {
        // Opaque near-black inside a white line two pixels wide, for the most
        // contrast with the light text over any picture.
        surface->FillRect(0, 0, width, height, 0xFFFF, BlendMode::Copy, FullAlpha);
        // Pure black is the window's see-through colour: the darkest other one.
        surface->FillRect(2, 2, width - 2, height - 2, surface->PackRgb(0, 0, 8), BlendMode::Copy,
                          FullAlpha);
        return;
    }
    PackArchive* data = services.packs[DataPack].get();
    if (!services.animCache || !data || !surface->Valid()) return;
    Animation* chips = services.animCache->LoadFromPack(*data, "WindowChip.ani", false, false);
    if (!chips) return;
    const int32_t w = width;
    const int32_t h = height;
    auto chip = [&](int32_t n, int32_t cx, int32_t cy) {
        chips->DrawFrame(*surface, cx, cy, style, n, BlendMode::Copy, FullAlpha);
    };
    for (int32_t cx = ChipSize; cx < w - ChipSize; cx += ChipSize)
        for (int32_t cy = ChipSize; cy < h - ChipSize; cy += ChipSize)
            chip(8, cx, cy);
    // Stops early, and the last edge chip is then set flush against the corner, so any width
    // works. At 200 pixels the loop ends with the chip at 160, the extra one goes to 168 and
    // overlaps it, and the corner follows at 184.
    for (int32_t cx = ChipSize; cx < w - 2 * ChipSize; cx += ChipSize) {
        chip(4, cx, 0);
        chip(5, cx, h - ChipSize);
    }
    chip(4, w - 2 * ChipSize, 0);
    chip(5, w - 2 * ChipSize, h - ChipSize);
    for (int32_t cy = ChipSize; cy < h - 2 * ChipSize; cy += ChipSize) {
        chip(6, 0, cy);
        chip(7, w - ChipSize, cy);
    }
    chip(6, 0, h - 2 * ChipSize);
    chip(7, w - ChipSize, h - 2 * ChipSize);
    chip(0, 0, 0);
    chip(1, w - ChipSize, 0);
    chip(2, 0, h - ChipSize);
    chip(3, w - ChipSize, h - ChipSize);
    // The chips are now pixels in the surface, so the animation is no longer needed.
    services.animCache->Release(chips);
}

void TalkWindow::Update() {
    // `counter` is the height of the stretch: it climbs while opening or showing and falls while
    // closing or hiding. Only closing ends the object; hiding stops at 0 and keeps everything for
    // Show.
    switch (windowState) {
    case WindowOpening:
        if (++counter >= StretchFrames) {
            windowState = WindowOpen;
            OnOpened();
        }
        break;
    case WindowClosing:
        if (--counter < 1) Kill();
        break;
    case WindowHiding:
        if (--counter < 1) windowState = WindowHidden;
        break;
    case WindowShowing:
        if (++counter >= StretchFrames) {
            windowState = WindowOpen;
            OnShown();
        }
        break;
    default:
        break;
    }
    // Runs in every state, but acts only when the window is hidden or open. A window that finished
    // opening above therefore takes input in this same frame.
    UpdateContents();
}

void TalkWindow::OnOpened() {
    PaintFrame(); // paints over the button drawn into the panel for the stretch
}

void TalkWindow::OnShown() {
    // Paints over the button that OnHide drew into the panel.
    PaintFrame();
}

void TalkWindow::Draw() {
    Display* display = Display::Current();
    if (display && windowState != WindowHidden) {
        if (windowState == WindowOpen) {
            const Rect r = panelCell->GetRect(x, y);
            panelCell->Draw(*display, x, y, BlendMode::Copy, FullAlpha);
            Shadow(Inside(r.left, 4), Inside(r.top, 4), r.right, r.bottom, counter);
        } else {
            // A scale of 256 is full size, so counter 4 gives 128, half the height. The same
            // number is passed as the blend amount, so the panel gets stronger as it grows.
            const int32_t scaleY = counter * 32;
            const Rect r = panelCell->GetScaledRect(x, y, 256, scaleY);
            panelCell->DrawScaled(*display, x, y, 256, scaleY, BlendMode::Darken, scaleY);
            Shadow(Inside(r.left, 4), Inside(r.top, 4), r.right, r.bottom, counter);
        }
    }
    DrawContents();
}

void TalkWindow::Shadow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n) {
    Display* display = Display::Current();
    if (!display) return;
    // Lines are clipped by the blitter; their ends are only kept inside
    // 32 bits for windows placed at the far end of the range.
    auto line = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by, int32_t alpha) {
        auto clamp = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        display->Line(clamp(ax), clamp(ay), clamp(bx), clamp(by), 0, BlendMode::Alpha, alpha);
    };
    display->Lock(1);
    // The shadow starts lower and further right as the stretch grows: for n = 8, half is 4 and the
    // top begins 10 pixels below y1.
    const int64_t half = n >> 1;
    const int64_t top = int64_t{y1} + 6 + half;
    for (int32_t i = 0; i < n; ++i) {
        // For n = 8, `near` runs from 0 to 224 and `far` from 256 down to 32. `far` lines run
        // along the right and bottom sides, fading outwards; `near` lines fill the triangular ends
        // at the top right and bottom left, meeting them along a diagonal.
        const int32_t near = 32 * i;
        const int32_t far = 32 * (n - i);
        line(x2, top + i, int64_t{x2} + n - i, top + i, near);
        line(x1 + half + i, y2, x1 + half + i, int64_t{y2} + n - i, near);
        line(int64_t{x2} + i, top + n - i, int64_t{x2} + i, int64_t{y2} + i + 1, far);
        line(x1 + half + n - i, int64_t{y2} + i, int64_t{x2} + i, int64_t{y2} + i, far);
    }
    // The return for a missing display comes before Lock, so the two calls stay paired.
    display->Unlock(true);
}

void TalkWindow::DrawContents() {
    Display* display = Display::Current();
    if (display && windowState == WindowOpen && closeButton)
        closeButton->ButtonDraw(*display, left, top);
}

bool TalkWindow::Acknowledged() {
    // A left click on the close button belongs to the button and must not turn the page as well.
    if (Pressed(0) && !(closeButton && closeButton->PointerOn(left, top))) return true;
    if (Pressed(1)) return true;
    // Holding the right button acknowledges every frame, but only once the latch is set, that is,
    // after a press seen by the open window.
    if ((inputSnapshot.mouseButton[1] & MouseHeld) && rightLatch) return true;
    if (inputSnapshot.padPressed & (PadZ | PadX)) return true;
    if (ConfirmKeyDown()) return true;
    // Held Ctrl skips through pages: asked of the device, not the snapshot.
    return services.input && services.input->IsKeyDown(scan::LeftControl);
}

void TalkWindow::UpdateContents() {
    if (windowState == WindowHidden) {
        if (Pressed(0) || Pressed(1) || Pressed(2) ||
            (inputSnapshot.padPressed & (PadZ | PadX | PadC)) || ConfirmKeyDown()) {
            // The function returns after this, so the press that brings the window back does not
            // also turn the page.
            Show();
            if (nameLabel) nameLabel->StartAll();
            if (messageText) messageText->StartAll();
            if (waitCursor) waitCursor->Show();
        }
        return;
    }
    // While the window stretches, no input is handled and the latch stays as it was.
    if (windowState != WindowOpen) return;

    if (rightLatch) {
        if (!(inputSnapshot.mouseButton[1] & MouseHeld)) rightLatch = false;
    } else if (Pressed(1)) {
        rightLatch = true;
    }
    // Auto-advance turns a typed page once its voice has ended and a moment passed.
    const bool waiting = LiveSettings().autoAdvance && messageText &&
                         scriptRunState == ScriptRunState::WaitPage && messageText->Typed() &&
                         !messageText->Speaking();
    // Any frame that fails a condition puts the count back to 0, so the pause is always measured
    // without a gap.
    autoAdvanceWait = waiting ? autoAdvanceWait + 1 : 0;
    if (Acknowledged() || autoAdvanceWait >= AutoAdvanceFrames) {
        autoAdvanceWait = 0;
        // Advance comes first in the condition because it does work: it finishes the typing or
        // lays out the next page and returns 0. Only a 1, with the whole text shown, lets the
        // waiting script go on.
        if (messageText && messageText->Advance() == 1 &&
            scriptRunState == ScriptRunState::WaitPage) {
            scriptRunState = ScriptRunState::Run;
        }
    } else if (scriptRunState == ScriptRunState::WaitPage &&
               (Pressed(2) || (inputSnapshot.padPressed & PadC) || KeyDown(scan::Escape))) {
        // Reached only when nothing acknowledged the page in this frame, so turning a page wins
        // over hiding the window.
        Hide();
        HideTexts();
    }
    if (closeButton) closeButton->ButtonUpdate(left, top);
}

void TalkWindow::Notify(int32_t code, GameObject* sender) {
    // Code 1 is a completed click. It hides the window and keeps the page, so the script goes on
    // waiting until the player brings the window back and acknowledges it.
    if (sender != closeButton || code != 1) return;
    Hide();
    HideTexts();
}

void TalkWindow::HideTexts() {
    if (nameLabel) nameLabel->HideAll();
    if (messageText) messageText->HideAll();
    if (waitCursor) waitCursor->Hide();
}

void TalkWindow::Finalize() {
    // The cell refers to the surface, so it goes first.
    panelCell.reset();
    surface.reset();
    OnRelease();
    // A newer window may have taken the slot by now, and its entry must stay.
    if (talkWindow == this) talkWindow = nullptr;
}

void TalkWindow::OnRelease() {}

void TalkWindow::Close() {
    // Starts from full height even if the window was still opening.
    counter = StretchFrames;
    windowState = WindowClosing;
    AddEffect(new WindowCloseEffect);
    OnClose();
}

void TalkWindow::OnClose() {
    inputSnapshot.padPressed &= ~PadX; // the key that closed the window is used up
    if (closeButton) {
        // The button object ends now, but the panel shrinks for some frames more, so its picture
        // is painted into the panel.
        if (surface->Valid()) closeButton->ButtonDraw(*surface, 0, 0);
        closeButton->Kill();
        closeButton = nullptr;
    }
    // Freed at once and not in Finalize, so the slot no longer names a window that is only
    // shrinking.
    if (talkWindow == this) talkWindow = nullptr;
    if (messageText) {
        // The pointer is cleared after the call: MessageText::Close shuts the wait cursor only
        // while messageText still names that text.
        messageText->Close();
        messageText = nullptr;
    }
    if (nameLabel) {
        nameLabel->Close();
        nameLabel = nullptr;
    }
}

// Shrinks like Close, but the close button, the texts and the slot are kept for Show.
void TalkWindow::Hide() {
    counter = StretchFrames;
    windowState = WindowHiding;
    AddEffect(new WindowCloseEffect);
    OnHide();
}

void TalkWindow::OnHide() {
    if (closeButton && surface->Valid()) closeButton->ButtonDraw(*surface, 0, 0);
}

void TalkWindow::Show() {
    // The counter is not set here: hiding has left it at 0, so the window grows from nothing. The
    // opening sound belongs to Init and is not repeated.
    AddEffect(new WindowOpenEffect);
    windowState = WindowShowing;
}

void TalkWindow::SetMessage(const char* name, const char* text) {
    if (messageText) {
        // Must come before messageText is cleared, or the old wait cursor would stay open.
        messageText->Close();
        messageText = nullptr;
    }
    currentName = CutName(name);
    // Recorded before the object manager is checked, so the history gets the line even when no
    // text object can be made.
    StoryHistory().Add(currentName, text ? text : "");
    const bool large = LiveSettings().largeText;
    if (!services.objects) return;
    // While the same speaker goes on, the label is left as it is and does not type itself out
    // again.
    if (currentName != previousName) {
        if (nameLabel) {
            nameLabel->Close();
            nameLabel = nullptr;
        }
        if (!currentName.empty()) {
            const std::string label = "  " + currentName;
            SpawnParams params;
            params.x = Inside(left, 14);
            params.y = Inside(top, 20);
            params.value = NameSizeCode;
            params.style = NameColour;
            // A negative width turns wrapping off, so a name stays on one line.
            params.extra[0] = -1;
            params.extra[3] = large ? 1 : 0;
            params.source = label.c_str();
            nameLabel = static_cast<MessageText*>(services.objects->Add(new MessageText, &params));
        }
        previousName = currentName;
    }
    SpawnParams params;
    params.x = Inside(left, 28);
    // Without a speaker the text moves up to the line the label would have used.
    params.y = Inside(top, currentName.empty() ? 20 : 44);
    params.value = NameSizeCode;
    params.style = BodyColour;
    params.extra[0] = width - 32;
    params.extra[2] = 1;
    params.source = text ? text : "";
    // Declared outside the block because params.source points into it until the text object has
    // been added.
    std::string rewrapped;
    if (large) {
        // The largest font, wrapped anew inside the frame's chips; what the
        // window cannot hold goes on to further pages.
        rewrapped = RewrapDialogue(text ? text : "", width - 32, TextSizes[NameSizeCode].advance,
                                   width - 28 - ChipSize, TextSizes[LargeSizeCode].advance);
        // The enlarged label starts at 20 and is 24 high; with the line gap of 2 the body begins
        // at 46.
        params.y = Inside(top, currentName.empty() ? 20 : 46);
        params.value = LargeSizeCode;
        params.extra[0] = -1;
        // Sets where a page ends. In a window 150 high with a speaker, lines start at 46, 72 and
        // 98; a fourth at 124 would end at 148, past the limit of 144, so it opens the next page.
        params.extra[1] = Inside(top, height - 6);
        params.extra[3] = 1;
        params.source = rewrapped.c_str();
    }
    messageText = static_cast<MessageText*>(services.objects->Add(new MessageText, &params));
    // Comes after Add because the text's first layout loads and starts the voice; only then can
    // Speaking tell whether the page has one.
    Narrator().Page(currentName, text ? text : "", messageText && messageText->Speaking());
    waitCursor = static_cast<WaitCursor*>(services.objects->Add(new WaitCursor, &params));
}

} // namespace torivela
