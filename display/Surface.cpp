// Surface creation, the lock protocol and the whole-surface fill.
#include "display/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define TORIVELA_MAPPED_SURFACES 1
#endif

namespace torivela {

namespace {
constexpr size_t CacheLine = 64;
#if defined(TORIVELA_MAPPED_SURFACES)
// From this size on pixels are mapped pages unless the heap places them on
// its 2 MB pages.
constexpr size_t MappedBytes = 64 * 1024;
uintptr_t hugeHeapFrom = 0;
uintptr_t hugeHeapTo = 0;
#endif
} // namespace

void SetLargePixelHeap(const void* from, const void* to) {
#if defined(TORIVELA_MAPPED_SURFACES)
    hugeHeapFrom = reinterpret_cast<uintptr_t>(from);
    hugeHeapTo = reinterpret_cast<uintptr_t>(to);
#else
    (void)from;
    (void)to;
#endif
}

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
    pixels = AllocatePixels(count);
    if (!pixels) {
        width = height = pitch = 0;
        return false;
    }
    SetUp();
    return true;
}

void Surface::AlignedFree::operator()(uint16_t* p) const {
#if defined(TORIVELA_MAPPED_SURFACES)
    if (mappedBytes) {
        ::munmap(p, mappedBytes);
        return;
    }
#endif
    ::operator delete[](p, std::align_val_t{CacheLine});
}

std::unique_ptr<uint16_t[], Surface::AlignedFree> Surface::AllocatePixels(size_t count) {
#if defined(TORIVELA_MAPPED_SURFACES)
    if (const size_t bytes = count * sizeof(uint16_t); bytes >= MappedBytes) {
        // On the heap's 2 MB pages (the game's start heap) a screen-sized
        // surface takes part of one page fault; the start-up's three screens
        // are all there.
        if (hugeHeapFrom < hugeHeapTo) {
            void* p = ::operator new[](bytes, std::align_val_t{CacheLine});
            const auto at = reinterpret_cast<uintptr_t>(p);
            if (at >= hugeHeapFrom && at < hugeHeapTo && hugeHeapTo - at >= bytes) {
                std::memset(p, 0, bytes);
                return {static_cast<uint16_t*>(p), AlignedFree{0}};
            }
            ::operator delete[](p, std::align_val_t{CacheLine});
        }
        // Elsewhere a surface is a few hundred pages. Fresh anonymous pages
        // are zero, and mapping them populated costs one call instead of a
        // page fault per page at the first write; freed, they go back to the
        // system rather than stay in the heap.
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        return {static_cast<uint16_t*>(p), AlignedFree{bytes}};
    }
#endif
    return {new (std::align_val_t{CacheLine}) uint16_t[count](), AlignedFree{0}};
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

void FillPixels(uint16_t* pixels, size_t count, uint16_t value) {
    // Black (and any colour of two equal bytes) is a byte fill.
    if ((value >> 8) == (value & 0xFF)) {
        std::memset(pixels, value & 0xFF, count * sizeof(uint16_t));
        return;
    }
    // Otherwise four pixels to a store.
    const uint64_t four = value * 0x0001000100010001ull;
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        std::memcpy(pixels + i, &four, sizeof four);
    for (; i < count; ++i)
        pixels[i] = value;
}

void Surface::Clear(uint32_t colour) {
    if (!pixels) return;
    FillPixels(pixels.get(), static_cast<size_t>(pitch) * height, static_cast<uint16_t>(colour & 0xFFFF));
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
