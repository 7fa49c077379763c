// StageEndFade: darkens a capture of a stage's last picture to black over 64
// updates, shows black for one frame and then ends.
#pragma once

#include "display/ImageSurface.h"
#include "framework/GameObject.h"

#include <memory>

namespace torivela {

class StageEndFade : public GameObject {
public:
    // Reads no parameters.
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    int32_t Alpha() const { return alpha; }

private:
    std::unique_ptr<ImageSurface> snapshot;
    int32_t alpha = 256;
    bool done = false;
};

} // namespace torivela
