// The flying announcement words of the stage flow.
#include "battle/Announcement.h"

#include "blit/BlendMode.h"
#include "core/MathTables.h"
#include "display/Display.h"
#include "framework/ScreenCapture.h"

#include <cstring>

namespace torivela {

namespace {

// Spaces the letters of a word evenly on a line through the screen centre and animates it by
// changing only the line's angle and the spacing, which speed holds at 256 to the pixel. Init
// turns the text into glyph cells, Update steps angle, speed and counter through the four states,
// and Draw places and blends the cells from those values. Each timed change of state puts counter
// back to 0, because the next state counts from there and Draw fades by it.
enum AnnouncementState : int32_t { Converge = 0, Spread = 1, Hold = 2, FlyApart = 3 };
constexpr int32_t ConvergeUpdates = 32;
constexpr int32_t SpreadUpdates = 24;
constexpr int32_t FlyApartUpdates = 32;

} // namespace

void Announcement::Init(const SpawnParams* params) {
    layer = 6;
    angle = 128;
    speed = 65536;
    holdTime = params ? params->value : 0;
    if (PackArchive* pack = DataPackArchive())
        font = std::make_unique<BitmapFont>(*pack, FontName, 12, 16, false, true);
    else
        font = std::make_unique<BitmapFont>();
    const auto* text = params ? static_cast<const char*>(params->source) : nullptr;
    // Text beyond MaxLength is cut; a null text gives length 0 and draws nothing.
    length = text ? static_cast<int32_t>(strnlen(text, MaxLength)) : 0;
    for (int32_t i = 0; i < length; ++i)
        glyphs[static_cast<size_t>(i)] = font->CentredCell(static_cast<uint8_t>(text[i]));
}

void Announcement::Finalize() {
    glyphs.fill(AnimCell());
    font.reset();
}

void Announcement::Update() {
    switch (state) {
    case Converge:
        angle = (angle + 4) & 255;
        // 32 steps of 2048 use up exactly the 65536 set in Init, while 32 turns of 4 bring the
        // angle from 128 round to 0, so the letters meet in one point on a level line.
        speed -= 2048;
        if (++counter == ConvergeUpdates) {
            counter = 0;
            state = Spread;
        }
        break;
    case Spread:
        // 24 steps of 256 open the spacing to 6144, which is 24 pixels per letter.
        speed += 256;
        if (++counter == SpreadUpdates) {
            counter = 0;
            state = Hold;
        }
        break;
    case Hold:
        if (++counter == holdTime) {
            counter = 0;
            state = FlyApart;
        }
        break;
    case FlyApart:
        ++counter;
        speed += counter * 64;
        if (counter == FlyApartUpdates) Kill();
        break;
    default:
        break;
    }
}

int32_t Announcement::Offset(int32_t i) const {
    // Centres the word: of 7 letters, index 3 gets 3 * speed - 6 * speed / 2 = 0.
    return speed * i - ((length - 1) * speed) / 2;
}

int32_t Announcement::CharacterX(int32_t i) const {
    return (((Maths().cosine[static_cast<size_t>(angle & 255)] * Offset(i)) >> 8) + 320 * 256) >> 8;
}

int32_t Announcement::CharacterY(int32_t i) const {
    return (((Maths().sine[static_cast<size_t>(angle & 255)] * Offset(i)) >> 8) + 240 * 256) >> 8;
}

void Announcement::Draw() {
    Display* display = BackBuffer();
    if (!display) return;
    for (int32_t i = 0; i < length; ++i) {
        const AnimCell& glyph = glyphs[static_cast<size_t>(i)];
        const int32_t px = CharacterX(i);
        const int32_t py = CharacterY(i);
        if (state == Converge) {
            // Falls from 1280 at the widest spacing toward 256 as the letters meet.
            const int32_t scale = speed / 64 + 256;
            glyph.DrawScaled(*display, px, py, scale, scale, BlendMode::Darken, counter * 8);
        } else if (state == FlyApart) {
            glyph.Draw(*display, px, py, BlendMode::Alpha, (32 - counter) * 8);
        } else {
            glyph.Draw(*display, px, py, BlendMode::Copy, FullAlpha);
        }
    }
}

} // namespace torivela
