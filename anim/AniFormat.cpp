// Parsing, writing and timeline expansion of animation files.
#include "anim/AniFormat.h"

#include "display/BmpFormat.h"

#include <algorithm>
#include <cstring>

namespace torivela {

// Converts animation files to AniFile values and back, and unrolls a sequence into one entry per
// tick. ParseAni and EncodeAni share one layout, so a field added to one must be added to the
// other at the same place. ExpandSequence works on a single sequence: cell 2 for 3 ticks, then
// cell 5 for 2, gives frameStarts 0, 3, timeline 2, 2, 2, 5, 5 and totalTicks 5. The tick limit in
// ParseAni keeps its 32-bit sum from wrapping.
SequenceTimeline ExpandSequence(const std::vector<AniFrame>& frames) {
    SequenceTimeline out;
    out.frameStarts.reserve(frames.size());
    for (const AniFrame& frame : frames) {
        // Stored before the addition, so a frame of 0 ticks shares its start with the next frame
        // and puts nothing in the timeline.
        out.frameStarts.push_back(out.totalTicks);
        out.totalTicks += frame.ticks;
    }
    out.timeline.reserve(out.totalTicks);
    for (const AniFrame& frame : frames)
        out.timeline.insert(out.timeline.end(), frame.ticks, frame.cell);
    return out;
}

namespace {

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes(bytes) {}
    size_t Remaining() const { return bytes.size() - pos; }
    // Does no bounds check: the caller must already know that 4 bytes remain.
    uint32_t U32() {
        uint32_t v = ReadLe32(&bytes[pos]);
        pos += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }

private:
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

} // namespace

bool ParseAni(std::span<const uint8_t> bytes, AniFile& out, std::string* why) {
    // Emptied first and assigned only at the end, so a failed parse never leaves half-read data.
    out = AniFile{};
    if (bytes.size() < AniHeaderSize) return Fail(why, "file shorter than its header");
    // The fourth byte compared is the literal's terminating zero.
    if (std::memcmp(bytes.data(), "ANI", 4) != 0) return Fail(why, "not an animation file");
    const char* name = reinterpret_cast<const char*>(bytes.data() + 8);
    const size_t nameLength = strnlen(name, AniImageNameField);
    if (nameLength == AniImageNameField) return Fail(why, "image name not terminated");
    AniFile file;
    file.imageName.assign(name, nameLength);

    // The two counts end the header at 40 + 8 = 48 bytes, so the size check above covers both
    // reads.
    Reader reader(bytes.subspan(40));
    const uint32_t cellCount = reader.U32();
    const uint32_t sequenceCount = reader.U32();
    // Multiplied in 64 bits so the product cannot wrap, and tested before the resize so a false
    // count cannot demand huge memory.
    if (uint64_t{cellCount} * AniCellRecordSize > reader.Remaining())
        return Fail(why, "cell count larger than the file holds");
    file.cells.resize(cellCount);
    for (AniCellRecord& cell : file.cells) {
        // Braces evaluate their items left to right, which keeps the reads in file order; plain
        // call arguments would not.
        cell = {reader.I32(), reader.I32(), reader.I32(), reader.I32(),
                reader.I32(), reader.I32(), reader.U32()};
        if (cell.width < 0 || cell.height < 0) return Fail(why, "negative cell size");
    }
    // Every sequence has at least its 4-byte frame count. Frames of earlier sequences use up bytes
    // too, hence the new check inside the loop.
    if (uint64_t{sequenceCount} * 4 > reader.Remaining())
        return Fail(why, "sequence count larger than the file holds");
    file.sequences.resize(sequenceCount);
    uint64_t ticks = 0;
    for (auto& frames : file.sequences) {
        if (reader.Remaining() < 4) return Fail(why, "sequence cut short");
        const uint32_t frameCount = reader.U32();
        if (uint64_t{frameCount} * AniFrameRecordSize > reader.Remaining())
            return Fail(why, "frame count larger than the file holds");
        frames.resize(frameCount);
        for (AniFrame& frame : frames) {
            frame.cell = reader.U32();
            frame.ticks = reader.U32();
            if (frame.cell >= cellCount) return Fail(why, "frame names a missing cell");
            ticks += frame.ticks;
            if (ticks > AniMaxTimelineTicks) return Fail(why, "sequences too long");
        }
    }
    out = std::move(file);
    return true;
}

std::vector<uint8_t> EncodeAni(const AniFile& file) {
    // Magic, four unread bytes, then the zero-padded image name.
    std::vector<uint8_t> out(8 + AniImageNameField, 0);
    std::memcpy(out.data(), "ANI", 4);
    // A longer name is cut to 31 bytes, leaving the last zero as the terminator ParseAni insists
    // on.
    std::memcpy(out.data() + 8, file.imageName.data(),
                std::min(file.imageName.size(), AniImageNameField - 1));
    AppendLe32(out, static_cast<uint32_t>(file.cells.size()));
    AppendLe32(out, static_cast<uint32_t>(file.sequences.size()));
    for (const AniCellRecord& c : file.cells) {
        for (int32_t v : {c.x, c.y, c.width, c.height, c.anchorX, c.anchorY})
            AppendLe32(out, static_cast<uint32_t>(v));
        AppendLe32(out, c.mirrored);
    }
    for (const auto& frames : file.sequences) {
        AppendLe32(out, static_cast<uint32_t>(frames.size()));
        for (const AniFrame& f : frames) {
            AppendLe32(out, f.cell);
            AppendLe32(out, f.ticks);
        }
    }
    return out;
}

} // namespace torivela
