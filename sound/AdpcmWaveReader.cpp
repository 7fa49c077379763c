// MS ADPCM WAVE reading.
#include "sound/AdpcmWaveReader.h"

#include "resource/FileStream.h"
#include "sound/MsAdpcm.h"
#include "sound/RiffReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace torivela {

namespace {

// The most chunks the streaming buffer holds; a read of one second needs at
// most ten at the supported rates, longer reads are decoded in batches.
constexpr uint32_t BatchChunks = 11;

// One chunk's size as stored ADPCM and as decoded 16-bit PCM. At 22050 Hz mono, 1024 bytes decode
// to 4048: two blocks of 1012 samples, two bytes each.
struct ChunkSizes {
    uint32_t bytes;
    uint32_t pcmBytes;
};

ChunkSizes ChunkSizesFor(uint32_t rate, uint32_t channels) {
    if (rate == 22050) return channels == 1 ? ChunkSizes{1024, 4048} : ChunkSizes{2048, 8096};
    if (rate == 44100) return channels == 1 ? ChunkSizes{2048, 8144} : ChunkSizes{4096, 16288};
    // A zero size marks an unsupported rate, which Open rejects.
    return {0, 0};
}

} // namespace

bool AdpcmWaveReader::Open(FileStream& source) {
    // Cleared first, so that after a failed Open the reading methods return 0 or false instead of
    // using an earlier stream.
    stream = nullptr;
    RiffReader riff(source);
    auto formatLength = riff.ReadFormatHeader();
    // The 22 bytes are the fields read below, up to and including the coefficient count at offset
    // 20.
    if (!formatLength || *formatLength < 22) return false;
    uint8_t raw[22];
    if (!riff.ReadBytes(raw, sizeof raw)) return false;
    WaveFormat parsed;
    parsed.formatTag = LoadLe16(raw);
    parsed.channels = LoadLe16(raw + 2);
    parsed.samplesPerSec = LoadLe32(raw + 4);
    parsed.avgBytesPerSec = LoadLe32(raw + 8);
    parsed.blockAlign = LoadLe16(raw + 12);
    parsed.bitsPerSample = LoadLe16(raw + 14);
    parsed.extraSize = LoadLe16(raw + 16);
    const uint16_t blockSamples = LoadLe16(raw + 18);
    const uint16_t coefficientCount = LoadLe16(raw + 20);
    if (parsed.formatTag != WaveFormatMsAdpcm) return false;
    if (parsed.channels < 1 || parsed.channels > 2) return false;
    ChunkSizes sizes = ChunkSizesFor(parsed.samplesPerSec, parsed.channels);
    if (sizes.bytes == 0 || blockSamples < 2) return false;
    // A block longer than a file's block-align field can state cannot exist.
    const size_t blockBytes = MsAdpcmBlockBytes(parsed.channels, blockSamples);
    if (blockBytes > std::numeric_limits<uint16_t>::max()) return false;
    // A chunk is two standard blocks for the rate; files with larger blocks
    // (common encoders write them) get chunks of two of their own blocks, so
    // that a chunk still starts on a block boundary and decodes whole.
    if (blockBytes > sizes.bytes / 2) {
        sizes.bytes = static_cast<uint32_t>(2 * blockBytes);
        // Two blocks of samples, two bytes per sample and channel: mono blocks of 4084 samples
        // give 16336 bytes.
        sizes.pcmBytes = 2u * blockSamples * 2u * parsed.channels;
    }
    // Each coefficient pair takes 4 bytes and must fit in the rest of the format chunk: 7 pairs
    // need a length of at least 50. The check above keeps the subtraction from wrapping.
    if (coefficientCount * 4u > *formatLength - 22) return false;
    std::vector<uint8_t> pairs(coefficientCount * 4u);
    if (!riff.ReadBytes(pairs.data(), static_cast<uint32_t>(pairs.size()))) return false;
    auto data = riff.ReadDataHeader();
    if (!data) return false;
    // Ensures that the estimate in GetDataSize fits its 32-bit result.
    if (static_cast<double>(data->size) * sizes.pcmBytes / sizes.bytes >
        std::numeric_limits<uint32_t>::max())
        return false;

    fileFormat = parsed;
    coefficients = std::move(pairs);
    dataStart = data->start;
    dataSize = data->size;
    channels = static_cast<uint8_t>(parsed.channels);
    samplesPerBlock = blockSamples;
    chunkBytes = sizes.bytes;
    chunkPcmBytes = sizes.pcmBytes;
    format = Pcm16Format(parsed.channels, parsed.samplesPerSec);
    pcmChunk.assign(chunkPcmBytes, 0);
    adpcmChunks.assign(BatchChunks * chunkBytes, 0);
    // No chunk is decoded yet, so Seek must come before the first Read; Read would otherwise leave
    // the empty chunk 0 and go on with chunk 1.
    chunkIndex = chunkOffset = chunkFill = 0;
    // Only a pointer is kept, so the source must outlive the reading.
    stream = &source;
    return true;
}

// Scales the stored size by the chunk ratio: 10240 bytes with chunks of 1024 and 4048 give 40480.
// Before a successful Open the result is 0.
uint32_t AdpcmWaveReader::GetDataSize() const {
    if (chunkBytes == 0) return 0;
    return static_cast<uint32_t>(static_cast<double>(dataSize) * chunkPcmBytes / chunkBytes);
}

// dst must have room for GetDataSize() bytes. The streaming position stays as it is, because
// DecodeChunks seeks before it reads.
uint32_t AdpcmWaveReader::ReadAll(uint8_t* dst) {
    if (!stream) return 0;
    std::vector<uint8_t> scratch(dataSize);
    stream->Seek(static_cast<int32_t>(dataStart), SeekOrigin::Start);
    const uint32_t got = stream->Read(scratch.data(), dataSize);
    return static_cast<uint32_t>(
        DecodeMsAdpcm({scratch.data(), got}, channels, samplesPerBlock, {dst, GetDataSize()}));
}

uint32_t AdpcmWaveReader::DecodeChunks(uint32_t first, uint32_t chunkCount, uint8_t* dst,
                                       uint32_t room) {
    uint32_t produced = 0;
    while (chunkCount > 0 && produced < room) {
        // The batch limit matches the size of adpcmChunks: 25 chunks are read as 11, 11 and 3.
        const uint32_t batch = std::min(chunkCount, BatchChunks);
        const uint64_t from = uint64_t{first} * chunkBytes;
        if (from >= dataSize) break;
        // Chunks are read from the "data" chunk only: what follows it is not sound.
        const uint32_t want = static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t{batch} * chunkBytes, dataSize - from));
        stream->Seek(static_cast<int32_t>(dataStart + from), SeekOrigin::Start);
        const uint32_t got = stream->Read(adpcmChunks.data(), want);
        // Each chunk starts on a block boundary, so chunks decode one at a time.
        for (uint32_t c = 0; c * chunkBytes < got && produced < room; ++c) {
            const uint32_t length = std::min(chunkBytes, got - c * chunkBytes);
            produced += static_cast<uint32_t>(
                DecodeMsAdpcm({adpcmChunks.data() + c * chunkBytes, length}, channels,
                              samplesPerBlock, {dst + produced, room - produced}));
        }
        // A short read means the file has ended early, so no further batch is tried.
        if (got < want) break;
        first += batch;
        chunkCount -= batch;
    }
    return produced;
}

// chunkFill is the PCM really decoded: less than chunkPcmBytes for a partial last chunk, and 0
// past the data.
void AdpcmWaveReader::LoadChunk() {
    chunkFill = DecodeChunks(chunkIndex, 1, pcmChunk.data(), chunkPcmBytes);
}

bool AdpcmWaveReader::Seek(uint32_t pcmOffset) {
    if (!stream) return false;
    // With chunks of 4048 PCM bytes, 4049 becomes 4050, which is offset 2 in chunk 1.
    if (pcmOffset & 1) ++pcmOffset;
    chunkIndex = pcmOffset / chunkPcmBytes;
    chunkOffset = pcmOffset % chunkPcmBytes;
    LoadChunk();
    return true;
}

// Serves a request from the rest of the current chunk, then from whole chunks decoded straight
// into dst, then from the start of one more chunk. With 4048-byte chunks, offset 4000 and count
// 10000, that is 48, 8096 and 1856 bytes. A result below count means the data ran out.
uint32_t AdpcmWaveReader::Read(uint8_t* dst, uint32_t count) {
    if (!stream) return 0;
    // The offset can lie beyond chunkFill after a read or seek past the end, hence the test before
    // subtracting.
    const uint32_t left = chunkFill > chunkOffset ? chunkFill - chunkOffset : 0;
    if (left >= count) {
        std::memcpy(dst, pcmChunk.data() + chunkOffset, count);
        chunkOffset += count;
        // A chunk used up exactly is replaced at once, so the next Read starts on decoded data.
        if (chunkOffset >= chunkFill) {
            ++chunkIndex;
            chunkOffset -= chunkFill;
            LoadChunk();
        }
        return count;
    }
    std::memcpy(dst, pcmChunk.data() + chunkOffset, left);
    uint32_t done = left;
    chunkOffset = 0;
    ++chunkIndex;
    uint32_t wanted = count - left;
    const uint32_t whole = wanted / chunkPcmBytes;
    if (whole > 0) {
        const uint32_t produced = DecodeChunks(chunkIndex, whole, dst + done, wanted);
        done += produced;
        wanted -= produced;
        chunkIndex += whole;
    }
    LoadChunk();
    const uint32_t tail = std::min(wanted, chunkFill);
    std::memcpy(dst + done, pcmChunk.data(), tail);
    // Uses wanted, not tail: at the end of the data the offset then passes chunkFill, and the next
    // Read finds nothing left.
    chunkOffset = wanted;
    return done + tail;
}

} // namespace torivela
