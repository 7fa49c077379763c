// Window creation and the message loop.
#include "app/MainWindow.h"

#include "sound/Mixer.h"
#include "sound/SoundSystem.h"

namespace torivela {

namespace {
MainWindow* applicationWindow = nullptr;
}

MainWindow::~MainWindow() {
    if (applicationWindow == this) applicationWindow = nullptr;
}

MainWindow* MainWindow::Current() {
    return applicationWindow;
}

bool MainWindow::Create(PlatformWindow& backend, const WindowSettings& settings) {
    if (backend.Start(settings)) return false;
    platform = &backend;
    applicationWindow = this;
    OnCreate();
    return true;
}

void MainWindow::RunMessageLoop() {
    for (;;) {
        OnIdle();
        // No frame runs once the window is gone: the loop sees that first.
        if (!platform->PumpEvents()) {
            OnExit();
            return;
        }
        // Sound effects are heard only while the window is active.
        if (Mixer* mixer = PublishedMixer()) mixer->SetWindowActive(platform->Active());
    }
}

void MainWindow::Destroy() {
    if (platform) platform->Destroy();
}

} // namespace torivela
