// Reader selection.
#include "sound/WaveOpen.h"

#include "resource/FileStream.h"
#include "sound/AdpcmWaveReader.h"
#include "sound/PcmWaveReader.h"

namespace torivela {

// Offers the stream to each reader in turn and returns the first whose Open succeeds; the caller
// owns the reader and must keep the stream open for it.
std::unique_ptr<WaveReader> OpenWaveReader(FileStream& stream) {
    std::unique_ptr<WaveReader> reader = std::make_unique<PcmWaveReader>();
    if (reader->Open(stream)) return reader;
    stream.Seek(0, SeekOrigin::Start);
    reader = std::make_unique<AdpcmWaveReader>();
    if (reader->Open(stream)) return reader;
    return nullptr;
}

} // namespace torivela
