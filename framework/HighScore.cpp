// Reading and writing the high-score file.
#include "framework/HighScore.h"

#include "resource/AtomicFile.h"
#include "resource/FileStream.h"

#include <algorithm>

namespace torivela {

int32_t HighScore = 0;

namespace {
int32_t keptHighScore = 0; // the value the file holds, as far as this run knows
std::function<void()> highScoreSaver;
} // namespace

void LoadHighScore(const std::string& path) {
    FileStream file;
    if (file.Open(path, false)) {
        uint8_t bytes[4];
        uint32_t n = file.Read(bytes, 4);
        uint32_t value = static_cast<uint32_t>(HighScore);
        for (uint32_t i = 0; i < n; ++i) {
            value = (value & ~(0xFFu << (8 * i))) | (static_cast<uint32_t>(bytes[i]) << (8 * i));
        }
        HighScore = static_cast<int32_t>(value);
    }
    keptHighScore = HighScore;
}

namespace {
// True when the file at `path` is exactly `bytes`.
bool FileHolds(const std::string& path, const uint8_t (&bytes)[4]) {
    FileStream file;
    uint8_t held[4];
    return file.Open(path, false) && file.Size() == 4 && file.Read(held, 4) == 4 &&
           std::equal(held, held + 4, bytes);
}
} // namespace

std::optional<std::string> SaveHighScore(const std::string& path) {
    uint32_t value = static_cast<uint32_t>(HighScore);
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    // A file that already holds these bytes is left alone: rewriting it
    // (written, synced and renamed into place) only costs the exit time.
    if (FileHolds(path, bytes)) {
        keptHighScore = HighScore;
        return std::nullopt;
    }
    auto failure = WriteFileAtomically(path, bytes);
    if (!failure) keptHighScore = HighScore;
    return failure;
}

void SetHighScoreSaver(std::function<void()> saver) {
    highScoreSaver = std::move(saver);
}

int32_t KeptHighScore() {
    return keptHighScore;
}

void SaveHighScoreIfRaised() {
    if (HighScore > keptHighScore && highScoreSaver) highScoreSaver();
}

} // namespace torivela
