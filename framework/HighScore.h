// The best score, kept in "Score.dat" as four little-endian bytes.
#pragma once

#include <cstdint>
#include <string>

namespace torivela {

extern int32_t HighScore;

// Reads up to four bytes into the high score (a shorter file replaces only the
// low-order bytes it has); a missing file leaves it as it is.
void LoadHighScore(const std::string& path = "Score.dat");
// Writes the four bytes; failures are silent.
void SaveHighScore(const std::string& path = "Score.dat");

} // namespace torivela
