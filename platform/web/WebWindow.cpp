// The canvas, the page's messages and the presentation of the back buffer.
#include "platform/web/WebWindow.h"

#include "core/PixelFormat.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

// The page's side, called from the backend.
EM_JS(void, WebCanvasSize, (int width, int height), {
    const canvas = document.getElementById('canvas');
    canvas.width = width;
    canvas.height = height;
    if (window.torivelaPage) window.torivelaPage.fit();
});

// The RGBA frame stays at one place in the heap: its ImageData is a view of
// the heap made once (again only when the heap grew or the frame moved), so a
// frame costs the putImageData alone.
EM_JS(void, WebCanvasPut, (const uint8_t* rgba, int width, int height), {
    let frame = Module.torivelaFrame;
    if (!frame || frame.buffer != HEAPU8.buffer || frame.pointer != rgba ||
        frame.image.width != width || frame.image.height != height) {
        const canvas = document.getElementById('canvas');
        // ImageData wants exactly width * height * 4 bytes and uses the array without copying it,
        // so later conversions written to the same heap address show through the kept image.
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
        frame = Module.torivelaFrame = {
            buffer : HEAPU8.buffer,
            pointer : rgba,
            context : canvas.getContext('2d', {alpha : false}),
            image : new ImageData(pixels, width, height)
        };
    }
    frame.context.putImageData(frame.image, 0, 0);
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

// An empty result means success. The canvas is not touched yet; OpenOutput gives it its size.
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
    // After Stop the input object is gone, so a closed window must return before using it.
    if (!open) return false;
    input->SampleGamepad();
    // A finger resting still sends no events, so the time has to be fed in on each pass for a hold
    // to be noticed.
    input->TouchTick(emscripten_get_now());
    audio.Pump();
    return open;
}

void WebWindow::SetHidden(bool hidden) {
    clock.Hold(hidden);
    // There is no input object before Start or after Stop, while the clock is held or let go
    // either way.
    if (hidden && input) input->ReleaseAll();
}

void WebWindow::Destroy() {
    // The open flag lets the page hear of the end once: Stop after an earlier Destroy sends
    // nothing more.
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
    // This sets the canvas's pixel size only; the full-screen flag is ignored because the page
    // does the scaling.
    WebCanvasSize(width, height);
    return std::nullopt;
}

namespace {

// One row of 5-6-5 pixels as RGBA bytes, each channel as UnpackRgb gives it
// (the packed bits shifted to the top, the low bits 0): eight pixels at a
// time as two 128-bit vectors of red|green<<8 and blue|255<<8, interleaved.
void Rgb565RowToRgba(const uint16_t* row, int32_t width, uint8_t* out) {
    int32_t x = 0;
#ifdef __wasm_simd128__
    const v128_t redMask = wasm_i16x8_splat(0x00F8);
    const v128_t greenMask = wasm_i16x8_splat(static_cast<int16_t>(0xFC00));
    const v128_t blueMask = wasm_i16x8_splat(0x00F8);
    const v128_t alpha = wasm_i16x8_splat(static_cast<int16_t>(0xFF00));
    // Whole groups of eight only, so no load or store runs past the row: a width of 20 takes two
    // passes and leaves four pixels to the loop below.
    for (; x + 8 <= width; x += 8) {
        const v128_t p = wasm_v128_load(row + x);
        // WebAssembly is little-endian, so the low byte of each lane lands first in memory: red
        // goes there and green into the high byte, its six bits moved from 5-10 up to 10-15.
        const v128_t redGreen = wasm_v128_or(wasm_v128_and(wasm_u16x8_shr(p, 8), redMask),
                                             wasm_v128_and(wasm_i16x8_shl(p, 5), greenMask));
        const v128_t blueAlpha = wasm_v128_or(wasm_v128_and(wasm_i16x8_shl(p, 3), blueMask), alpha);
        wasm_v128_store(out + x * 4,
                        wasm_i16x8_shuffle(redGreen, blueAlpha, 0, 8, 1, 9, 2, 10, 3, 11));
        wasm_v128_store(out + x * 4 + 16,
                        wasm_i16x8_shuffle(redGreen, blueAlpha, 4, 12, 5, 13, 6, 14, 7, 15));
    }
#endif
    // Finishes the leftover pixels, or converts the whole row when SIMD is not compiled in.
    for (; x < width; ++x) {
        const uint32_t p = row[x];
        // For example 0x1234 holds red 2, green 17 and blue 20, which become 0x10, 0x44 and 0xA0.
        out[x * 4] = static_cast<uint8_t>((p >> 8) & 0xF8);
        out[x * 4 + 1] = static_cast<uint8_t>((p >> 3) & 0xFC);
        out[x * 4 + 2] = static_cast<uint8_t>((p << 3) & 0xF8);
        out[x * 4 + 3] = 255;
    }
}

void AnyRowToRgba(const PixelFormat& format, const uint16_t* row, int32_t width, uint8_t* out) {
    for (int32_t x = 0; x < width; ++x) {
        const Rgb c = format.UnpackRgb(row[x]);
        *out++ = static_cast<uint8_t>(c.red);
        *out++ = static_cast<uint8_t>(c.green);
        *out++ = static_cast<uint8_t>(c.blue);
        *out++ = 255;
    }
}

} // namespace

void WebWindow::PresentFrame(const FrameView& frame) {
    // Without pixels the canvas simply keeps the picture it last received.
    if (!open || !frame.pixels) return;
    const PixelFormat& format = CurrentPixelFormat();
    const bool rgb565 = format.Layout() == PixelLayout::Rgb565;
    // Resizing to an unchanged size leaves the storage where it is, which lets WebCanvasPut reuse
    // its view from frame to frame.
    rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    for (int32_t y = 0; y < frame.height; ++y) {
        // The pitch counts 16-bit pixels, not bytes, and may exceed the width; the output rows are
        // packed with no gap, as ImageData expects.
        const uint16_t* row = frame.pixels + static_cast<size_t>(y) * frame.pitch;
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * frame.width * 4;
        if (rgb565)
            Rgb565RowToRgba(row, frame.width, out);
        else
            AnyRowToRgba(format, row, frame.width, out);
    }
    WebCanvasPut(rgba.data(), frame.width, frame.height);
}

} // namespace torivela::web
