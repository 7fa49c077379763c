// Fuzzes the pack reader and the entry decoders. The first byte selects:
//   0: the rest is a pack file: open it, read every entry by index and by
//      name, stream each entry, and verify the pack;
//   1: LZSS decoding (2-byte decoded length, then the stream);
//   2: LZSS+Huffman decoding (2-byte symbol count, 2-byte decoded length,
//      stream), which must equal the two stages one after the other (a
//      bit-by-bit Huffman decoder, then LZSS decoding of all its symbols);
//   3: a memory FileStream driven by (seek offset, origin, read count) triples.
#include "resource/FileStream.h"
#include "resource/LzssCodec.h"
#include "resource/PackArchive.h"
#include "resource/PackVerifier.h"
#include "tests/resource/HuffmanReference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <unistd.h>

namespace {

using namespace torivela;

const std::string& TempPackPath() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_pack_XXXXXX";
        int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        std::atexit([] { std::remove(TempPackPath().c_str()); });
        return std::string(name);
    }();
    return path;
}

void WriteTempPack(std::span<const uint8_t> bytes) {
    FILE* f = std::fopen(TempPackPath().c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void ReadPack(std::span<const uint8_t> bytes) {
    WriteTempPack(bytes);
    PackArchive pack(TempPackPath());
    for (size_t i = 0; i < pack.Entries().size(); ++i) {
        Block block;
        pack.ReadEntryAt(i, block);
        std::string name(pack.Entries()[i].Name());
        FileStream stream;
        if (!stream.OpenInPack(pack, name)) continue;
        uint8_t buffer[256];
        while (stream.Read(buffer, sizeof buffer) == sizeof buffer) {
        }
        stream.Seek(-3, SeekOrigin::End);
        stream.Read(buffer, 3);
    }
    VerifyPack(TempPackPath());
}

uint32_t Take16(std::span<const uint8_t>& bytes) {
    if (bytes.size() < 2) return 0;
    uint32_t value = bytes[0] | bytes[1] << 8;
    bytes = bytes.subspan(2);
    return value;
}

void DriveMemoryStream(std::span<const uint8_t> bytes) {
    Block block = std::make_unique<uint8_t[]>(64);
    FileStream stream;
    stream.OpenMemory(std::move(block), bytes.empty() ? 0 : bytes[0] % 65);
    uint8_t buffer[128];
    for (size_t i = 1; i + 2 < bytes.size(); i += 3) {
        stream.Seek(static_cast<int8_t>(bytes[i]), bytes[i + 1] % 4);
        stream.Read(buffer, bytes[i + 2] % 129);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: ReadPack(rest); break;
    case 1: {
        uint32_t decoded = Take16(rest);
        LzssDecode(rest, decoded);
        break;
    }
    case 2: {
        uint32_t symbols = Take16(rest);
        uint32_t decoded = Take16(rest);
        const std::vector<uint8_t> fused = LzssHuffmanDecode(rest, symbols, decoded);
        const std::vector<uint8_t> stream = test::ReferenceHuffman(rest).Decode(symbols);
        if (LzssDecode(stream, decoded) != fused) std::abort();
        break;
    }
    default: DriveMemoryStream(rest); break;
    }
    return 0;
}
