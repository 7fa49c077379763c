// A fixture with the services screen objects use: a 640 x 480 headless back
// buffer, the object manager, the animation cache and a directory standing in
// for Data.tpf, with helpers for tiny pictures, animations and frames.
#pragma once

#include "TestSupport.h"
#include "anim/AniFormat.h"
#include "framework/GameSound.h"
#include "platform/headless/HeadlessPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace torivela::test {

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A width x height BMP of one colour in the data directory.
    void WritePicture(const std::string& name, int32_t width, int32_t height, uint8_t red,
                      uint8_t green, uint8_t blue);
    void WriteAnimation(const std::string& name, const AniFile& file);
    // The pixel of a colour in the display's layout.
    static uint16_t Pixel(int32_t red, int32_t green, int32_t blue);
    static uint16_t ScreenPixel(int32_t x, int32_t y);

    // One frame the way a scene runs it: update, flush, purge, then clear
    // the back buffer and draw.
    static void Frame();

    ScratchDir dir;
    std::vector<SoundRequest> sounds;

private:
    HeadlessPresenter presenter;
};

} // namespace torivela::test
