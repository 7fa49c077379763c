// The options panel: its frame, rows, input and drawing.
#include "dialogue/OptionsPanel.h"

#include "anim/AnimCache.h"
#include "blit/BlendMode.h"
#include "core/GradientTable.h"
#include "display/Display.h"
#include "display/ImageSurface.h"
#include "framework/GameServices.h"
#include "framework/InputSnapshot.h"
#include "framework/ReadAloud.h"
#include "framework/Settings.h"
#include "input/InputSystem.h"
#include "input/ScanCodes.h"
#include "resource/PackArchive.h"
#include "text/FontCache.h"
#include "text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torivela {

namespace {

// Runs the options list as a modal panel: Open loads the fonts and paints the frame, Update turns
// one input snapshot into row moves, setting changes or closing, and Draw paints the result. Input
// and drawing share two indices, the selected row and the first row shown, and both place rows
// through RowRect, so what is clicked matches what is seen. Close gives the fonts back but keeps
// the painted frame and both indices for the next opening. The gear button needs no panel object
// and works from the snapshot alone.
constexpr int32_t ChipSize = 16;
constexpr int32_t FrameStyle = 0;
// Ramps of the dialogue text: the group made for 24-pixel glyphs, as the talk
// window's glyphs use it; body and name colours.
constexpr int32_t RampGroup = 3;
constexpr int32_t RampsPerGroup = 7;
constexpr int32_t BodyColour = 1;
constexpr int32_t NameColour = 4;
constexpr const char* RowFontName = "FONT1418a.tfn";
constexpr const char* TitleFontName = "FONT2024a.tfn";

// Controller bits of the frame's button masks: the four directions, A, B, Start.
constexpr uint32_t PadUp = 0x1;
constexpr uint32_t PadDown = 0x2;
constexpr uint32_t PadLeft = 0x4;
constexpr uint32_t PadRight = 0x8;
constexpr uint32_t PadA = 0x10;
constexpr uint32_t PadB = 0x20;
constexpr uint32_t PadStart = 0x10u << 7;

bool KeyPressed(uint8_t code) {
    return (inputSnapshot.keys[code] & 0x80) != 0;
}

bool Clicked(int button) {
    return (inputSnapshot.mouseButton[static_cast<size_t>(button)] & MousePressed) != 0;
}

// Right and bottom edges are outside, so a pixel on the border of two stacked rows belongs to just
// one of them.
bool Inside(const Rect& r, int32_t x, int32_t y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

void Text(FontFile* font, Display& display, const std::string& text, int32_t x, int32_t y,
          int32_t colour) {
    // A font that could not be loaded leaves its text out; the panel still takes input.
    if (!font) return;
    // The table is flat, seven ramps to a group: body text uses 3 * 7 + 1 = 22 and names 3 * 7 + 4
    // = 25.
    const auto& ramp = gradientTable[static_cast<size_t>(RampGroup * RampsPerGroup + colour)];
    DrawText(font, display, text.c_str(), x, y, ramp, OpaqueTextAlpha);
}

} // namespace

// Defined here because the header only forward-declares ImageSurface, and the unique_ptr holding
// the frame needs the complete type to destroy it.
OptionsPanel::OptionsPanel() = default;

OptionsPanel::~OptionsPanel() {
    ReleaseFonts();
}

// F1 and Start also close the panel in UpdateInput, so calling Open and then Update on the same
// snapshot would shut it again at once.
bool OptionsPanel::OpenPressed() {
    return KeyPressed(scan::F1) || (inputSnapshot.padPressed & PadStart);
}

bool OptionsPanel::GearClicked() {
    return Clicked(0) && Inside(GearRect(), inputSnapshot.mouseX, inputSnapshot.mouseY);
}

namespace {

// One row's run of the gear's pixels: [left, right) on row y.
struct GearSpan {
    int32_t y;
    int32_t left;
    int32_t right;
};

// Eight teeth round a ring, as runs of pixels, worked out once.
const std::vector<GearSpan>& GearSpans() {
    static const std::vector<GearSpan> spans = [] {
        std::vector<GearSpan> found;
        const Rect r = OptionsPanel::GearRect();
        // The half pixel puts the centre between pixel indices: columns 600 to 631 have their
        // middle at 615.5.
        const double cx = (r.left + r.right) / 2.0 - 0.5;
        const double cy = (r.top + r.bottom) / 2.0 - 0.5;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            int32_t start = -1;
            // Runs one step past the right edge, where `on` is forced false, so a run touching the
            // edge is still closed and stored.
            for (int32_t x = r.left; x <= r.right; ++x) {
                const double dx = x - cx, dy = y - cy;
                const double d = std::sqrt(dx * dx + dy * dy);
                // The angle in eighths of a turn, shifted by 8 to stay positive. The first half of
                // each eighth is a tooth: 11.25 degrees gives 8.25, a tooth, and 33.75 degrees
                // gives 8.75, a gap.
                const double turn = std::atan2(dy, dx) / (2 * 3.14159265358979) * 8 + 8;
                const bool tooth = turn - std::floor(turn) < 0.5;
                // Within 4.5 pixels of the centre is the hole, up to 10.5 the solid ring, and up
                // to 14.5 the teeth alone.
                const bool on = x < r.right && d >= 4.5 && (d <= 10.5 || (tooth && d <= 14.5));
                if (on && start < 0) start = x;
                if (!on && start >= 0) {
                    found.push_back({y, start, x});
                    start = -1;
                }
            }
        }
        return found;
    }();
    return spans;
}

} // namespace

void OptionsPanel::DrawGear() {
    Display* display = Display::Current();
    if (!display) return;
    const bool hovered = Inside(GearRect(), inputSnapshot.mouseX, inputSnapshot.mouseY);
    // A dark shadow, then the gear.
    for (int32_t pass = 0; pass < 2; ++pass) {
        const int32_t shift = pass == 0 ? 1 : 0;
        const uint32_t colour = pass == 0 ? 0 : 0xFFFF;
        const int32_t alpha = pass == 0 ? 160 : (hovered ? 256 : 200);
        for (const GearSpan& span : GearSpans())
            display->FillRect(span.left + shift, span.y + shift, span.right + shift,
                              span.y + 1 + shift, colour, BlendMode::Alpha, alpha);
    }
}

// Takes a place on the screen, not a row index; callers add `first` to get the row. Slot 0 covers
// y 48 to 66.
Rect OptionsPanel::RowRect(int32_t slot) {
    const int32_t top = RowTop + slot * RowHeight;
    return {Left + 12, top, Left + Width - 12, top + RowHeight};
}

void OptionsPanel::Open() {
    open = true;
    // Selecting the remembered row again brings `first` back into the range that shows it.
    Select(selected);
    // Buttons already held on opening count as old, so a direction must be let go and pressed
    // again before it moves anything.
    padBefore = inputSnapshot.padHeld | inputSnapshot.padDirections;
    PackArchive* data = services.packs[DataPack].get();
    if (services.fontCache && data) {
        if (!rowFont) rowFont = services.fontCache->Load(*data, RowFontName);
        if (!titleFont) titleFont = services.fontCache->Load(*data, TitleFontName);
    }
    if (!frame) frame = PaintChipFrame(Width, Height);
}

void OptionsPanel::Select(int32_t row) {
    selected = row;
    // Moves the list no further than needed to show the row. With 21 rows visible, row 22 allows
    // `first` from 2 to 22, so a list at 0 scrolls to 2; wrapping round to row 0 forces it to 0.
    first = std::clamp(first, std::max(0, selected - VisibleRows + 1), selected);
}

void OptionsPanel::Close() {
    open = false;
    // Forgetting the last spoken row makes the next opening read its row aloud even if nothing
    // changed.
    spokenRow.clear();
    note.reset();
    ReleaseFonts();
}

// Runs from both Close and the destructor; clearing the pointers keeps a font from being released
// twice and makes Open load it again.
void OptionsPanel::ReleaseFonts() {
    if (services.fontCache) {
        if (rowFont) services.fontCache->Release(rowFont);
        if (titleFont) services.fontCache->Release(titleFont);
    }
    rowFont = titleFont = nullptr;
}

// Returns the surface even when the chips cannot be loaded, so callers check Valid rather than
// expect a picture.
std::unique_ptr<ImageSurface> PaintChipFrame(int32_t w, int32_t h) {
    auto frame = std::make_unique<ImageSurface>(w, h, false, false);
    PackArchive* data = services.packs[DataPack].get();
    if (!services.animCache || !data || !frame->Valid()) return frame;
    Animation* chips = services.animCache->LoadFromPack(*data, "WindowChip.ani", false, false);
    if (!chips) return frame;
    auto chip = [&](int32_t n, int32_t cx, int32_t cy) {
        chips->DrawFrame(*frame, cx, cy, FrameStyle, n, BlendMode::Copy, FullAlpha);
    };
    // Inside first, then edges, then corners: when a size is no multiple of 16 the last chip of a
    // run overlaps the border, and the later chips cover it. At width 40 the inner chip spans 16
    // to 31 while the right edge starts at 24.
    for (int32_t cx = ChipSize; cx < w - ChipSize; cx += ChipSize)
        for (int32_t cy = ChipSize; cy < h - ChipSize; cy += ChipSize)
            chip(8, cx, cy);
    for (int32_t cx = ChipSize; cx < w - ChipSize; cx += ChipSize) {
        chip(4, cx, 0);
        chip(5, cx, h - ChipSize);
    }
    for (int32_t cy = ChipSize; cy < h - ChipSize; cy += ChipSize) {
        chip(6, 0, cy);
        chip(7, w - ChipSize, cy);
    }
    chip(0, 0, 0);
    chip(1, w - ChipSize, 0);
    chip(2, 0, h - ChipSize);
    chip(3, w - ChipSize, h - ChipSize);
    services.animCache->Release(chips);
    return frame;
}

void OptionsPanel::Update(Settings& settings, const std::function<void(const Settings&)>& changed) {
    // Input goes first so that the value spoken is the one just set, and `open` is tested
    // afterwards because the input may have closed the panel.
    UpdateInput(settings, changed);
    if (!open || !LiveSettings().readAloud) return;
    // The row under the player's hand and its value, said when either changes.
    const bool japanese = settings.language == "ja";
    const auto row = static_cast<SettingRow>(selected);
    const std::string label = RowLabel(row, japanese);
    const std::string value = RowValue(row, settings, japanese);
    if (label + '\t' + value == spokenRow) return;
    spokenRow = label + '\t' + value;
    Narrator().Row(label, value);
}

void OptionsPanel::UpdateInput(Settings& settings,
                               const std::function<void(const Settings&)>& changed) {
    if (!open) return;
    const uint32_t pad = inputSnapshot.padHeld | inputSnapshot.padDirections;
    // Keeps the bits that are new this frame: 0x2 before and 0x6 now leaves 0x4, so Left acts once
    // and the held Down does not repeat.
    const uint32_t padDown = pad & ~padBefore;
    padBefore = pad;
    if (KeyPressed(scan::F1) || KeyPressed(scan::Escape) ||
        (inputSnapshot.padPressed & (PadStart | PadB))) {
        Close();
        return;
    }
    const auto change = [&](int32_t step) {
        // ChangeRow edits the settings in place, so the copy for the callback has to be taken
        // first.
        const Settings before = settings;
        if (ChangeRow(static_cast<SettingRow>(selected), step, settings) && changed)
            changed(before);
    };
    // Adding the count before subtracting one keeps the left side of % from going negative, so Up
    // on row 0 lands on the last row. A Left or Right in the same frame then acts on the newly
    // selected row.
    if (padDown & PadUp) Select((selected + SettingRowCount - 1) % SettingRowCount);
    if (padDown & PadDown) Select((selected + 1) % SettingRowCount);
    if (padDown & PadLeft) change(-1);
    if (padDown & PadRight) change(1);
    if (KeyPressed(scan::Return) || KeyPressed(scan::NumpadEnter) ||
        (inputSnapshot.padPressed & PadA))
        change(0);

    const int32_t mx = inputSnapshot.mouseX;
    const int32_t my = inputSnapshot.mouseY;
    int32_t pointed = -1;
    const int32_t shown = std::min(VisibleRows, SettingRowCount - first);
    for (int32_t slot = 0; slot < shown; ++slot) {
        if (Inside(RowRect(slot), mx, my)) pointed = first + slot;
    }
    // A pointer the d-pad nudges does not pick the row the d-pad just picked.
    const bool padMoving = (pad & (PadUp | PadDown | PadLeft | PadRight)) != 0;
    // Needs real mouse movement, or a resting pointer would take the selection back each frame.
    // The row is already in view, so no scrolling is needed.
    if (inputSnapshot.mouseMoved && pointed >= 0 && !padMoving) selected = pointed;
    // The controller's A also clicks where its pointer is: A counts once, as A.
    if (Clicked(0) && !(inputSnapshot.padPressed & PadA)) {
        if (!Inside({Left, Top, Left + Width, Top + Height}, mx, my)) {
            Close();
            return;
        }
        // The marks above and below the list scroll it.
        if (mx >= Left + Width - 20 && mx < Left + Width) {
            if (my >= RowTop && my < RowTop + RowHeight && first > 0) --first;
            const int32_t last = RowTop + (VisibleRows - 1) * RowHeight;
            if (my >= last && my < last + RowHeight && first + VisibleRows < SettingRowCount)
                ++first;
        }
        // Columns 356 to 375 step back, 520 to 539 step forward, and the value between them passes
        // step 0; elsewhere the click just selects. With `first` at 0, clicking row 20 gives
        // min(22, count) - 21, so the list moves to 1 if a row 21 exists.
        if (pointed >= 0) {
            selected = pointed;
            if (mx >= LessX && mx < LessX + ArrowWidth)
                change(-1);
            else if (mx >= MoreX && mx < MoreX + ArrowWidth)
                change(1);
            else if (mx >= LessX + ArrowWidth && mx < MoreX)
                change(0);
            // A click brings the row below into view, so clicking the
            // lowest shown row walks down the list.
            first = std::max(first, std::min(pointed + 2, SettingRowCount) - VisibleRows);
        }
    }
}

void OptionsPanel::Draw(const Settings& settings) {
    Display* display = Display::Current();
    if (!open || !display) return;
    const bool japanese = settings.language == "ja";
    display->FillRect(0, 0, 640, 480, 0, BlendMode::Alpha, 96);
    if (frame && frame->Valid()) frame->Draw(*display, Left, Top, BlendMode::Copy, FullAlpha);
    display->RectOutline(Left, Top, Left + Width, Top + Height, 0, BlendMode::Alpha, 128);
    Text(titleFont, *display, PanelText(PanelWord::Title, japanese), Left + 24, Top + 10,
         NameColour);
    Text(rowFont, *display, PanelText(PanelWord::Help, japanese), Left + 220, Top + 14, BodyColour);
    const int32_t shown = std::min(VisibleRows, SettingRowCount - first);
    for (int32_t slot = 0; slot < shown; ++slot) {
        const int32_t row = first + slot;
        const Rect r = RowRect(slot);
        const int32_t textY = r.top + (RowHeight - 18) / 2;
        const bool current = row == selected;
        if (current) display->FillRect(r, 0xFFFF, BlendMode::Alpha, 48);
        const int32_t colour = current ? NameColour : BodyColour;
        const auto which = static_cast<SettingRow>(row);
        Text(rowFont, *display, RowLabel(which, japanese), Left + 24, textY, colour);
        // These two rows get no arrows, though their RowValue text is still drawn.
        const bool action = which == SettingRow::ResetControls || which == SettingRow::ResetAll;
        if (!action) {
            Text(rowFont, *display, "<", LessX + 6, textY, colour);
            Text(rowFont, *display, ">", MoreX + 6, textY, colour);
        }
        Text(rowFont, *display, RowValue(which, settings, japanese), LessX + ArrowWidth + 12, textY,
             colour);
    }
    // Marks that more rows are above or below, beside the first and last row shown.
    if (first > 0) Text(rowFont, *display, "^", Left + Width - 14, RowTop, BodyColour);
    if (first + shown < SettingRowCount)
        Text(rowFont, *display, "v", Left + Width - 14, RowTop + (shown - 1) * RowHeight,
             BodyColour);
    // Measured from the full 21 places, not from the rows shown, so the note stays at y 449
    // however short the list is.
    const int32_t footY = RowTop + VisibleRows * RowHeight + 2;
    if (note) Text(rowFont, *display, PanelText(*note, japanese), Left + 24, footY, NameColour);
}

} // namespace torivela
