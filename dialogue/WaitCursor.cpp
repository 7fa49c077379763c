// The pulsing wait cursor and its collapsing trail.
#include "dialogue/WaitCursor.h"

#include "blit/BlendMode.h"
#include "display/Display.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"

namespace torivela {

namespace {

// Runs a box whose alpha follows a small state machine, one step per Update, and spawns a separate
// trail object whenever the box is placed or moved. Show, Hide and Close only set the state, so
// the fade itself happens over later updates. Cursor and trail draw through the same helper, which
// fixes the bottom edge and lets the caller choose the top.
constexpr int32_t TrailFrames = 16;
// The trail's offsets add up to 16 + 15 + ... + 1 = 136 over its life.
constexpr int32_t TrailTotalOffset = 136;

void AddTrail(int32_t x, int32_t y) {
    if (!services.objects) return;
    SpawnParams params;
    params.x = x;
    params.y = y;
    services.objects->Add(new CursorTrail, &params);
}

} // namespace

void DrawCursorBox(int32_t x, int32_t top, int32_t y, int32_t alpha) {
    Display* display = Display::Current();
    if (!display) return;
    display->Gradient(x, top, x + WaitCursor::Width, y + WaitCursor::Height, 255, 255, 255, 128,
                      128, 128, BlendMode::Alpha, alpha);
}

void WaitCursor::Init(const SpawnParams* params) {
    layer = 6;
    x = params->x;
    y = params->y;
    alpha = 64;
    step = 4;
    state = CursorPulsing;
    AddTrail(x, y);
}

void WaitCursor::Finalize() {
    // Another cursor may hold the slot by now, so it is cleared only when it still points here.
    if (waitCursor == this) waitCursor = nullptr;
}

void WaitCursor::MoveTo(int32_t newX, int32_t newY) {
    x = newX;
    y = newY;
    AddTrail(x, y);
}

void WaitCursor::Update() {
    switch (state) {
    case CursorPulsing:
        alpha += step;
        // Equality is enough because alpha starts at 64 and moves by 4, so it lands exactly on 64
        // and 192, 32 frames apart.
        if (alpha == 64 || alpha == 192) step = -step;
        break;
    case CursorClosing:
        alpha -= 16;
        if (alpha <= 0) Kill();
        break;
    case CursorHiding:
        alpha -= 16;
        if (alpha <= 0) {
            alpha = 0;
            state = CursorHidden;
        }
        break;
    case CursorShowing:
        alpha += 16;
        if (alpha >= 64) {
            // The pulse must resume at exactly 64 and rising: a step of -4 kept from before hiding
            // would carry alpha down past both turning points.
            alpha = 64;
            step = 4;
            state = CursorPulsing;
        }
        break;
    default:
        break;
    }
}

void WaitCursor::Draw() {
    DrawCursorBox(x, y, y, alpha);
}

void CursorTrail::Init(const SpawnParams* params) {
    layer = 6;
    x = params->x;
    y = params->y;
    offset = 0;
    counter = TrailFrames;
}

void CursorTrail::Update() {
    offset += counter;
    --counter;
    if (counter == 0) Kill();
}

void CursorTrail::Draw() {
    // After four updates offset is 16 + 15 + 14 + 13 = 58, so the top is 58 * 20 / 136 = 8 pixels
    // down and alpha is 12 * 8 = 96.
    DrawCursorBox(x, y + offset * WaitCursor::Height / TrailTotalOffset, y, counter * 8);
}

} // namespace torivela
