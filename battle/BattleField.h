// BattleField: the background picture of a stage and the camera shake that
// explosions start. Its y field is the shake offset that every world object's
// screen position subtracts, aux1 the shake velocity, state the acceleration.
#pragma once

#include "framework/GameObject.h"

namespace torivela {

class ImageSurface;

class BattleField : public GameObject {
public:
    static constexpr const char* PictureNames[5] = {"batl_01.BMP", "batl_02.BMP", "batl_03.BMP",
                                                    "batl_04.BMP", "batl_05.BMP"};

    // Reads kind (the stage number): the picture is chosen by kind modulo 5.
    void Init(const SpawnParams* params) override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // Starts the shake from the beginning, whatever it was doing.
    void StartShake();

    const ImageSurface* Picture() const { return picture; }

private:
    ImageSurface* picture = nullptr;
};

} // namespace torivela
