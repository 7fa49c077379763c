// The game's two music pieces in the music pack, by number, and how a piece is
// started: stop, load, then play looping from its very beginning.
#pragma once

#include <cstdint>

namespace torivela {

class MusicStream;
class PackArchive;

// 0 "Event.wav", 1 "Battle.wav"; null for any other number.
const char* MusicTrackName(int32_t track);

// Stops the music and starts piece `track` of `pack`, looping from its start;
// a number without a piece leaves the music stopped.
void PlayMusicTrack(MusicStream& music, PackArchive& pack, int32_t track);

} // namespace torivela
