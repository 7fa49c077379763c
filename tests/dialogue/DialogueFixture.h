// A fixture for dialogue objects: the object manager, a data pack folder with
// small fonts, the colour ramps and a headless back buffer, all put back
// afterwards.
#pragma once

#include "TestSupport.h"
#include "core/GradientTable.h"
#include "display/Display.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "platform/headless/HeadlessPresenter.h"
#include "resource/PackArchive.h"
#include "text/FontCache.h"
#include "text/FontWriter.h"

#include <gtest/gtest.h>

namespace torivela::test {

class DialogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Every font's glyphs are solid code 15, so drawn cells show the ramp.
        for (auto [w, h] : {std::pair{14, 18}, {12, 16}, {14, 17}}) {
            FontImage image(w, h);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    image.SetFullPixel(0x82A0, x, y, 15);
                    image.SetHalfPixel('A', x, y, 15);
                }
            char name[32];
            std::snprintf(name, sizeof name, "FONT%02d%02da.tfn", w, h);
            WriteFile(dir / name, image.Serialize());
        }
        services.packs[DataPack] = std::make_unique<PackArchive>(dir.Path().string());
        services.fontCache = std::make_unique<FontCache>();
        services.objects = std::make_unique<ObjectManager>();
        display = std::make_unique<Display>();
        ASSERT_TRUE(display->Start(presenter, false, 640, 480, 16, true));
        gradientTable = BuildGradientTable();
    }
    void TearDown() override {
        services.objects.reset();
        services.fontCache.reset();
        services.packs[DataPack].reset();
        display.reset();
        talkWindow = nullptr;
        messageText = nullptr;
        waitCursor = nullptr;
    }

    // Adds an object the way the game does; it takes part from the next frame.
    template <typename T> T* Spawn(const SpawnParams& params) {
        auto* object = new T;
        services.objects->Add(object, &params);
        services.objects->FlushPending();
        return object;
    }
    // One logic frame of the objects: update, join the new ones, remove the dead.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            services.objects->UpdateAll();
            services.objects->FlushPending();
            services.objects->PurgeDead();
        }
    }
    int32_t CountLayer6() { return services.objects->LayerCount(6); }

    ScratchDir dir;
    HeadlessPresenter presenter;
    std::unique_ptr<Display> display;
};

} // namespace torivela::test
