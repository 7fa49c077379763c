// Short-lived outline decorations of the talk window: the boxes that grow
// from the middle line when it opens, the boxes and shrinking line when it
// closes or hides, and the fading outlines and lines they leave. All are
// layer-6 objects of kind 1, so a script can wait until none is left.
#pragma once

#include "framework/GameObject.h"

#include <cstdint>

namespace torivela {

inline constexpr int32_t DecorationKind = 1;

// Eight boxes from the middle line to the full rectangle, darkest first.
class WindowOpenEffect : public GameObject {
public:
    // left, top, right, bottom: the rectangle; value 1 starts at the middle.
    void Init(const SpawnParams* params) override;
    void Update() override;

private:
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Eight white boxes collapsing onto the middle line, then sixteen ever
// shorter horizontal lines.
class WindowCloseEffect : public GameObject {
public:
    void Init(const SpawnParams* params) override;
    void Update() override;

    int32_t Phase() const { return phase; }

private:
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t halfWidth = 0;
    int32_t phase = 0; // 0 boxes, 1 lines
};

// A rectangle outline added onto the screen, fading by 16 a frame.
class FadingBox : public GameObject {
public:
    // left, top, right, bottom; colour; value: the starting alpha.
    void Init(const SpawnParams* params) override;
    void Update() override;
    void Draw() override;

    int32_t Alpha() const { return alpha; }

private:
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint32_t colour = 0;
    int32_t alpha = 0;
};

// A line from (left, top) to (right, bottom) added onto the screen, fading
// from full strength by 16 a frame.
class FadingLine : public GameObject {
public:
    void Init(const SpawnParams* params) override;
    void Update() override;
    void Draw() override;

private:
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t colour = 0;
    int32_t alpha = 0;
};

} // namespace torivela
