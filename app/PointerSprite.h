// The arrow the game draws where the controller's pointer is (the system mouse
// cursor may be hidden or elsewhere while a controller steers), and where the
// mouse is when the player asks for a larger pointer. It is drawn for the
// output only: the pixels under it go back once the frame is shown, so screen
// captures (the stage-end fade, F12) never hold it.
#pragma once

#include <array>
#include <cstdint>

namespace torivela {

class Surface;

// The back-buffer pixels under the arrow, kept to be put back.
class PointerBackdrop {
public:
    static constexpr int32_t Width = 12;
    static constexpr int32_t Height = 18;
    static constexpr int32_t MaxScale = 3;

    // Puts the kept pixels back; nothing when nothing was drawn.
    void Restore(Surface& surface) const;

private:
    friend PointerBackdrop DrawPointerSprite(Surface& surface, int32_t x, int32_t y, int32_t scale);
    static constexpr int32_t Stride = Width * MaxScale;
    int32_t tipX = 0, tipY = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0; // the covered rectangle, clipped
    std::array<uint16_t, Stride * Height * MaxScale> pixels{};
};

// Draws the arrow with its tip at (x, y), each of its pixels `scale` x `scale`
// (1-3) pixels, clipped to the surface, and returns what it covered.
PointerBackdrop DrawPointerSprite(Surface& surface, int32_t x, int32_t y, int32_t scale = 1);

} // namespace torivela
