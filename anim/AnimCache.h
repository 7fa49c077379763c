// AnimCache: the game's shared animations, loaded once per pack and name and
// freed when their last holder releases them. It owns the shared ImageCache
// that holds the animations' images and the game's other pictures.
#pragma once

#include "anim/Animation.h"
#include "display/ImageCache.h"
#include "resource/ResourceCache.h"

#include <memory>
#include <string>

namespace torivela {

class AnimCache {
public:
    AnimCache();
    virtual ~AnimCache() = default;
    AnimCache(const AnimCache&) = delete;
    AnimCache& operator=(const AnimCache&) = delete;

    // Deletes every animation and starts a new, empty image cache.
    bool Reset();
    // A cached animation with this pack and name (ASCII case ignored) gains a
    // holder, whatever the options. Otherwise the file is read, its image is
    // taken from the image cache (same pack, the options passed on) and the
    // animation is built. Null when any of that fails or the name is longer
    // than 31 characters; a failed load holds no image.
    Animation* LoadFromPack(PackArchive& pack, const std::string& name, bool allowVideoMemory,
                            bool colourKeyFlag);
    // The same from a disk file; the image is looked for in the file's
    // directory. Earlier loads are found by the whole path, new entries keyed
    // by the file-name part, so a path with a directory always loads again.
    Animation* LoadFromFile(const std::string& path, bool allowVideoMemory, bool colourKeyFlag);
    // One holder fewer; the last one gives the image back and frees the animation.
    void Release(const Animation* animation);

    ImageCache& Images() { return *images; }
    int32_t RefCount(const Animation* animation) const { return entries.RefCount(animation); }
    size_t Size() const { return entries.Size(); }

private:
    template <typename OpenStream, typename LoadImage>
    Animation* Load(OpenStream open, LoadImage loadImage, const PackArchive* pack,
                    std::string_view key);

    std::unique_ptr<ImageCache> images;
    ResourceCache<Animation> entries; // destroyed before the images they point to
};

} // namespace torivela
