// `tvtool asset`: runs single assets through the game's own loaders.
#include "tools/asset/AssetCommands.h"

namespace torivela::tools {

namespace {

constexpr Action Actions[] = {
    {"bmp", "bmp [--layout 565|555] IN.bmp OUT.bmp",
     "Loads IN.bmp with the game's picture loader into a 16-bit surface (5-6-5\n"
     "unless --layout says otherwise) and writes it as a screenshot: a 24-bit\n"
     "bottom-up BMP whose channels are the surface's, low bits 0.",
     AssetBmp},
    {"wav", "wav IN.wav OUT.wav",
     "Decodes IN.wav with the game's wave readers (PCM, or MS ADPCM at 22050 or\n"
     "44100 Hz) and writes the sound as a 16-bit PCM WAVE file; 8-bit samples\n"
     "are widened as the mixer plays them.",
     AssetWav},
};

int RunAsset(const Args& args) {
    return RunAction("asset", Actions, args);
}

const SubcommandRegistration registration({"asset", "run assets through the game's loaders",
                                           RunAsset});

} // namespace

} // namespace torivela::tools
