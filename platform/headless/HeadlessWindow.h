// The headless backend: no window, a virtual clock that advances only when the
// game waits, input set by tests, replays or the autoplay bot, frames kept in
// memory, sound clocked by the virtual clock and played nowhere.
#pragma once

#include "platform/PlatformWindow.h"
#include "platform/headless/ClockedAudio.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessPresenter.h"
#include "platform/headless/VirtualClock.h"

namespace torivela {

class HeadlessWindow : public PlatformWindow {
public:
    std::optional<std::string> Start(const WindowSettings& settings) override;
    void Stop() override {}
    bool PumpEvents() override {
        audio.Pump();
        return !destroyed;
    }
    void Destroy() override { destroyed = true; }
    void ShowMessageBox(const std::string& caption, const std::string& text) override;

    Clock& SystemClock() override { return clock; }
    InputBackend& Input() override { return input; }
    VideoPresenter& Video() override { return presenter; }
    AudioDevice& Audio(bool) override { return audio; }

    VirtualClock clock;
    HeadlessInput input;
    HeadlessPresenter presenter;
    ClockedAudio audio{clock};
    std::string lastMessage;

private:
    bool destroyed = false;
};

} // namespace torivela
