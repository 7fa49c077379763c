// Loading BMP pictures into image surfaces.
#include "display/ImageSurface.h"

#include "display/DibImage.h"

namespace torivela {

// A constructor cannot return Create's result; when that fails, the surface has no pixels.
ImageSurface::ImageSurface(int32_t width, int32_t height, bool allowVideoMemory, bool colourKeyFlag,
                           int32_t ignored) {
    Create(width, height, allowVideoMemory, colourKeyFlag, ignored);
}

template <typename ReadDib>
bool ImageSurface::Load(const std::string& loadName, bool allowVideoMemory, bool colourKeyFlag,
                        ReadDib read) {
    // Old pixels go first, so a failed read leaves the surface empty. The name is set before
    // reading and therefore survives a failure.
    Release();
    name = loadName.substr(0, MaxNameLength);
    DibImage dib;
    if (!read(dib)) return false;
    // A top-down picture has a negative height: -480 makes a surface of 480 rows.
    const int32_t height = dib.Height() < 0 ? -dib.Height() : dib.Height();
    // Must come before PaintTo, which needs pixels to write into. New pixels are zero, so whatever
    // the picture leaves unwritten shows black.
    if (!Create(dib.Width(), height, allowVideoMemory, colourKeyFlag)) return false;
    dib.PaintTo(*this);
    return true;
}

bool ImageSurface::LoadFromPack(PackArchive& pack, const std::string& entryName,
                                bool allowVideoMemory, bool colourKeyFlag, int32_t /*ignored*/) {
    return Load(entryName, allowVideoMemory, colourKeyFlag,
                [&](DibImage& dib) { return dib.LoadFromPack(pack, entryName); });
}

// Name() then holds the start of the path, directory included.
bool ImageSurface::LoadFromFile(const std::string& path, bool allowVideoMemory, bool colourKeyFlag,
                                int32_t /*ignored*/) {
    return Load(path, allowVideoMemory, colourKeyFlag,
                [&](DibImage& dib) { return dib.LoadFile(path); });
}

} // namespace torivela
