// BackgroundPicture: a picture file covering the screen until it is replaced
// or removed; hidden while a transition or a screen fill is present.
#pragma once

#include "display/ImageSurface.h"
#include "framework/GameObject.h"

#include <memory>

namespace torivela {

class BackgroundPicture : public GameObject {
public:
    // Reads source (the pack) and name (the picture's file name).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Draw() override;
    void Kill() override;

    const ImageSurface* Picture() const { return picture.get(); }

private:
    std::unique_ptr<ImageSurface> picture;
};

} // namespace torivela
