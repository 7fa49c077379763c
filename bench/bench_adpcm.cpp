// MS ADPCM decoding throughput: the game's decoder next to ffmpeg's on the same
// 60-second 44.1 kHz stereo file (encoded by sox from a synthesised signal),
// and their ratio measured in the same run.
#include "sound/MsAdpcm.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <time.h>
#include <vector>

namespace {

using namespace torivela;

// Filled once by File() from the "fmt " and "data" chunks and only read afterwards, so both
// decoders work on the same bytes. PcmBytes divides by blockAlign, which must therefore be
// non-zero by then.
struct AdpcmFile {
    int channels = 0;
    int rate = 0;
    int samplesPerBlock = 0;
    int blockAlign = 0;
    std::vector<uint8_t> data; // with ffmpeg's input padding after it
    size_t dataSize = 0;
};

// Reads a little-endian number by starting at its last byte: 44 AC with bytes = 2 gives 0xAC44,
// that is 44100. At most 4 bytes fit in the result.
uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The static is built by the first call and kept, so sox runs once. Callers fetch the file before
// their timing loop, which keeps the encoding out of the measurements.
const AdpcmFile& File() {
    static const AdpcmFile file = [] {
        const auto dir = std::filesystem::temp_directory_path() / "torivela-bench-adpcm";
        std::filesystem::create_directories(dir);
        const auto source = (dir / "source.wav").string();
        const auto encoded = (dir / "adpcm.wav").string();
        const std::string command = "sox -n -r 44100 -c 2 -b 16 '" + source +
                                    "' synth 60 sine 100-8000 pinknoise vol 0.7 && sox '" + source +
                                    "' -e ms-adpcm '" + encoded + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("sox failed");
        std::ifstream in(encoded, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::filesystem::remove_all(dir);
        AdpcmFile f;
        // Chunks start after the 12 bytes of "RIFF", size and "WAVE". The condition makes sure the
        // 8-byte chunk header lies inside the file before it is read.
        for (size_t at = 12; at + 8 <= bytes.size();) {
            const uint8_t* chunk = bytes.data() + at;
            const uint32_t length = Le(chunk + 4, 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                // Offsets count from the chunk's start, its 8-byte header included: the format tag
                // is at 8, the channel count at 10, the rate at 12.
                f.channels = static_cast<int>(Le(chunk + 10, 2));
                f.rate = static_cast<int>(Le(chunk + 12, 4));
                f.blockAlign = static_cast<int>(Le(chunk + 20, 2));
                f.samplesPerBlock = static_cast<int>(Le(chunk + 26, 2));
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // A length that runs past the end of the file is cut to the bytes really there.
                f.dataSize = std::min<size_t>(length, bytes.size() - at - 8);
                f.data.assign(chunk + 8, chunk + 8 + f.dataSize);
                // ffmpeg may read a little past the end of a packet, so zeroed padding must follow
                // the last block. dataSize leaves it out.
                f.data.resize(f.dataSize + AV_INPUT_BUFFER_PADDING_SIZE, 0);
                break;
            }
            // RIFF pads odd chunks to an even size: a length of 5 moves on by 8 + 5 + 1 = 14
            // bytes.
            at += 8 + length + (length & 1);
        }
        return f;
    }();
    return file;
}

// Rounds up, so a short last block counts as a whole one. Samples take 2 bytes: one stereo block
// of 1012 samples per channel needs 1012 * 2 * 2 = 4048 bytes.
size_t PcmBytes(const AdpcmFile& f) {
    const size_t blocks = (f.dataSize + f.blockAlign - 1) / f.blockAlign;
    return blocks * f.samplesPerBlock * 2 * f.channels;
}

// One pass of the game's decoder over the whole file.
size_t DecodeOurs(const AdpcmFile& f, std::vector<uint8_t>& out) {
    return DecodeMsAdpcm({f.data.data(), f.dataSize}, f.channels, f.samplesPerBlock, out);
}

// Owns one context, packet and frame and reuses them for every pass, so opening the codec stays
// outside the timed loops. A copy would free the same pointers twice.
class FfmpegDecoder {
public:
    explicit FfmpegDecoder(const AdpcmFile& f) {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_MS);
        context = avcodec_alloc_context3(codec);
        // Raw blocks carry no header, so the decoder learns rate, channels and block size from
        // here. They must be set before avcodec_open2.
        context->sample_rate = f.rate;
        av_channel_layout_default(&context->ch_layout, f.channels);
        context->block_align = f.blockAlign;
        if (avcodec_open2(context, codec, nullptr) < 0) throw std::runtime_error("ffmpeg open");
        packet = av_packet_alloc();
        frame = av_frame_alloc();
    }
    ~FfmpegDecoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }

    // One pass over the whole file, a block per packet; the samples produced.
    size_t Decode(const AdpcmFile& f) {
        size_t samples = 0;
        for (size_t at = 0; at < f.dataSize; at += f.blockAlign) {
            // The packet only borrows the file's bytes; it has no buffer reference, so freeing the
            // packet leaves them alone.
            packet->data = const_cast<uint8_t*>(f.data.data() + at);
            packet->size = static_cast<int>(std::min<size_t>(f.blockAlign, f.dataSize - at));
            if (avcodec_send_packet(context, packet) < 0) break;
            // Takes out every ready frame before the next packet, since the decoder may refuse
            // input while output waits. No flush packet is sent at the end, so the next pass can
            // go on with the same context.
            while (avcodec_receive_frame(context, frame) == 0)
                samples += static_cast<size_t>(frame->nb_samples);
        }
        return samples;
    }

private:
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
};

void BM_AdpcmTorivela(benchmark::State& state) {
    const AdpcmFile& f = File();
    // Sized before the loop, so this allocation is not timed.
    std::vector<uint8_t> out(PcmBytes(f));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeOurs(f, out));
    // Counts compressed input bytes, as BM_AdpcmFfmpeg does, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.dataSize));
}
BENCHMARK(BM_AdpcmTorivela)->Unit(benchmark::kMillisecond);

void BM_AdpcmFfmpeg(benchmark::State& state) {
    const AdpcmFile& f = File();
    FfmpegDecoder decoder(f);
    for (auto _ : state)
        benchmark::DoNotOptimize(decoder.Decode(f));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.dataSize));
}
BENCHMARK(BM_AdpcmFfmpeg)->Unit(benchmark::kMillisecond);

// CPU time of this thread in seconds: on a busy machine wall time mostly
// measures the other processes.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Both decoders alternately in each iteration; "ratio" is the game's
// throughput over ffmpeg's in thread CPU time (above 1: the game's decoder is
// faster).
void BM_AdpcmRatio(benchmark::State& state) {
    const AdpcmFile& f = File();
    std::vector<uint8_t> out(PcmBytes(f));
    FfmpegDecoder decoder(f);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        benchmark::DoNotOptimize(DecodeOurs(f, out));
        const double t1 = ThreadSeconds();
        benchmark::DoNotOptimize(decoder.Decode(f));
        const double t2 = ThreadSeconds();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    // Both decode the same bytes, so the throughput ratio is the inverse of the time ratio: 2 s
    // for ours and 3 s for ffmpeg give 1.5.
    state.counters["ratio"] = theirs / ours;
}
BENCHMARK(BM_AdpcmRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

} // namespace
BENCHMARK_MAIN();
