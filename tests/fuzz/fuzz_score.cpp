// libFuzzer target: the score file of any length and content, read and
// written back.
#include "framework/HighScore.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_score_" + std::to_string(getpid()) + ".dat";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    torivela::HighScore = 0;
    torivela::LoadHighScore(path);
    torivela::SaveHighScore(path);
    std::remove(path.c_str());
    return 0;
}
