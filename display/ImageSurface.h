// ImageSurface: a surface holding a picture loaded from a BMP file or pack entry,
// converted once to the process's 16-bit layout, or a blank one of a given size.
#pragma once

#include "display/Surface.h"

#include <string>

namespace torivela {

class PackArchive;

class ImageSurface : public Surface {
public:
    // Longest name kept; the name fields of the game are 32 bytes.
    static constexpr size_t MaxNameLength = 31;

    ImageSurface() = default;
    ImageSurface(int32_t width, int32_t height, bool allowVideoMemory, bool colourKeyFlag,
                 int32_t ignored = 1);

    // Both replace any previous pixels; on failure the surface is left empty.
    bool LoadFromPack(PackArchive& pack, const std::string& name, bool allowVideoMemory,
                      bool colourKeyFlag, int32_t ignored = 1);
    bool LoadFromFile(const std::string& path, bool allowVideoMemory, bool colourKeyFlag,
                      int32_t ignored = 1);

    // The name of the last load, cut to MaxNameLength characters.
    const std::string& Name() const { return name; }

private:
    template <typename ReadDib>
    bool Load(const std::string& loadName, bool allowVideoMemory, bool colourKeyFlag, ReadDib read);

    std::string name;
};

} // namespace torivela
