// The canvas, the page's messages and the presentation of the back buffer.
#include "platform/web/WebWindow.h"

#include "core/PixelFormat.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>

// The page's side, called from the backend.
EM_JS(void, WebCanvasSize, (int width, int height), {
    const canvas = document.getElementById('canvas');
    canvas.width = width;
    canvas.height = height;
    if (window.torivelaPage) window.torivelaPage.fit();
});

EM_JS(void, WebCanvasPut, (const uint8_t* rgba, int width, int height), {
    const canvas = document.getElementById('canvas');
    const context = canvas.getContext('2d', {alpha : false});
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (window.torivelaPage) window.torivelaPage.framePresented();
});

EM_JS(void, WebShowMessage, (const char* caption, const char* text), {
    const message = UTF8ToString(caption) + ': ' + UTF8ToString(text);
    if (window.torivelaPage) window.torivelaPage.showError(message);
});

EM_JS(void, WebGameEnded, (), {
    if (window.torivelaPage) window.torivelaPage.gameEnded();
});

namespace torivela::web {

std::optional<std::string> WebWindow::Start(const WindowSettings&) {
    input = std::make_unique<WebInput>();
    open = true;
    return std::nullopt;
}

void WebWindow::Stop() {
    Destroy();
    input.reset();
}

bool WebWindow::PumpEvents() {
    if (!open) return false;
    input->SampleGamepad();
    input->TouchTick(emscripten_get_now());
    audio.Pump();
    return open;
}

void WebWindow::SetHidden(bool hidden) {
    clock.Hold(hidden);
    if (hidden && input) input->ReleaseAll();
}

void WebWindow::Destroy() {
    if (open) WebGameEnded();
    open = false;
}

void WebWindow::ShowMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    WebShowMessage(caption.c_str(), text.c_str());
}

AudioDevice& WebWindow::Audio(bool silent) {
    audio.SetAudible(!silent);
    return audio;
}

std::optional<std::string> WebWindow::OpenOutput(int32_t width, int32_t height, bool) {
    if (!open) return std::string("no canvas to draw into");
    WebCanvasSize(width, height);
    return std::nullopt;
}

void WebWindow::PresentFrame(const FrameView& frame) {
    if (!open || !frame.pixels) return;
    const PixelFormat& format = CurrentPixelFormat();
    rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    uint8_t* out = rgba.data();
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint16_t* row = frame.pixels + static_cast<size_t>(y) * frame.pitch;
        for (int32_t x = 0; x < frame.width; ++x) {
            const Rgb c = format.UnpackRgb(row[x]);
            *out++ = static_cast<uint8_t>(c.red);
            *out++ = static_cast<uint8_t>(c.green);
            *out++ = static_cast<uint8_t>(c.blue);
            *out++ = 255;
        }
    }
    WebCanvasPut(rgba.data(), frame.width, frame.height);
}

} // namespace torivela::web
