// The overlay look-up order lives in FileStream::OpenInPack, which asks
// Overlay() first; this class only owns the overlay.
#include "resource/OverlaidPack.h"

#include <filesystem>

namespace torivela {

OverlaidPack::OverlaidPack(const std::string& basePath, const std::string& overlayPath)
    : PackArchive(basePath) {
    SetOverlay(overlayPath);
}

PackArchive* OverlaidPack::Overlay() const {
    return front.load();
}

bool OverlaidPack::SetOverlay(const std::string& overlayPath) {
    // The pack is opened in full before `front` changes, so a concurrent Overlay() gets no
    // half-opened one.
    auto overlay = std::make_unique<PackArchive>(overlayPath);
    if (!overlay->IsOpen()) {
        // A failed switch leaves nothing in front; the earlier overlay does not come back.
        front = nullptr;
        return false;
    }
    // Growing `overlays` moves only the owning pointers, so this address stays valid.
    front = overlay.get();
    overlays.push_back(std::move(overlay));
    return true;
}

std::string OverlayPackPath(const std::string& basePath, const std::string& language) {
    std::filesystem::path path(basePath);
    // Only the last extension is split off: "a.b.tpf" with "ja" gives "a.b.ja.tpf".
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    path.replace_filename(stem + "." + language + extension);
    return path.string();
}

} // namespace torivela
