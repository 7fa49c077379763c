// Opening a wave file with the reader that accepts it: PCM first, then, from
// the start of the stream again, MS ADPCM.
#pragma once

#include "sound/WaveReader.h"

#include <memory>

namespace torivela {

class FileStream;

// Null when neither reader accepts the stream.
std::unique_ptr<WaveReader> OpenWaveReader(FileStream& stream);

} // namespace torivela
