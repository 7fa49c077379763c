// The sound output a backend gives the game: it owns the device and its
// callback, and plays (or only clocks) the engine's software mixer.
#pragma once

#include <optional>
#include <string>

namespace torivela {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device and starts pulling from `mixer`; an error text on failure.
    virtual std::optional<std::string> Start(Mixer& mixer) = 0;
    // Stops pulling and closes the device; the mixer is no longer used.
    virtual void Stop() = 0;
};

} // namespace torivela
