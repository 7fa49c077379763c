// The operations that start the full-screen effects: fades in and out, the
// cross-fade to a picture, and the background picture.
#pragma once

#include <cstdint>
#include <string>

namespace torivela {

class PackArchive;

// Capture the world as it is drawn now and fade it in from, or out to, the
// colour of `style` (0 black, 1 white, 2 red, 3 green, 4 blue). A style
// outside 0 to 4 still removes the screen fill but starts no fade.
void FadeIn(int32_t style, int32_t speed);
void FadeOut(int32_t style, int32_t speed);
// Cross-fades to picture `name` of `pack`; an empty name fades to the scene
// as drawn at this moment and leaves no background.
void ShowPicture(PackArchive* pack, const std::string& name, int32_t speed);
// Replaces the background picture at once.
void ShowBackground(PackArchive* pack, const std::string& name);
void RemoveBackground();

} // namespace torivela
