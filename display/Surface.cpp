// Surface creation, the lock protocol and the whole-surface fill.
#include "display/Surface.h"

#include <algorithm>
#include <new>

namespace torivela {

namespace {
constexpr size_t CacheLine = 64;
} // namespace

Surface::Surface(int32_t width, int32_t height, bool colourKeyFlag) {
    Create(width, height, false, colourKeyFlag);
}

Surface::~Surface() = default;

bool Surface::Create(int32_t newWidth, int32_t newHeight, bool /*allowVideoMemory*/,
                     bool newColourKeyFlag, int32_t /*ignored*/) {
    Release();
    colourKeyFlag = newColourKeyFlag;
    if (newWidth < 1 || newHeight < 1 || newWidth > MaxSide || newHeight > MaxSide) return false;
    width = newWidth;
    height = newHeight;
    pitch = width;
    const size_t count = static_cast<size_t>(width) * height;
    pixels.reset(new (std::align_val_t{CacheLine}) uint16_t[count]());
    SetUp();
    return true;
}

void Surface::AlignedFree::operator()(uint16_t* p) const {
    ::operator delete[](p, std::align_val_t{CacheLine});
}

void Surface::Release() {
    pixels.reset();
    rows.clear();
    width = height = pitch = 0;
    lockState = 0;
    fullRect = innerRect = Rect{};
}

void Surface::SetUp() {
    // System-memory pixels never move, so the table is built once here rather
    // than at the first lock.
    rows.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        rows[y] = pixels.get() + static_cast<size_t>(y) * pitch;
    lockState = 0;
    fullRect = {0, 0, width, height};
    innerRect = {0, 0, width - 1, height - 1};
}

uint16_t* Surface::Lock(uint32_t mode, const Rect* rect) {
    if (lockState == 1 || !pixels) return nullptr;
    lockState = mode;
    if (!rect) return pixels.get();
    if (rect->left < 0 || rect->top < 0 || rect->left >= width || rect->top >= height) {
        return nullptr;
    }
    return rows[rect->top] + rect->left;
}

void Surface::Unlock(bool force) {
    if (!force && lockState == 1) return;
    lockState = 0;
}

void Surface::Clear(uint32_t colour) {
    if (!pixels) return;
    std::fill_n(pixels.get(), static_cast<size_t>(pitch) * height,
                static_cast<uint16_t>(colour & 0xFFFF));
}

uint16_t Surface::PixelAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rows[y][x];
}

void Surface::SetPixel(int32_t x, int32_t y, uint16_t value) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    rows[y][x] = value;
}

} // namespace torivela
