// libFuzzer target: crash-report writing. Any facts (version and replay
// texts of any bytes, any numbers) into any buffer size: the text never
// passes the buffer, a smaller buffer gets a prefix of the whole text, the
// numbers read back, the time stamp has its fixed shape, and a shell-quoted
// word unquotes to itself.
#include "app/CrashReportText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <typename T> T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

std::string TakeText(const uint8_t*& data, size_t& size) {
    const size_t length = Take<uint8_t>(data, size) % 200;
    const size_t n = length < size ? length : size;
    std::string text(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

// Reads a word back as sh does for the two forms ShellWord writes.
std::string Unquote(const std::string& word) {
    if (word.empty() || word[0] != '\'') return word;
    std::string out;
    for (size_t i = 1; i < word.size(); ++i) {
        if (word.compare(i, 4, "'\\''") == 0) {
            out += '\'';
            i += 3;
        } else if (word[i] != '\'') {
            out += word[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torivela;
    CrashFacts facts;
    facts.signal = Take<int32_t>(data, size);
    facts.frame = Take<int64_t>(data, size);
    facts.score = Take<int64_t>(data, size);
    facts.scene = Take<int32_t>(data, size);
    const size_t capacity = Take<uint16_t>(data, size) % 4096;
    const int64_t seconds = Take<int64_t>(data, size);
    const std::string version = TakeText(data, size);
    const std::string replay = TakeText(data, size);
    const std::string word(reinterpret_cast<const char*>(data), size);
    facts.version = version.c_str();
    facts.replayCommand = replay.c_str();

    std::vector<char> whole(8192);
    const size_t full = FormatCrashReport(facts, whole.data(), whole.size());
    if (full >= whole.size()) std::abort(); // these facts always fit
    const std::string text(whole.data(), full);
    if (text.find("\nframe: " + std::to_string(facts.frame) + "\n") == std::string::npos)
        std::abort();
    if (text.find("\nscore: " + std::to_string(facts.score) + "\n") == std::string::npos)
        std::abort();
    if (!text.ends_with("\nbacktrace:\n")) std::abort();

    // Exactly `capacity` bytes, on the heap so that ASan sees any byte past it.
    std::vector<char> cut(capacity);
    const size_t n = FormatCrashReport(facts, cut.data(), cut.size());
    if (n > capacity || std::string(cut.data(), n) != text.substr(0, n)) std::abort();

    char stamp[16];
    FormatUtcStamp(seconds, stamp);
    if (std::strlen(stamp) != 15 || stamp[8] != '-') std::abort();

    if (Unquote(ShellWord(word)) != word) std::abort();
    return 0;
}
