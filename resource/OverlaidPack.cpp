// The overlay look-up order lives in FileStream::OpenInPack, which asks
// Overlay() first; this class only owns the overlay.
#include "resource/OverlaidPack.h"

#include <filesystem>

namespace torivela {

OverlaidPack::OverlaidPack(const std::string& basePath, const std::string& overlayPath)
    : PackArchive(basePath), overlay(std::make_unique<PackArchive>(overlayPath)) {}

PackArchive* OverlaidPack::Overlay() const {
    return overlay->IsOpen() ? overlay.get() : nullptr;
}

std::string OverlayPackPath(const std::string& basePath, const std::string& language) {
    std::filesystem::path path(basePath);
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    path.replace_filename(stem + "." + language + extension);
    return path.string();
}

} // namespace torivela
