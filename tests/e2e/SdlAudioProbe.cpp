// sdl_audio_probe DIR NAME [MS]: starts the game's sound device on the SDL audio
// output, loads the sound effect NAME from the pack (or folder) DIR the way the
// game loads its shared effects, plays it and keeps the device running for MS
// milliseconds (default 1000). Exits 1 when the device or the effect fails.
#include "platform/sdl/SdlAudio.h"
#include "resource/PackArchive.h"
#include "sound/SoundEffect.h"
#include "sound/SoundSystem.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    using namespace torivela;
    if (argc < 3) {
        std::fprintf(stderr, "usage: sdl_audio_probe DIR NAME [MS]\n");
        return 2;
    }
    sdl::SdlAudio output;
    SoundSystem sound;
    if (!sound.Init(output)) {
        std::fprintf(stderr, "sdl_audio_probe: %s\n", sound.Failure().c_str());
        return 1;
    }
    PackArchive pack(argv[1]);
    SoundEffect effect;
    if (!effect.Load(pack, argv[2]) || !effect.IsLoaded()) {
        std::fprintf(stderr, "sdl_audio_probe: cannot load %s from %s\n", argv[2], argv[1]);
        return 1;
    }
    effect.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(argc > 3 ? std::stoi(argv[3]) : 1000));
    return 0;
}
