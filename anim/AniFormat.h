// The animation file (.ani) format: header, cell records and sequences of
// frames; its parsing and writing, and the expansion of a sequence into its
// per-tick timeline.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace torivela {

inline constexpr uint32_t AniHeaderSize = 48;
inline constexpr uint32_t AniCellRecordSize = 28;
inline constexpr uint32_t AniFrameRecordSize = 8;
// Image name field, zero terminator included.
inline constexpr size_t AniImageNameField = 32;
// Ticks of all timelines of one animation together (about 4.6 hours of game
// frames): the expansion is 4 bytes a tick, so the durations of a small file
// must not be able to demand gigabytes.
inline constexpr uint64_t AniMaxTimelineTicks = uint64_t{1} << 20;

struct AniCellRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    uint32_t mirrored = 0;
    bool operator==(const AniCellRecord&) const = default;
};

struct AniFrame {
    uint32_t cell = 0;
    uint32_t ticks = 0;
    bool operator==(const AniFrame&) const = default;
};

struct AniFile {
    std::string imageName;
    std::vector<AniCellRecord> cells;
    std::vector<std::vector<AniFrame>> sequences;
    bool operator==(const AniFile&) const = default;
};

// A sequence expanded: frameStarts[i] is the first tick of frame i and
// timeline[t] the cell shown at tick t; both empty for a sequence without frames.
struct SequenceTimeline {
    uint32_t totalTicks = 0;
    std::vector<uint32_t> frameStarts;
    std::vector<uint32_t> timeline;
};

SequenceTimeline ExpandSequence(const std::vector<AniFrame>& frames);

// Parses a whole file. Fails, saying why, on a wrong magic, an unterminated
// image name, counts the data does not hold, a negative cell size, a frame
// naming a missing cell, or more than AniMaxTimelineTicks ticks.
bool ParseAni(std::span<const uint8_t> bytes, AniFile& out, std::string* why = nullptr);

// The file's bytes; the image name must fit its field (at most 31 bytes).
std::vector<uint8_t> EncodeAni(const AniFile& file);

} // namespace torivela
