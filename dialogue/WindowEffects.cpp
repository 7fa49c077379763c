// The talk window's opening and closing decorations.
#include "dialogue/WindowEffects.h"

#include "blit/BlendMode.h"
#include "core/MathTables.h"
#include "core/PixelFormat.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"

#include <algorithm>
#include <cstdlib>

namespace torivela {

namespace {

// Animates the window's stretch by spawning one short-lived outline per frame. The opening and
// closing effects draw nothing themselves: each Update works out the current box or line and hands
// it to the object manager as a FadingBox or FadingLine. Those then fade on their own, so earlier
// outlines can linger behind the newest one and outlive the effect that made them.
constexpr int32_t StretchSteps = 8;
constexpr int32_t LineSteps = 16;
constexpr int32_t FadeStep = 16;

// Adds a fading box or line over (left, top)-(right, bottom).
template <typename Decoration>
void AddDecoration(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour,
                   int32_t value = 0) {
    // Both decorations use the same four fields, as box corners or as line end points; value
    // matters only to FadingBox, which takes it as its starting alpha.
    if (!services.objects) return;
    SpawnParams params;
    params.left = left;
    params.top = top;
    params.right = right;
    params.bottom = bottom;
    params.colour = colour;
    params.value = value;
    services.objects->Add(new Decoration, &params);
}

void AddBox(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
    AddDecoration<FadingBox>(left, top, right, bottom, colour, FullAlpha);
}

void AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    AddDecoration<FadingLine>(x1, y1, x2, y2, colour);
}

// The box of stretch step `step` (of 16): its top and bottom edges move in
// from the rectangle's. Rectangles come from scripts, so the arithmetic is
// wide; both edges lie between top and bottom.
void AddStretchBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t step,
                   uint16_t colour) {
    // For top 100 and bottom 260, step 4 gives d = 40 and a box from 140 to 220. Step 8 puts both
    // edges on 180, and beyond it they cross: step 12 gives 220 and 140.
    const int64_t d = (int64_t{bottom} - top) * step / 16;
    AddBox(left, static_cast<int32_t>(top + d), right, static_cast<int32_t>(bottom - d), colour);
}

} // namespace

void WindowOpenEffect::Init(const SpawnParams* params) {
    layer = 6;
    kind = DecorationKind;
    left = params->left;
    top = params->top;
    right = params->right;
    bottom = params->bottom;
    // Starting at 8 begins on the middle line and only grows; starting at 0 first closes in from
    // the full rectangle, for sixteen boxes instead of eight.
    counter = params->value == 1 ? StretchSteps : 0;
}

void WindowOpenEffect::Update() {
    // Grey is 0 at the middle line and rises by 32 a step to 224 at counter 15. The cap is needed
    // for counter 0, where 8 * 32 = 256 would not fit a colour channel.
    const int32_t grey = std::min(std::abs(counter - StretchSteps) * 32, 255);
    AddStretchBox(left, top, right, bottom, counter, PackRgb(grey, grey, grey));
    if (++counter >= 2 * StretchSteps) Kill();
}

void WindowCloseEffect::Init(const SpawnParams* params) {
    layer = 6;
    kind = DecorationKind;
    left = params->left;
    top = params->top;
    right = params->right;
    bottom = params->bottom;
    x = static_cast<int32_t>((int64_t{left} + right) >> 1);
    y = static_cast<int32_t>((int64_t{top} + bottom) >> 1);
    angle = 128;
    halfWidth = static_cast<int32_t>((int64_t{right} - left) >> 1);
    counter = 0;
    phase = 0;
}

void WindowCloseEffect::Update() {
    const uint16_t white = PackRgb(255, 255, 255);
    if (phase == 0) {
        AddStretchBox(left, top, right, bottom, counter, white);
        if (++counter >= StretchSteps) {
            // The counter changes meaning here, from boxes drawn upwards to lines left downwards;
            // the first line comes on the next update.
            counter = LineSteps;
            phase = 1;
        }
        return;
    }
    const MathTables& maths = Maths();
    // Reach shrinks linearly with the counter: a halfWidth of 160 gives 2560 for the first line
    // and 160 for the last. The product is 64-bit so that wide rectangles cannot overflow before
    // the shift scales it down.
    const int64_t reach = int64_t{halfWidth} * counter;
    const auto dx =
        static_cast<int32_t>((maths.cosine[static_cast<size_t>(angle & 255)] * reach) >> 12);
    const auto dy =
        static_cast<int32_t>((maths.sine[static_cast<size_t>(angle & 255)] * reach) >> 12);
    // Adding and subtracting the same offsets keeps every line centred on (x, y).
    AddLine(x + dx, y + dy, x - dx, y - dy, white);
    if (--counter <= 0) Kill();
}

void FadingBox::Init(const SpawnParams* params) {
    layer = 6;
    kind = DecorationKind;
    left = params->left;
    top = params->top;
    right = params->right;
    bottom = params->bottom;
    alpha = params->value;
    colour = static_cast<uint32_t>(params->colour) & 0xFFFF;
}

void FadingBox::Update() {
    // The fade comes before the test, so a box started with alpha 16 or less is killed on its
    // first update.
    alpha -= FadeStep;
    if (alpha <= 0) Kill();
}

void FadingBox::Draw() {
    if (Display* display = Display::Current())
        display->RectOutline(left, top, right, bottom, colour, BlendMode::Add, alpha);
}

void FadingLine::Init(const SpawnParams* params) {
    layer = 6;
    kind = DecorationKind;
    x1 = params->left;
    y1 = params->top;
    x2 = params->right;
    y2 = params->bottom;
    colour = static_cast<uint32_t>(params->colour) & 0xFFFF;
    // Lines ignore params->value, which is why AddLine can leave it at its default of 0.
    alpha = FullAlpha;
}

void FadingLine::Update() {
    alpha -= FadeStep;
    if (alpha <= 0) Kill();
}

void FadingLine::Draw() {
    if (Display* display = Display::Current())
        display->Line(x1, y1, x2, y2, colour, BlendMode::Add, alpha);
}

} // namespace torivela
