// MessageText: one block of dialogue text. It reads the in-line control codes
// (colour, size, new line, voice), breaks lines by the Japanese rules, and
// lays the text out at once as GlyphSprites that type themselves out one
// frame apart.
#pragma once

#include "framework/GameObject.h"
#include "sound/SoundEffect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torivela {

class GlyphSprite;

// Cell width and line height of the size codes 0 to 3.
struct TextSize {
    int32_t advance;
    int32_t lineHeight;
};
inline constexpr TextSize TextSizes[4] = {{12, 16}, {14, 18}, {16, 20}, {20, 24}};

class MessageText : public GameObject {
public:
    // Longest voice file name kept (the digits and ".wav").
    static constexpr size_t MaxVoiceNameLength = 31;

    // x, y: top-left of the first line; value: size code; style: colour
    // index; extra0: wrap width (0 or less: none); extra1: the page's bottom
    // edge (0 or less: none; the text that passes it goes on the next page);
    // extra2: whether the wait cursor follows the typing; extra3: every size
    // raised to the largest (larger text); source: the zero-terminated text.
    void Init(const SpawnParams* params) override;
    void Finalize() override;

    // Lays the text out from the current position; the page's earlier cells
    // fade out first.
    void Layout();
    // 1 when the page is complete and the whole text laid out; otherwise
    // finishes the typing at once and returns 0.
    int32_t Advance();
    // The page's last cell is shown (Advance would turn the page).
    bool Typed() const;
    // The page's spoken line is still sounding.
    bool Speaking() const;
    // Every cell of the page fades in again (after HideAll).
    void StartAll();
    // Finishes the typing, then every cell fades out to hidden.
    void HideAll();
    // Fades the page out, closes the wait cursor when this is the window's
    // body text, and ends the text.
    void Close();

    const std::vector<GlyphSprite*>& Glyphs() const { return glyphs; }
    int32_t Colour() const { return colour; }
    // The voice file the last "@v" code named, empty when there was none.
    const std::string& VoiceName() const { return voiceName; }

private:
    // One control code at pos; false when it runs into the end of the text.
    bool ControlCode(int64_t& penX, int64_t& lineY);
    void PlaceCell(int64_t& penX, int64_t& lineY, int32_t delay);
    // The break class of the cell at `at`, 0 when it reaches the end.
    int32_t ClassAt(size_t at) const;
    void NewLine(int64_t& penX, int64_t& lineY) const;
    void Enlarge();
    void FinishTyping();
    void DropGlyphs();
    void LoadVoice(std::string name);

    std::string text; // the given text and an ideographic space
    size_t pos = 0;
    int32_t colour = 0;
    int32_t advance = 14;
    int32_t lineHeight = 18;
    int32_t wrapWidth = 0;
    int32_t pageBottom = 0;
    bool largest = false;
    bool cursorFollows = false;
    std::vector<GlyphSprite*> glyphs; // the page's cells, owned by the object manager
    std::string voiceName;
    SoundEffect voice; // the block's spoken line
};

} // namespace torivela
