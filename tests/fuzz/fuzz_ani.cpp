// libFuzzer target: animation file parsing, writing and building against an image.
#include "anim/AniFormat.h"
#include "anim/Animation.h"
#include "display/Surface.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torivela;
    AniFile file;
    if (!ParseAni({data, size}, file)) return 0;
    // Writing what was read must read back the same.
    AniFile again;
    if (!ParseAni(EncodeAni(file), again) || !(again == file)) std::abort();

    Surface image(64, 64);
    image.SetPixel(10, 10, 1);
    Animation animation;
    animation.SetImage(&image);
    if (!animation.Load(file, "Fuzz.ani")) return 0;
    for (uint32_t s = 0; s < animation.SequenceCount(); ++s) {
        for (int32_t t = -1; t <= animation.TotalTicks(s); ++t) {
            if (const AnimCell* cell = animation.CellAt(static_cast<int32_t>(s), t)) {
                cell->GetRect(100, 100);
                cell->GetScaledRect(100, 100, 384, 128);
                cell->HitTest(t, -t);
            }
        }
    }
    return 0;
}
