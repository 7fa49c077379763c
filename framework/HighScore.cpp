// Reading and writing the high-score file.
#include "framework/HighScore.h"

#include "resource/FileStream.h"

namespace torivela {

int32_t HighScore = 0;

void LoadHighScore(const std::string& path) {
    FileStream file;
    if (!file.Open(path, false)) return;
    uint8_t bytes[4];
    uint32_t n = file.Read(bytes, 4);
    uint32_t value = static_cast<uint32_t>(HighScore);
    for (uint32_t i = 0; i < n; ++i) {
        value = (value & ~(0xFFu << (8 * i))) | (static_cast<uint32_t>(bytes[i]) << (8 * i));
    }
    HighScore = static_cast<int32_t>(value);
}

void SaveHighScore(const std::string& path) {
    FileStream file;
    if (!file.Open(path, true)) return;
    uint32_t value = static_cast<uint32_t>(HighScore);
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    file.Write(bytes, 4);
}

} // namespace torivela
