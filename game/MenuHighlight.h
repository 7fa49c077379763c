// MenuHighlight: for 16 updates after an item is pointed at, sends pairs of
// squeezed after-images of the item outward from its centre; draws nothing
// itself.
#pragma once

#include "framework/GameObject.h"

namespace torivela {

class Animation;

class MenuHighlight : public GameObject {
public:
    // Reads kind (the item's sequence), x and y.
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;

private:
    Animation* animation = nullptr;
    int32_t spread = 528;
    int32_t shrink = 32;
    int32_t divisor = 528;
};

} // namespace torivela
