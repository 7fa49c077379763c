// The best score, kept in "Score.dat" as four little-endian bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torivela {

extern int32_t HighScore;

// Reads up to four bytes into the high score (a shorter file replaces only the
// low-order bytes it has); a missing file leaves it as it is.
void LoadHighScore(const std::string& path = "Score.dat");
// Replaces the file with the four bytes through a temporary file and a rename,
// so a failure or a crash leaves the old file whole. The reason on failure.
std::optional<std::string> SaveHighScore(const std::string& path = "Score.dat");

// How the program keeps the score between runs (where the file is, how a
// failure is reported); none is set in tests.
void SetHighScoreSaver(std::function<void()> saver);
// Called when a stage ends: keeps the score at once if it rose since it was
// last loaded or saved, so a crash or a kill later loses nothing.
void SaveHighScoreIfRaised();
// The value the score file holds as far as this run knows (loaded or saved).
int32_t KeptHighScore();

} // namespace torivela
