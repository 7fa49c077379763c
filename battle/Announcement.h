// Announcement: a word of the stage flow ("STAGE 1", "READY!", "GO!!", ...)
// that flies into the screen centre on a turning line, holds, and flies apart.
#pragma once

#include "anim/AnimCell.h"
#include "framework/GameObject.h"
#include "text/BitmapFont.h"

#include <array>
#include <memory>

namespace torivela {

class Announcement : public GameObject {
public:
    static constexpr size_t MaxLength = 32;
    static constexpr const char* FontName = "Font2.bmp";

    // Reads source (the zero-terminated text) and value (the hold time in
    // updates; 0 holds until the object is removed).
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    int32_t Length() const { return length; }
    // Where character i stands now, in pixels.
    int32_t CharacterX(int32_t i) const;
    int32_t CharacterY(int32_t i) const;

private:
    int32_t Offset(int32_t i) const;

    std::unique_ptr<BitmapFont> font;
    std::array<AnimCell, MaxLength> glyphs;
    int32_t length = 0;
    int32_t holdTime = 0;
};

} // namespace torivela
