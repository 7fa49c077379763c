// Cutting a caption into lines and drawing its box.
#include "dialogue/CaptionBox.h"

#include "blit/BlendMode.h"
#include "core/GradientTable.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ReadAloud.h"
#include "framework/Settings.h"
#include "resource/PackArchive.h"
#include "text/FontCache.h"
#include "text/TextRenderer.h"

namespace torivela {

namespace {

// Wraps the narrator's caption by byte count and paints it over a filled box whose height follows
// the number of lines. DrawCaption checks the setting, the text and the resources before it
// touches the screen, then borrows the font for that one call. CaptionLines works on bytes alone,
// which suits a fixed-width font where a two-byte character is twice as wide as a one-byte one.
constexpr const char* FontName = "FONT1418a.tfn";
constexpr int32_t Left = 16;
constexpr int32_t Top = 12;
constexpr int32_t Width = 568; // clear of the title's gear in the top right corner
constexpr int32_t LineHeight = 20;
// 76 bytes take 532 pixels; starting at x 28 they end at 560, inside the box's right edge at 584.
constexpr size_t LineBytes = 76; // a byte is half a cell, 7 pixels
constexpr size_t MostLines = 4;
constexpr int32_t TextColour = 1;
constexpr int32_t RampGroup = 3;
constexpr int32_t RampsPerGroup = 7;

// The gap between the two ranges holds the one-byte half-width katakana, which must not swallow
// the byte after them.
bool LeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace

std::vector<std::string> CaptionLines(std::string_view text, size_t bytes) {
    std::vector<std::string> lines;
    // A two-byte character could never fit in less, and the outer loop would stop advancing.
    if (bytes < 2) return lines;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size()) break;
        // The longest run of whole characters that fits.
        size_t end = at;
        size_t lastSpace = std::string_view::npos;
        while (end < text.size()) {
            // A lead byte that ends the text counts as one byte, so `end` cannot pass the end of
            // the text.
            const size_t length =
                LeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size() ? 2 : 1;
            if (end + length - at > bytes) break;
            if (text[end] == ' ') lastSpace = end;
            end += length;
        }
        // Only a space past the middle of the line is used: at 76 bytes, one more than 38 bytes
        // in. Otherwise the line is cut at the limit rather than left very short. The remainder
        // that fits whole is not cut.
        if (end < text.size() && lastSpace != std::string_view::npos && lastSpace > at + bytes / 2)
            end = lastSpace;
        lines.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

bool DrawCaption(Display& display) {
    if (!LiveSettings().captions) return false;
    const std::string& caption = Narrator().Caption();
    PackArchive* data = services.packs[DataPack].get();
    if (caption.empty() || !services.fontCache || !data) return false;
    std::vector<std::string> lines = CaptionLines(caption, LineBytes);
    if (lines.size() > MostLines) lines.resize(MostLines);
    // The 16 is 8 pixels of padding above and below, so two lines make a box 56 high.
    const int32_t height = static_cast<int32_t>(lines.size()) * LineHeight + 16;
    // A dark, nearly opaque box inside a light edge: readable over any picture.
    display.FillRect(Left - 2, Top - 2, Left + Width + 2, Top + height + 2, 0xFFFF, BlendMode::Copy,
                     FullAlpha);
    display.FillRect(Left, Top, Left + Width, Top + height, 0, BlendMode::Copy, FullAlpha);
    FontFile* font = services.fontCache->Load(*data, FontName);
    // The box is already on screen, so this counts as drawn even without text.
    if (!font) return true;
    const auto& ramp = gradientTable[static_cast<size_t>(RampGroup * RampsPerGroup + TextColour)];
    for (size_t i = 0; i < lines.size(); ++i)
        DrawText(font, display, lines[i].c_str(), Left + 12,
                 Top + 8 + static_cast<int32_t>(i) * LineHeight, ramp, OpaqueTextAlpha);
    services.fontCache->Release(font);
    return true;
}

} // namespace torivela
