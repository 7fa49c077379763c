// A diagnostic overlay: printf-style lines queued during a frame, drawn over
// the finished frame in white with a one-pixel black shadow, then discarded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torivela {

class Surface;

class DebugText {
public:
    // `size` is the cell height's nominal size (the cell is size / 2 wide);
    // `height` the line spacing.
    DebugText(int32_t size, int32_t height);

    // Queues one line of at most 127 characters (longer lines are cut).
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Clear();
    // Draws and discards the queued lines from (x, y) down; without a target
    // they are only discarded.
    void Flush(Surface* target, int32_t x, int32_t y);

    size_t PendingLines() const { return pending.size(); }

private:
    void DrawLine(Surface& target, const std::string& line, int32_t x, int32_t y, uint16_t colour);

    std::vector<std::string> pending;
    int32_t lineSpacing;
};

// The overlay created at start-up; never released.
DebugText& Debug();

} // namespace torivela
