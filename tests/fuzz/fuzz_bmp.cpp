// libFuzzer target: BMP reading and the conversion of every encoding to 16 bits.
#include "core/PixelFormat.h"
#include "display/DibImage.h"
#include "display/Surface.h"
#include "resource/FileStream.h"

#include <cstring>

// Feeds the input as an in-memory BMP to DibImage and paints what it accepts onto a surface of the
// same size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torivela;
    if (size == 0 || size > UINT32_MAX) return 0;
    Block block(new uint8_t[size]);
    std::memcpy(block.get(), data, size);
    FileStream stream;
    stream.OpenMemory(std::move(block), static_cast<uint32_t>(size));
    DibImage dib;
    if (!dib.Read(stream)) return 0;
    // A BMP with rows stored top-down has a negative height, but the surface needs the row count.
    const int32_t height = dib.Height() < 0 ? -dib.Height() : dib.Height();
    Surface surface(dib.Width(), height);
    dib.PaintTo(surface);
    return 0;
}
