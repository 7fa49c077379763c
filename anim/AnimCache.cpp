// The shared, reference-counted animation cache.
#include "anim/AnimCache.h"

#include "anim/AniFormat.h"
#include "resource/FileStream.h"
#include "resource/StreamBytes.h"

namespace torivela {

// Shares animations by pack and name, and keeps their images alive in a second cache. A lookup
// that hits only adds a holder to the entry; a miss goes through Load, which reads the file, takes
// the image it names and builds the animation. Each entry takes its image once, however many
// holders it has, so Release gives the image back once, with the last holder.
AnimCache::AnimCache() : images(std::make_unique<ImageCache>()) {}

bool AnimCache::Reset() {
    // Animations go first because their cells point into the images. The old image cache dies on
    // the next line, so references from Images() must be fetched again.
    entries.Clear();
    images = std::make_unique<ImageCache>();
    return true;
}

template <typename OpenStream, typename LoadImage>
Animation* AnimCache::Load(OpenStream open, LoadImage loadImage, const PackArchive* pack,
                           std::string_view key) {
    FileStream stream;
    std::vector<uint8_t> bytes;
    AniFile file;
    if (!open(stream) || !ReadStreamBytes(stream, stream.Size(), bytes) || !ParseAni(bytes, file))
        return nullptr;
    // The image name is known only after parsing. From here on a failure must release the image,
    // or its holder count stays one too high.
    ImageSurface* image = loadImage(file.imageName);
    if (!image) return nullptr;
    auto animation = std::make_unique<Animation>();
    animation->SetImage(image);
    if (!animation->Load(file, std::string(key))) {
        images->Release(image);
        return nullptr;
    }
    return entries.Add(std::move(animation), pack, key);
}

Animation* AnimCache::LoadFromPack(PackArchive& pack, const std::string& name,
                                   bool allowVideoMemory, bool colourKeyFlag) {
    if (name.size() > Animation::MaxNameLength) return nullptr;
    if (Animation* cached = entries.Acquire(&pack, name)) return cached;
    // Only the two callbacks differ between pack and disk: how to open the stream and where to
    // find the image.
    return Load([&](FileStream& s) { return s.OpenInPack(pack, name); },
                [&](const std::string& imageName) {
                    return images->LoadFromPack(pack, imageName, allowVideoMemory, colourKeyFlag);
                },
                &pack, name);
}

Animation* AnimCache::LoadFromFile(const std::string& path, bool allowVideoMemory,
                                   bool colourKeyFlag) {
    std::string_view key = FileNamePart(path);
    if (key.size() > Animation::MaxNameLength) return nullptr;
    if (Animation* cached = entries.Acquire(nullptr, path)) return cached;
    // The image sits in the animation's directory; a separator only at the very
    // start of the path does not count as one.
    const size_t cut = path.find_last_of("\\/");
    // The separator is kept: "gfx/a.ani" gives "gfx/", while "a.ani" gives an empty directory.
    const std::string directory =
        (cut == std::string::npos || cut == 0) ? std::string() : path.substr(0, cut + 1);
    return Load([&](FileStream& s) { return s.Open(path, false); },
                [&](const std::string& imageName) {
                    return images->LoadFromFile(directory + imageName, allowVideoMemory,
                                                colourKeyFlag);
                },
                nullptr, key);
}

void AnimCache::Release(const Animation* animation) {
    std::unique_ptr<Animation> last = entries.Release(animation);
    if (!last) return;
    // The downcast holds because Load sets only ImageSurface pointers on cached animations.
    images->Release(static_cast<const ImageSurface*>(last->Image()));
}

} // namespace torivela
