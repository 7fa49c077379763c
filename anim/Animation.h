// Animation: one image cut into cells, and sequences of frames expanded into
// per-tick timelines so that drawing sequence s at tick t is two look-ups.
#pragma once

#include "anim/AnimCell.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace torivela {

class PackArchive;
class Surface;
struct AniFile;

class Animation {
public:
    // Longest load name kept; the game's name fields are 32 bytes.
    static constexpr size_t MaxNameLength = 31;

    Animation() = default;
    virtual ~Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // The image the cells cut; set before loading, not owned.
    void SetImage(Surface* newImage) { image = newImage; }
    Surface* Image() const { return image; }

    // Each load first drops what the animation held, and fails without an
    // image, on a malformed file, or when a cell lies outside the image.
    bool LoadFromPack(PackArchive& pack, const std::string& name);
    bool LoadFromFile(const std::string& path);
    bool Load(const AniFile& file, const std::string& loadName);

    // Draws the cell shown at `tick` of `sequence` with its anchor at (x, y).
    // A sequence or tick out of range draws nothing.
    void DrawFrame(Surface& dest, int32_t x, int32_t y, int32_t sequence, int32_t tick,
                   int32_t blendMode, int32_t blendParam) const;
    void DrawFrameScaled(Surface& dest, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY,
                         int32_t sequence, int32_t tick, int32_t blendMode,
                         int32_t blendParam) const;
    // The cell shown at `tick` of `sequence`, or null when either is out of range.
    const AnimCell* CellAt(int32_t sequence, int32_t tick) const;

    std::span<const AnimCell> Cells() const { return cells; }
    uint32_t CellCount() const { return static_cast<uint32_t>(cells.size()); }
    uint32_t SequenceCount() const { return static_cast<uint32_t>(totalTicks.size()); }
    int32_t TotalTicks(uint32_t sequence) const { return totalTicks.at(sequence); }
    int32_t FrameCount(uint32_t sequence) const { return frameCounts.at(sequence); }
    std::span<const uint32_t> FrameStarts(uint32_t sequence) const {
        return frameStarts.at(sequence);
    }
    std::span<const uint32_t> Timeline(uint32_t sequence) const { return timeline.at(sequence); }
    const std::string& Name() const { return name; }

private:
    void Free();
    bool LoadBytes(std::span<const uint8_t> bytes, const std::string& loadName);

    Surface* image = nullptr;
    std::vector<AnimCell> cells;
    std::vector<std::vector<uint32_t>> timeline;
    std::vector<std::vector<uint32_t>> frameStarts;
    std::vector<int32_t> totalTicks;
    std::vector<int32_t> frameCounts;
    std::string name;
};

} // namespace torivela
