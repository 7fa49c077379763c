// A pack with an overlay pack in front of it: every name is looked up first in
// the overlay and then in the pack itself. Translations ship as overlays
// ("Data.ja.tpf" in front of "Data.tpf") that hold only what they change.
#pragma once

#include "resource/PackArchive.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace torivela {

class OverlaidPack : public PackArchive {
public:
    // Opens both; an overlay that is missing or unreadable finds nothing, and
    // the pack then behaves exactly as the base pack alone.
    OverlaidPack(const std::string& basePath, const std::string& overlayPath);

    PackArchive* Overlay() const override;
    // Puts another overlay in front (a language switch). Streams opened from
    // the earlier one keep it: it stays open until the pack ends. True when
    // the new overlay could be opened.
    bool SetOverlay(const std::string& overlayPath);

private:
    std::vector<std::unique_ptr<PackArchive>> overlays; // the last is in front
    std::atomic<PackArchive*> front{nullptr};
};

// "Data.tpf" and "ja" give "Data.ja.tpf"; the folder part is kept.
std::string OverlayPackPath(const std::string& basePath, const std::string& language);

} // namespace torivela
