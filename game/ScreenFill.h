// ScreenFill: keeps the whole screen covered with one colour after a fade-out.
#pragma once

#include "framework/GameObject.h"

namespace torivela {

class ScreenFill : public GameObject {
public:
    // Reads colour (a 16-bit pixel).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Draw() override;
    void Kill() override;

    uint16_t Colour() const { return colour; }

private:
    uint16_t colour = 0;
};

} // namespace torivela
