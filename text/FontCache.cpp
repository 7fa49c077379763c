// The shared, reference-counted font cache.
#include "text/FontCache.h"

#include <memory>

namespace torivela {

FontFile* FontCache::Load(PackArchive& pack, const std::string& name) {
    if (name.size() > ResourceCache<FontFile>::MaxNameLength) return nullptr;
    if (FontFile* cached = entries.Acquire(&pack, name)) return cached;
    auto font = std::make_unique<FontFile>();
    if (!font->Load(pack, name)) return nullptr;
    return entries.Add(std::move(font), &pack, name);
}

void FontCache::Release(const FontFile* font) {
    entries.Release(font); // the last holder's font is destroyed here
}

void FontCache::Reset() {
    entries.Clear();
}

} // namespace torivela
