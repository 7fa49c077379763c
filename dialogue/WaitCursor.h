// WaitCursor: the small pulsing box that follows the typing position of the
// dialogue; CursorTrail: the box it leaves behind when it moves, collapsing
// downwards while it fades.
#pragma once

#include "framework/GameObject.h"

#include <cstdint>

namespace torivela {

enum WaitCursorState : int32_t {
    CursorPulsing = 0,
    CursorClosing = 1,
    CursorHiding = 2,
    CursorHidden = 3,
    CursorShowing = 4,
};

class WaitCursor : public GameObject {
public:
    static constexpr int32_t Width = 14;
    static constexpr int32_t Height = 20;

    // Reads x and y; leaves a trail where it starts.
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // Moves the box and leaves a trail at the new place.
    void MoveTo(int32_t newX, int32_t newY);
    void Show() { state = CursorShowing; }
    void Hide() { state = CursorHiding; }
    void Close() { state = CursorClosing; }

    int32_t Alpha() const { return alpha; }
    int32_t Step() const { return step; }

private:
    int32_t alpha = 0;
    int32_t step = 0;
};

class CursorTrail : public GameObject {
public:
    void Init(const SpawnParams* params) override;
    void Update() override;
    void Draw() override;

    int32_t Offset() const { return offset; }

private:
    int32_t offset = 0;
};

// The cursor's box: white at the top shading to grey at the bottom, blended
// with `alpha`, from (x, top) down to y + WaitCursor::Height.
void DrawCursorBox(int32_t x, int32_t top, int32_t y, int32_t alpha);

} // namespace torivela
