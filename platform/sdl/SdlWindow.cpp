// The SDL window, its event pump and the presentation of the back buffer.
#include "platform/sdl/SdlWindow.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>

#if TORIVELA_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace torivela::sdl {

namespace {
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;
} // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    Stop();
}

std::optional<std::string> SdlWindow::Start(const WindowSettings& wanted) {
    settings = wanted;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SdlError("cannot start SDL video");
    videoStarted = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    fullScreen = settings.fullScreen;
    int scale = settings.scale < 1 ? 1 : settings.scale;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, PictureWidth * scale,
                                  PictureHeight * scale, flags));
    if (!window) return SdlError("cannot create the window");
    renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
    if (!renderer) return SdlError("cannot create a renderer");
    // The renderer maps the picture into the window (letterboxed) and reports
    // mouse positions in picture coordinates.
    SDL_RenderSetLogicalSize(renderer.get(), PictureWidth, PictureHeight);
    SDL_RenderSetIntegerScale(renderer.get(), settings.integerScale ? SDL_TRUE : SDL_FALSE);
    cursor.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    if (cursor) SDL_SetCursor(cursor.get());
    input = std::make_unique<SdlInput>(settings.controllerDatabase);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    if (fullScreen) MatchWindowSize();
    SDL_RenderClear(renderer.get());
    SDL_RenderPresent(renderer.get());
    open = true;
    return std::nullopt;
}

std::optional<std::string> SdlWindow::OpenOutput(int32_t width, int32_t height, bool) {
    if (!renderer) return std::string("no window to draw into");
    texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB565,
                                    SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture) return SdlError("cannot create the frame texture");
    return std::nullopt;
}

void SdlWindow::PresentFrame(const FrameView& frame) {
    if (!texture || !open) return;
    size_t count = static_cast<size_t>(frame.width) * frame.height;
    bool same = !forcePresent && shownFrame.size() == count;
    for (int32_t y = 0; same && y < frame.height; ++y) {
        same = std::equal(frame.pixels + static_cast<size_t>(y) * frame.pitch,
                          frame.pixels + static_cast<size_t>(y) * frame.pitch + frame.width,
                          shownFrame.begin() + static_cast<size_t>(y) * frame.width);
    }
    if (same) return;
    shownFrame.resize(count);
    for (int32_t y = 0; y < frame.height; ++y) {
        std::copy_n(frame.pixels + static_cast<size_t>(y) * frame.pitch, frame.width,
                    shownFrame.begin() + static_cast<size_t>(y) * frame.width);
    }
    forcePresent = false;
    SDL_UpdateTexture(texture.get(), nullptr, frame.pixels,
                      static_cast<int>(frame.pitch * sizeof(uint16_t)));
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
}

// SDL counts a window that it asked the window manager to show full screen
// as the size of the desktop, and scales the picture for that size. With no
// window manager nobody resizes the window, and the picture came out scaled
// for a window it is not, cut to the window as it is. So the real window is
// given the size SDL draws for (a window manager that then decides otherwise
// reports its size, which SDL takes in).
void SdlWindow::MatchWindowSize() {
#if TORIVELA_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window.get(), &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    ::Display* display = info.info.x11.display;
    const ::Window xWindow = info.info.x11.window;
    // The window may not be mapped yet: what SDL requested reaches the server first.
    XSync(display, False);
    XWindowAttributes real;
    if (!XGetWindowAttributes(display, xWindow, &real)) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window.get(), &width, &height);
    if (real.width == width && real.height == height) return;
    if (fullScreen) {
        SDL_Rect bounds{0, 0, width, height};
        SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window.get()), 0), &bounds);
        XMoveResizeWindow(display, xWindow, bounds.x, bounds.y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    } else {
        XResizeWindow(display, xWindow, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    }
    XSync(display, False);
#endif
}

void SdlWindow::ToggleFullScreen() {
    fullScreen = !fullScreen;
    SDL_SetWindowFullscreen(window.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    MatchWindowSize();
    forcePresent = true;
    if (settings.fullScreenChanged) settings.fullScreenChanged(fullScreen);
}

void SdlWindow::SetFullScreen(bool on) {
    if (on == fullScreen || !window) return;
    fullScreen = on;
    SDL_SetWindowFullscreen(window.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    forcePresent = true;
}

void SdlWindow::ShowSystemCursor(bool on) {
    if (window) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::SetIntegerScale(bool on) {
    settings.integerScale = on;
    if (renderer) SDL_RenderSetIntegerScale(renderer.get(), on ? SDL_TRUE : SDL_FALSE);
    forcePresent = true;
}

bool SdlWindow::PumpEvents() {
    SDL_Event event;
    while (open && SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            Destroy();
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                (event.key.keysym.mod & KMOD_ALT) && !event.key.repeat) {
                ToggleFullScreen();
                break;
            }
            if (input) input->HandleEvent(event);
            break;
        case SDL_WINDOWEVENT:
            forcePresent = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) active = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) active = false;
            break;
        default:
            if (input) input->HandleEvent(event);
            break;
        }
    }
    return open;
}

void SdlWindow::Destroy() {
    open = false;
    texture.reset();
    renderer.reset();
    window.reset();
}

void SdlWindow::ShowMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // SDL draws the box itself (under X with the server's core fonts) and
    // cannot when those are missing: the line above then stands alone.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                                 window.get()) != 0)
        std::fprintf(stderr, "torivela: cannot show the message box: %s\n", SDL_GetError());
}

void SdlWindow::Stop() {
    Destroy();
    input.reset();
    cursor.reset();
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Frees what SDL itself set up (its D-Bus connection among it).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    videoStarted = false;
}

} // namespace torivela::sdl
