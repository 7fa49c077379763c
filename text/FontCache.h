// FontCache: the game's fonts, loaded once per pack and name and freed when
// their last holder releases them.
#pragma once

#include "resource/ResourceCache.h"
#include "text/FontFile.h"

#include <string>

namespace torivela {

class FontCache {
public:
    FontCache() = default;
    virtual ~FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // A cached font with this pack and name (ASCII case ignored) gains a
    // holder; otherwise the entry is loaded. Null when it cannot be loaded or
    // the name is longer than 31 characters; a failed load keeps no entry.
    FontFile* Load(PackArchive& pack, const std::string& name);
    // One holder fewer; the last one deletes the font. Unknown fonts are ignored.
    void Release(const FontFile* font);
    // Deletes every font and entry.
    void Reset();

    int32_t RefCount(const FontFile* font) const { return entries.RefCount(font); }
    size_t Size() const { return entries.Size(); }

private:
    ResourceCache<FontFile> entries;
};

} // namespace torivela
