// The one top-level window of the program: created through the platform
// backend, it runs the message loop that calls OnIdle whenever no event waits.
#pragma once

#include "platform/PlatformWindow.h"

namespace torivela {

class MainWindow {
public:
    MainWindow() = default;
    virtual ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window, records it as the application window and runs
    // OnCreate. False when the window cannot be created.
    bool Create(PlatformWindow& platform, const WindowSettings& settings);
    // Runs OnIdle and the event pump until the window is gone, then OnExit.
    void RunMessageLoop();
    // Destroys the window; the loop ends after the current OnIdle.
    void Destroy();

    virtual void OnIdle() {}
    virtual void OnCreate() {}
    virtual void OnExit() {}

    PlatformWindow* Platform() const { return platform; }
    // The application window, or null before Create.
    static MainWindow* Current();

private:
    PlatformWindow* platform = nullptr;
};

} // namespace torivela
