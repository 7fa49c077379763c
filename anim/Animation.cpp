// Loading animations and looking up the cell of a sequence's tick.
#include "anim/Animation.h"

#include "anim/AniFormat.h"
#include "display/Surface.h"
#include "resource/FileStream.h"
#include "resource/ReportOnce.h"
#include "resource/StreamBytes.h"

namespace torivela {

namespace {

// Loads an animation and answers which cell a sequence shows at a tick. LoadFromPack and
// LoadFromFile read the stream, LoadBytes parses it, and Load builds the cells and timelines; a
// caller with a parsed AniFile can start at Load. SetImage must come first, as each cell stores
// the image pointer. The per-sequence vectors grow together, so one index fits them all.
bool ReadWholeStream(FileStream& stream, std::vector<uint8_t>& bytes) {
    return ReadStreamBytes(stream, stream.Size(), bytes);
}

} // namespace

// The image pointer stays, so the animation can be loaded again without another SetImage. Pointers
// from CellAt and spans into the vectors become invalid.
void Animation::Free() {
    cells.clear();
    timeline.clear();
    frameStarts.clear();
    totalTicks.clear();
    frameCounts.clear();
    name.clear();
}

bool Animation::LoadFromPack(PackArchive& pack, const std::string& loadName) {
    Free();
    if (!image) return false;
    FileStream stream;
    std::vector<uint8_t> bytes;
    if (!stream.OpenInPack(pack, loadName) || !ReadWholeStream(stream, bytes)) return false;
    return LoadBytes(bytes, loadName);
}

bool Animation::LoadFromFile(const std::string& path) {
    Free();
    if (!image) return false;
    FileStream stream;
    std::vector<uint8_t> bytes;
    if (!stream.Open(path, false) || !ReadWholeStream(stream, bytes)) return false;
    return LoadBytes(bytes, path);
}

bool Animation::LoadBytes(std::span<const uint8_t> bytes, const std::string& loadName) {
    AniFile file;
    return ParseAni(bytes, file) && Load(file, loadName);
}

bool Animation::Load(const AniFile& file, const std::string& loadName) {
    // Repeated here because Load is also called directly, and it appends to the vectors.
    Free();
    if (!image) return false;
    cells.reserve(file.cells.size());
    size_t outside = 0;
    for (const AniCellRecord& record : file.cells) {
        cells.emplace_back(image, record);
        if (cells.back().InsideImage()) continue;
        // Without a picture no cell can show; a cell reaching past the picture
        // draws clipped, as every draw clips its source rectangle.
        if (!image->Valid()) {
            Free();
            return false;
        }
        // Only the first such cell of a load is reported; the newest cell's index is cells.size()
        // - 1.
        if (outside++ == 0) {
            const Rect r = cells.back().SourceRect();
            ReportOnce(loadName, "cell " + std::to_string(cells.size() - 1) + " (" +
                                     std::to_string(r.left) + "," + std::to_string(r.top) +
                                     " to " + std::to_string(r.right) + "," +
                                     std::to_string(r.bottom) + ") reaches outside its " +
                                     std::to_string(image->Width()) + "x" +
                                     std::to_string(image->Height()) +
                                     " picture; drawn clipped");
        }
    }
    for (const auto& frames : file.sequences) {
        for (const AniFrame& frame : frames) {
            // ParseAni checks this too, but a file passed straight to Load may not come from it,
            // and CellAt indexes cells without a check.
            if (frame.cell >= cells.size()) {
                Free();
                return false;
            }
        }
        SequenceTimeline expanded = ExpandSequence(frames);
        totalTicks.push_back(static_cast<int32_t>(expanded.totalTicks));
        frameCounts.push_back(static_cast<int32_t>(frames.size()));
        frameStarts.push_back(std::move(expanded.frameStarts));
        timeline.push_back(std::move(expanded.timeline));
    }
    // Keeps the first 31 characters, so a long path loses its end, file name included.
    name = loadName.substr(0, MaxNameLength);
    return true;
}

// The sign is tested before the cast, since a negative number would become a huge index. Ticks do
// not loop: with 5 ticks in all, tick 4 is the last and tick 5 gives null, so a caller wanting
// repetition must wrap the tick itself. A sequence without frames gives null at every tick.
const AnimCell* Animation::CellAt(int32_t sequence, int32_t tick) const {
    if (sequence < 0 || static_cast<size_t>(sequence) >= timeline.size()) return nullptr;
    const auto& ticks = timeline[static_cast<size_t>(sequence)];
    if (tick < 0 || static_cast<size_t>(tick) >= ticks.size()) return nullptr;
    return &cells[ticks[static_cast<size_t>(tick)]];
}

} // namespace torivela
