// SDL objects owned by std::unique_ptr, and a helper that checks a creation
// call and reports SDL's error text.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace torivela::sdl {

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Cursor* p) const { SDL_FreeCursor(p); }
};

template <typename T> using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// "what: SDL's error", for start-up failures.
inline std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

} // namespace torivela::sdl
