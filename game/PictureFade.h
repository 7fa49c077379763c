// PictureFade: cross-fades from a capture of the screen to a picture file (or,
// with no name, to the scene as it is drawn now) and then leaves a
// BackgroundPicture of the file in its place.
#pragma once

#include "display/ImageSurface.h"
#include "framework/GameObject.h"

#include <memory>
#include <string>

namespace torivela {

class PackArchive;

class PictureFade : public GameObject {
public:
    // Shown when the named picture cannot be loaded.
    static constexpr const char* FallbackPicture = "angel_05.bmp";
    static constexpr size_t MaxNameLength = 35;

    // Reads speed, source (the pack) and name (the picture's file name).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    void Kill() override;

    bool HasPicture() const { return hasPicture; }
    const ImageSurface* Picture() const { return picture.get(); }

private:
    std::unique_ptr<ImageSurface> snapshot;
    std::unique_ptr<ImageSurface> picture;
    int32_t fadeSpeed = 0;
    int32_t progress = 0;
    bool done = false;
    PackArchive* pack = nullptr;
    std::string name;
    bool hasPicture = false;
};

} // namespace torivela
