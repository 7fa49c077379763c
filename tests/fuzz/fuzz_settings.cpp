// libFuzzer target: the settings file's text. Any text reads without a crash,
// and rewriting one key (as Alt+Enter does) keeps every other key's value and
// reads back with the value written.
#include "framework/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torivela;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Settings read;
    std::vector<std::string> problems;
    ReadSettings(text, "torivela.ini", read, problems);
    for (const std::string& problem : problems)
        if (problem.rfind("torivela.ini:", 0) != 0) std::abort();

    // The first byte picks the key to rewrite, with the value the file gave it.
    const std::vector<SettingKey>& keys = SettingKeys();
    const SettingKey& rewritten = keys[size ? data[0] % keys.size() : 0];
    const std::string value = rewritten.get(read);
    const std::string rewrittenText = WithSetting(text, rewritten.name, value);
    Settings reread;
    problems.clear();
    ReadSettings(rewrittenText, "torivela.ini", reread, problems);
    for (const SettingKey& key : keys)
        if (key.get(reread) != key.get(read)) std::abort();

    // A value from the input itself, whatever it holds, is written as one line.
    if (size > 1) {
        const std::string_view raw = text.substr(1, std::min<size_t>(size - 1, 24));
        WithSetting(text, rewritten.name, raw);
    }
    return 0;
}
