// Typing and fading of one dialogue cell.
#include "dialogue/GlyphSprite.h"

#include "core/GradientTable.h"
#include "dialogue/WaitCursor.h"
#include "display/Display.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "resource/PackArchive.h"
#include "text/FontCache.h"
#include "text/TextRenderer.h"

#include <algorithm>
#include <cstdio>

namespace torivela {

namespace {

// Dialogue glyphs take the colour ramps made for 24-pixel glyphs, whatever
// their own height.
constexpr int RampGroup = 3;
constexpr int RampsPerGroup = 7;

} // namespace

// Advance 14 and height 18 give "FONT1418a.tfn"; a one-digit size is padded with a zero.
std::string GlyphSprite::FontName(int32_t advance, int32_t height) {
    char name[32];
    std::snprintf(name, sizeof name, "FONT%02d%02da.tfn", advance, height);
    return name;
}

void GlyphSprite::Init(const SpawnParams* params) {
    layer = 6;
    x = params->x;
    y = params->y;
    advance = params->value;
    height = params->style;
    counter = params->extra[0];
    colour = params->extra[1];
    cursorFollows = params->extra[2] != 0;
    state = GlyphWaiting;
    if (params->source) {
        const auto* bytes = static_cast<const char*>(params->source);
        // An empty source may hold nothing beyond its terminator, so the second byte is read only
        // after a non-zero first. The third byte of `cell` stays zero and ends the string for
        // DrawText.
        cell[0] = bytes[0];
        cell[1] = bytes[0] != 0 ? bytes[1] : '\0';
    }
    PackArchive* data = services.packs[DataPack].get();
    if (services.fontCache && data)
        font = services.fontCache->Load(*data, FontName(advance, height));
}

void GlyphSprite::Finalize() {
    if (font && services.fontCache) services.fontCache->Release(font);
    font = nullptr;
}

// One counter serves as delay, then as alpha. A delay of 3 counts down for three updates and the
// fourth starts the fade, which takes 16 updates to reach 256. Fading out from there takes 8.
// Nothing in this class starts a fade-out; the leaving and hiding states are set from outside it.
void GlyphSprite::Update() {
    switch (state) {
    case GlyphWaiting:
        if (counter > 0) {
            --counter;
        } else {
            // The wait cursor moves as the cell's turn comes, so it keeps pace with the typing.
            if (cursorFollows && waitCursor) waitCursor->MoveTo(x, y);
            state = GlyphAppearing;
            counter = 0;
        }
        break;
    case GlyphAppearing:
        counter += 16;
        if (counter >= 256) state = GlyphShown;
        break;
    case GlyphLeaving:
        counter -= 32;
        if (counter <= 0) Kill();
        break;
    case GlyphHiding:
        counter -= 32;
        if (counter <= 0) state = GlyphHidden;
        break;
    default:
        break;
    }
}

void GlyphSprite::Draw() {
    // Relies on the order of GlyphState: the visible states lie together between appearing and
    // hiding.
    if (state < GlyphAppearing || state > GlyphHiding) return;
    Display* display = Display::Current();
    if (!display || !font) return;
    // Clamping keeps an out-of-range colour within this group's ramps, 21 to 27.
    const int ramp = RampGroup * RampsPerGroup + std::clamp(colour, 0, RampsPerGroup - 1);
    DrawText(font, *display, cell, x, y, gradientTable[static_cast<size_t>(ramp)], counter);
}

} // namespace torivela
