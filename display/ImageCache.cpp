// The shared, reference-counted picture cache.
#include "display/ImageCache.h"

namespace torivela {

// Holder counts are not consulted, so pointers handed out earlier must not be used afterwards. The
// result is always true.
bool ImageCache::Reset() {
    entries.Clear();
    return true;
}

ImageSurface* ImageCache::LoadFromPack(PackArchive& pack, const std::string& name,
                                       bool allowVideoMemory, bool colourKeyFlag) {
    if (name.size() > ResourceCache<ImageSurface>::MaxNameLength) return nullptr;
    // A hit returns before the options are looked at, so the first load decides them for later
    // holders.
    if (ImageSurface* cached = entries.Acquire(&pack, name)) return cached;
    auto image = std::make_unique<ImageSurface>();
    // On failure the unique_ptr frees the image and nothing is cached, so a later call tries
    // again.
    if (!image->LoadFromPack(pack, name, allowVideoMemory, colourKeyFlag, 1)) return nullptr;
    return entries.Add(std::move(image), &pack, name);
}

ImageSurface* ImageCache::LoadFromFile(const std::string& path, bool allowVideoMemory,
                                       bool colourKeyFlag) {
    std::string_view key = FileNamePart(path);
    // The limit applies to the file-name part, so a long directory does not matter.
    if (key.size() > ResourceCache<ImageSurface>::MaxNameLength) return nullptr;
    if (ImageSurface* cached = entries.Acquire(nullptr, path)) return cached;
    auto image = std::make_unique<ImageSurface>();
    if (!image->LoadFromFile(path, allowVideoMemory, colourKeyFlag, 1)) return nullptr;
    // The null pack marks the entry as a file load.
    return entries.Add(std::move(image), nullptr, key);
}

void ImageCache::Release(const ImageSurface* image) {
    entries.Release(image); // the returned last copy is destroyed here
}

} // namespace torivela
