// libFuzzer target: the saves file the web page exports, read as the game's
// --import-saves reads it; a file it takes is written and read back the same.
#include "app/SavesFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    torivela::SavesBundle bundle;
    if (torivela::ReadSavesJson(text, bundle)) return 0;
    torivela::SavesBundle again;
    if (torivela::ReadSavesJson(torivela::WriteSavesJson(bundle), again) ||
        again.files != bundle.files)
        std::abort();
    return 0;
}
