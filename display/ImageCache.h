// ImageCache: the game's shared pictures, loaded once per pack and name and
// freed when their last holder releases them.
#pragma once

#include "display/ImageSurface.h"
#include "resource/ResourceCache.h"

#include <string>

namespace torivela {

class ImageCache {
public:
    ImageCache() = default;
    virtual ~ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Destroys every image and entry.
    bool Reset();
    // A cached picture with this pack and name (ASCII case ignored) gains a
    // holder, whatever the options; otherwise the entry is loaded. Null when it
    // cannot be loaded or the name is longer than 31 characters.
    ImageSurface* LoadFromPack(PackArchive& pack, const std::string& name, bool allowVideoMemory,
                               bool colourKeyFlag);
    // Looks up earlier file loads by the whole path but keys the new entry by
    // the file-name part, so a path with a directory always loads again.
    ImageSurface* LoadFromFile(const std::string& path, bool allowVideoMemory, bool colourKeyFlag);
    // One holder fewer; the last one destroys the image. Unknown images are ignored.
    void Release(const ImageSurface* image);

    int32_t RefCount(const ImageSurface* image) const { return entries.RefCount(image); }
    size_t Size() const { return entries.Size(); }

private:
    ResourceCache<ImageSurface> entries;
};

} // namespace torivela
