// GlyphSprite: one two-byte cell of dialogue text (a full-width character or
// two half-width ones) that waits its turn, fades in, and later fades out.
#pragma once

#include "framework/GameObject.h"

#include <cstdint>
#include <string>

namespace torivela {

class FontFile;

enum GlyphState : int32_t {
    GlyphWaiting = 0,   // counter: frames left before appearing
    GlyphAppearing = 1, // counter: alpha rising by 16 a frame
    GlyphShown = 2,
    GlyphLeaving = 3, // fading out, then gone
    GlyphHiding = 4,  // fading out, then hidden
    GlyphHidden = 5,
};

class GlyphSprite : public GameObject {
public:
    // x, y; value: advance; style: height; extra0: delay in frames; extra1:
    // colour index; extra2: whether the wait cursor follows; source: the cell's
    // two bytes.
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // "FONT%02d%02da.tfn" for a cell size, as the font files are named.
    static std::string FontName(int32_t advance, int32_t height);

    const char* Cell() const { return cell; }
    const FontFile* Font() const { return font; }
    int32_t Colour() const { return colour; }

private:
    char cell[3] = {};
    int32_t advance = 0;
    int32_t height = 0;
    int32_t colour = 0;
    bool cursorFollows = false;
    FontFile* font = nullptr;
};

} // namespace torivela
