// Surface: a rectangle of 16-bit pixels in ordinary memory with a row table,
// a clip rectangle, the lock protocol of the pixel routines and a colour-key flag.
#pragma once

#include "core/PixelFormat.h"
#include "display/Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace torivela {

// Sets `count` pixels from `pixels` on to `value`.
void FillPixels(uint16_t* pixels, size_t count, uint16_t value);

// The part of the heap on 2 MB pages, [from, to): surfaces of 64 KB and more
// that the heap places there are kept there, others are mapped pages of their
// own. Set once at start-up (app/HeapReuse.h); none by default.
void SetLargePixelHeap(const void* from, const void* to);

class Surface {
public:
    // Largest accepted side; picture sizes come from data files.
    static constexpr int32_t MaxSide = 16384;

    Surface() = default;
    // A blank (black) surface; Valid() tells whether it could be made.
    Surface(int32_t width, int32_t height, bool colourKeyFlag = false);
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Replaces any pixels with a black width x height area. The video-memory
    // request has no effect: every surface lives in system memory. Fails for
    // sizes below 1 or above MaxSide, or when the memory cannot be had.
    bool Create(int32_t width, int32_t height, bool allowVideoMemory, bool colourKeyFlag,
                int32_t ignored = 1);
    // Drops the pixels; the surface becomes empty (width and height 0).
    void Release();
    bool Valid() const { return pixels != nullptr; }

    // Mode 1 takes a held lock that survives the inner Lock(0)/Unlock(false)
    // pairs of the pixel routines. Returns the first pixel of the rectangle (the
    // whole surface when null), or null during a held lock or for a rectangle
    // outside the surface.
    uint16_t* Lock(uint32_t mode, const Rect* rect = nullptr);
    void Unlock(bool force);

    void Clear(uint32_t colour);

    // Pixel-format queries of the process-wide layout.
    Rgb UnpackRgb(uint32_t pixel) const { return CurrentPixelFormat().UnpackRgb(pixel); }
    uint16_t PackRgb(int32_t red, int32_t green, int32_t blue) const {
        return CurrentPixelFormat().PackRgb(red, green, blue);
    }
    uint32_t HalfMask() const { return CurrentPixelFormat().HalfMask(); }
    uint32_t HalfMaskPair() const { return CurrentPixelFormat().HalfMaskPair(); }
    uint32_t RedMask() const { return CurrentPixelFormat().RedMask(); }
    uint32_t GreenMask() const { return CurrentPixelFormat().GreenMask(); }
    uint32_t BlueMask() const { return CurrentPixelFormat().BlueMask(); }
    uint32_t PairMaskRbHigh() const { return CurrentPixelFormat().PairMaskRbHigh(); }
    uint32_t PairMaskGHigh() const { return CurrentPixelFormat().PairMaskGHigh(); }

    // Picture drawing, called on the source with the destination as argument
    // (the source may be the destination). Modes and alpha: see blit/BlendMode.h.
    // sourceRect null means the whole source.
    void Draw(Surface& dest, int32_t x, int32_t y, int32_t mode, int32_t alpha);
    void DrawTo(Surface& dest, int32_t x, int32_t y, const Rect* sourceRect, int32_t mode,
                int32_t alpha);
    // The rectangle reversed left to right; its rightmost column lands in column x.
    void DrawToMirrored(Surface& dest, int32_t x, int32_t y, const Rect* sourceRect, int32_t mode,
                        int32_t alpha);
    // A copy with a colour added to every source pixel (mode 0 only).
    void DrawAddColour(uint32_t colour, Surface& dest, int32_t x, int32_t y, const Rect* sourceRect,
                       int32_t mode, int32_t alpha);
    // Nearest-pixel stretch; a destRect with right < left draws mirrored.
    void DrawStretched(Surface& dest, const Rect& destRect, const Rect& sourceRect, int32_t mode,
                       int32_t alpha);

    // Shapes drawn into this surface with modes 0, 4, 7, 10 and 11.
    void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t mode,
                  int32_t alpha);
    void FillRect(const Rect& rect, uint32_t colour, int32_t mode, int32_t alpha);
    // From (x1, y1) towards (x2, y2), the end point not included.
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t mode,
              int32_t alpha);
    void RectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t mode,
                     int32_t alpha);
    void RectOutline(const Rect& rect, uint32_t colour, int32_t mode, int32_t alpha);
    // Rows ramping from (r1, g1, b1) at the top to (r2, g2, b2) at the bottom.
    void Gradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1, int32_t g1,
                  int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t mode, int32_t alpha);

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t Pitch() const { return pitch; }
    uint32_t LockState() const { return lockState; }
    bool ColourKeyFlag() const { return colourKeyFlag; }
    void SetColourKeyFlag(bool flag) { colourKeyFlag = flag; }
    const Rect& FullRect() const { return fullRect; }
    // (0, 0, width - 1, height - 1): right and bottom inclusive.
    const Rect& InnerRect() const { return innerRect; }

    // rows[y] is the first pixel of row y; valid while the surface has pixels.
    uint16_t* Row(int32_t y) { return rows[static_cast<size_t>(y)]; }
    const uint16_t* Row(int32_t y) const { return rows[static_cast<size_t>(y)]; }
    uint16_t* const* Rows() { return rows.data(); }
    const uint16_t* const* Rows() const { return rows.data(); }

    // Bounds-checked single-pixel access for tools and tests; 0 outside.
    uint16_t PixelAt(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint16_t value);

protected:
    // Builds the row table and rectangles for the current size.
    void SetUp();

private:
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    uint32_t lockState = 0;
    bool colourKeyFlag = false;
    Rect fullRect;
    Rect innerRect;
    std::vector<uint16_t*> rows;
    // Cache-line aligned, so that full-width rows start on a line and vector
    // loads and stores do not straddle two lines. Large surfaces are heap
    // blocks or mapped pages (see Surface.cpp); mapped ones know their size.
    struct AlignedFree {
        size_t mappedBytes;
        void operator()(uint16_t* p) const;
    };
    std::unique_ptr<uint16_t[], AlignedFree> pixels;
    // `count` black pixels; null when the memory cannot be had.
    static std::unique_ptr<uint16_t[], AlignedFree> AllocatePixels(size_t count);
};

} // namespace torivela
