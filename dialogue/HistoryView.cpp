// The history view: its lines, scrolling, input and drawing.
#include "dialogue/HistoryView.h"

#include "blit/BlendMode.h"
#include "core/GradientTable.h"
#include "dialogue/LargeText.h"
#include "dialogue/OptionsPanel.h"
#include "display/Display.h"
#include "display/ImageSurface.h"
#include "framework/DialogueHistory.h"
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
#include <functional>
#include <string>
#include <vector>

namespace torivela {

namespace {

constexpr int32_t RampGroup = 3;
// Speakers take the ramps made for 18-pixel glyphs, this font's height, so
// their colour runs its whole length and stands out from the text.
constexpr int32_t NameRampGroup = 1;
constexpr int32_t RampsPerGroup = 7;
constexpr int32_t BodyColour = 1;
constexpr int32_t NameColour = 4;
constexpr const char* FontName = "FONT1418a.tfn";
// Larger text: the largest font, on lines wrapped anew.
constexpr const char* LargeFontName = "FONT2024a.tfn";
constexpr int32_t LargeAdvance = 20;
constexpr int32_t LargeLineHeight = 26;
// The width the story's pages were wrapped for (the talk window's body).
constexpr int32_t PageWrapWidth = 544;
constexpr int32_t PageAdvance = 14;
constexpr uint32_t PadUp = 0x1;
constexpr uint32_t PadDown = 0x2;
constexpr uint32_t PadB = 0x20;
// The controller's Back button. Its left shoulder is the game's skip button
// (the same input as Left Ctrl), so a held skip must not open the history.
constexpr uint32_t PadBack = 0x10u << 6;
constexpr int32_t TextTop = HistoryView::Top + 16;
constexpr int32_t TextIndent = 40;

int32_t LineHeightFor(bool large) {
    return large ? LargeLineHeight : HistoryView::LineHeight;
}

int32_t VisibleLinesFor(bool large) {
    return (HistoryView::Height - 32) / LineHeightFor(large);
}

bool KeyPressed(uint8_t code) {
    return (inputSnapshot.keys[code] & 0x80) != 0;
}

// A page's lines wrapped anew for the larger text within the view's frame.
std::vector<std::string> LargeLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "@n" : "") + lines[i];
    const std::string wrapped = RewrapDialogue(joined, PageWrapWidth, PageAdvance,
                                               HistoryView::Width - TextIndent - 16, LargeAdvance);
    return PlainLines(wrapped);
}

// Calls `line(colour, text)` for every line the history shows, oldest first: a
// page's speaker, then its text cut to the view's width at cell boundaries
// (or, with larger text, wrapped anew).
void ForEachLine(const DialogueHistory& history, bool large,
                 const std::function<void(int32_t, const std::string&)>& line,
                 const std::function<void(size_t)>& pageStarts = {}) {
    const size_t width = size_t{HistoryView::LineCells} * 2;
    for (size_t i = 0; i < history.Size(); ++i) {
        const HistoryPage& page = history.Page(i);
        if (pageStarts) pageStarts(i);
        if (!page.speaker.empty()) line(NameColour, page.speaker);
        if (large) {
            for (const std::string& text : LargeLines(page.lines))
                line(BodyColour, text);
            continue;
        }
        for (const std::string& text : page.lines) {
            for (size_t at = 0; at < text.size() || at == 0; at += width) {
                line(BodyColour, text.substr(at, width));
                if (text.empty()) break;
            }
        }
    }
}

} // namespace

HistoryView::HistoryView() = default;

HistoryView::~HistoryView() {
    if (font && services.fontCache) services.fontCache->Release(font);
}

bool HistoryView::OpenPressed() {
    return KeyPressed(scan::PageUp) || (inputSnapshot.padPressed & PadBack) ||
           inputSnapshot.wheel > 0;
}

int32_t HistoryView::LineCount(const DialogueHistory& history) const {
    int32_t count = 0;
    ForEachLine(history, large, [&](int32_t, const std::string&) { ++count; });
    return count;
}

void HistoryView::Open(const DialogueHistory&) {
    open = true;
    scroll = 0;
    spokenPage = -1;
    padBefore = inputSnapshot.padHeld | inputSnapshot.padDirections;
    PackArchive* data = services.packs[DataPack].get();
    if (font && large != LiveSettings().largeText && services.fontCache) {
        services.fontCache->Release(font);
        font = nullptr;
    }
    large = LiveSettings().largeText;
    if (!font && services.fontCache && data)
        font = services.fontCache->Load(*data, large ? LargeFontName : FontName);
    if (!frame) frame = PaintChipFrame(Width, Height);
}

void HistoryView::Close() {
    open = false;
    if (font && services.fontCache) services.fontCache->Release(font);
    font = nullptr;
}

void HistoryView::Update(const DialogueHistory& history) {
    if (!open) return;
    const uint32_t pad = inputSnapshot.padHeld | inputSnapshot.padDirections;
    const uint32_t padDown = pad & ~padBefore;
    padBefore = pad;
    if (KeyPressed(scan::Escape) || (inputSnapshot.padPressed & PadB) ||
        (inputSnapshot.mouseButton[0] & MousePressed) ||
        (inputSnapshot.mouseButton[1] & MousePressed)) {
        Close();
        return;
    }
    const int32_t most = std::max(0, LineCount(history) - VisibleLinesFor(large));
    if ((padDown & PadUp) || KeyPressed(scan::PageUp)) ++scroll;
    if (padDown & PadDown) --scroll;
    scroll += inputSnapshot.wheel; // up shows older lines
    scroll = std::clamp(scroll, 0, most);
    if (LiveSettings().readAloud) SayBottomPage(history);
}

void HistoryView::SayBottomPage(const DialogueHistory& history) {
    // The page of the lowest line in view.
    const int32_t bottom = LineCount(history) - 1 - scroll;
    int32_t index = 0;
    int32_t page = -1;
    ForEachLine(
        history, large, [&](int32_t, const std::string&) { ++index; },
        [&](size_t i) {
            if (index <= bottom) page = static_cast<int32_t>(i);
        });
    if (page < 0 || page == spokenPage) return;
    spokenPage = page;
    const HistoryPage& shown = history.Page(static_cast<size_t>(page));
    std::string text;
    for (const std::string& line : shown.lines)
        text += (text.empty() ? "" : " ") + line;
    Narrator().HistoryPage(shown.speaker, text);
}

void HistoryView::Draw(const DialogueHistory& history) {
    Display* display = Display::Current();
    if (!open || !display) return;
    display->FillRect(0, 0, 640, 480, 0, BlendMode::Alpha, 96);
    if (frame && frame->Valid()) frame->Draw(*display, Left, Top, BlendMode::Copy, FullAlpha);
    if (!font) return;
    const int32_t total = LineCount(history);
    const int32_t visible = VisibleLinesFor(large);
    const int32_t first = std::max(0, total - visible - scroll);
    int32_t index = 0;
    ForEachLine(history, large, [&](int32_t colour, const std::string& text) {
        const int32_t row = index++ - first;
        if (row < 0 || row >= visible) return;
        const int32_t group = colour == NameColour ? NameRampGroup : RampGroup;
        const auto& ramp = gradientTable[static_cast<size_t>(group * RampsPerGroup + colour)];
        // The speaker at the margin, the words indented under it.
        const int32_t x = Left + (colour == NameColour ? 24 : TextIndent);
        DrawText(font, *display, text.c_str(), x, TextTop + row * LineHeightFor(large), ramp,
                 OpaqueTextAlpha);
    });
}

} // namespace torivela
