// libFuzzer target: font file parsing, character look-up and text drawing with
// whatever font was read, in both pixel layouts.
#include "core/PixelFormat.h"
#include "display/Surface.h"
#include "text/FontFile.h"
#include "text/TextRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torivela;
    FontFile font;
    if (!font.Parse({data, size})) return 0;
    if (!font.Loaded()) std::abort();

    // The text is the file's last bytes, which reach lead bytes, kana and a
    // lead byte right before the end.
    const size_t textLength = std::min<size_t>(size, 48);
    std::vector<char> text(data + size - textLength, data + size);
    text.push_back('\0');
    const uint16_t ramp[3] = {0xFFFF, 0x1234, 0x0001};
    const int32_t positions[][2] = {{0, 0}, {-7, -1}, {30, 5}, {-100000, 0}, {2, -100}};
    const int32_t alphas[] = {256, 255, 100, 7};
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
        SetPixelLayout(layout);
        Surface target(37, 9);
        for (const auto& at : positions)
            for (int32_t alpha : alphas)
                DrawText(&font, target, text.data(), at[0], at[1], ramp, alpha);
    }
    SetPixelLayout(PixelLayout::Rgb565);
    return 0;
}
