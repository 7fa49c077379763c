// Starting the game's music pieces.
#include "sound/MusicTracks.h"

#include "sound/MusicStream.h"

namespace torivela {

// Maps a track number to its file and starts it looping.
const char* MusicTrackName(int32_t track) {
    switch (track) {
    case 0:
        return "Event.wav";
    case 1:
        return "Battle.wav";
    default:
        return nullptr;
    }
}

void PlayMusicTrack(MusicStream& music, PackArchive& pack, int32_t track) {
    music.Stop();
    const char* name = MusicTrackName(track);
    if (!name) return;
    music.Load(pack, name);
    // Load leaves a loaded stream stopped, the only state PlayLooped starts from.
    music.PlayLooped(0);
}

} // namespace torivela
