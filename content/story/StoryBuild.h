// The story: the script source compiled into the game's program, and the
// dialogue voices its voiced lines name.
#pragma once

#include "tools/script/lib/ScriptCompiler.h"

#include <filesystem>
#include <string>
#include <vector>

namespace torivela::content {

struct VoicedLine {
    std::string file;    // "101.wav"
    std::string speaker; // as the script writes it
    std::string text;    // the words to speak, codes removed
    int voiceStyle = 0;
};

struct Story {
    std::string sourcePath;
    tools::CompiledScript compiled;
    std::vector<VoicedLine> voices;
};

// Reads and compiles story/Torivela.tvs and its voice cast (story/voices.txt)
// under `sourceDir`; throws std::runtime_error naming the file and line.
Story LoadStory(const std::filesystem::path& sourceDir);

// The story in another language: story/Torivela.tvs compiled with the texts of
// its translation table story/Torivela.LANG.tsv. The voiced lines are the
// translated texts that start with {voice N}; they are spoken from the
// readings in story/voices.LANG.txt ("N<TAB>words as the speech synthesiser
// should read them"), which must hold one for each. Throws
// std::runtime_error naming the file and line.
Story LoadTranslatedStory(const std::filesystem::path& sourceDir, const std::string& language);

// The pictures every story needs described besides its own: the title's.
inline constexpr const char* TitlePictureName = "Title.bmp";

// The description table packed beside the program (`PICTURE<TAB>TEXT` a line,
// Shift-JIS): every picture the story shows and the title picture must have a
// non-empty description, else std::runtime_error names the first without one.
std::string DescriptionTable(const Story& story);

} // namespace torivela::content
