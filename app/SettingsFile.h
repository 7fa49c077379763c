// The settings file on disk: read at start-up, one key rewritten when the
// player changes it in the game (Alt+Enter), always through a temporary file
// and a rename.
#pragma once

#include "app/Options.h"
#include "framework/Settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace torivela {

// Applies the file at `path` to `settings`; each unusable line is one stderr
// line. A missing file is no problem: every key is optional.
void LoadSettingsFile(const std::string& path, Settings& settings);

// Sets `key` to `value` in the file, keeping its other lines, creating the
// folder and the file as needed. The reason on failure.
std::optional<std::string> RememberSetting(const std::string& path, std::string_view key,
                                           std::string_view value);

// The file at `path`, then the flags over it; the result goes back into the
// options the game reads (sound and language).
Settings ResolveSettings(Options& options, const std::string& path);

// Writes every key whose value differs between `before` and `after`; stops at
// the first failure, said on stderr. False on failure.
bool KeepChangedSettings(const std::string& path, const Settings& before, const Settings& after);

} // namespace torivela
