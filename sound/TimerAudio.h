// Sound output for --mute with a real window: no device is opened; a timer
// thread moves the mixer on in real time, so effects end and music streams
// as they would, silently.
#pragma once

#include "platform/AudioDevice.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace torivela {

class TimerAudio : public AudioDevice {
public:
    ~TimerAudio() override;
    std::optional<std::string> Start(Mixer& mixer) override;
    void Stop() override;

private:
    void Run(Mixer& mixer);

    std::thread timer;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
};

} // namespace torivela
