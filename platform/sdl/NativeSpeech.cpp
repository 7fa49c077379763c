// The desktop's voice: a worker thread that opens speech-dispatcher or
// espeak-ng (loaded with dlopen) and speaks or synthesises what the game asks
// for; espeak-ng's samples reach the mixer on the game's thread.
#include "platform/sdl/NativeSpeech.h"

#include "sound/Mixer.h"
#include "sound/SoundBuffer.h"
#include "sound/WaveFormat.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <vector>

#if __has_include(<espeak-ng/speak_lib.h>)
#include <espeak-ng/speak_lib.h>
// Speaks the game's text from a worker thread that the first Say starts. Say and Stop put requests
// in a queue under a lock; Run opens one voice, then takes the requests in order and hands them to
// Speak. Speech-dispatcher plays its speech itself, while espeak-ng's samples come back through
// the ready queue and Pump feeds them to the mixer one clip at a time. Stop raises a generation
// number, and espeak-ng samples made for an older one are dropped.
#define TORIVELA_HAVE_ESPEAK 1
#endif
#if __has_include(<speech-dispatcher/libspeechd.h>)
#include <speech-dispatcher/libspeechd.h>
#define TORIVELA_HAVE_SPEECHD 1
#endif

namespace torivela {

// The slope is doubled below 100 so that both halves span 100 points: 75 gives (75 - 100) * 2 =
// -50, 150 gives 50, and 300 is first clamped to 200 and gives 100.
int32_t SpeechDispatcherRate(int32_t ratePercent) {
    const int32_t percent = std::clamp(ratePercent, 50, 200);
    // 50% is the slowest (-100), 100% the voice's own (0), 200% the fastest (100).
    return percent >= 100 ? percent - 100 : (percent - 100) * 2;
}

// Scales 175 words a minute in whole numbers: 150 gives 175 * 150 / 100 = 262. With the percentage
// held to 50..200 the result runs from 87 to 350.
int32_t EspeakWordsPerMinute(int32_t ratePercent) {
    return std::clamp(175 * std::clamp(ratePercent, 50, 200) / 100, 80, 450);
}

namespace {

// Unknown lasts until Run has tried the backends; the worker then settles on one of the others and
// keeps it.
enum class Voice { Unknown, SpeechDispatcher, Espeak, None };

struct Request {
    std::string text; // empty: only stop
    std::string language;
    int32_t rate = 100;
    bool interrupt = false;
    uint64_t generation = 0;
};

// Carries the generation of its request, so Pump can tell a clip that Stop has overtaken.
struct Clip {
    std::vector<int16_t> samples;
    uint64_t generation = 0;
};

// The pointer's own type decides the cast, so it must match the library function's signature; a
// missing name leaves it null and returns false.
template <typename F> bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

// State of both threads, split by owner: the lock guards the queues, reason and quit, the atomics
// may be read without it, and mixerOf and systemVoice are set before the thread starts.
struct NativeSpeech::Worker {
    Mixer* (*mixerOf)() = nullptr;
    bool systemVoice = true;

    std::mutex lock;
    std::condition_variable wake;
    std::deque<Request> requests; // guarded by lock
    std::deque<Clip> ready;       // guarded by lock
    std::string reason;           // guarded by lock: why no voice
    bool quit = false;            // guarded by lock
    // Raised by Stop and the destructor; atomic because the synthesis callback compares it without
    // taking the lock.
    std::atomic<uint64_t> generation{0};
    std::atomic<Voice> voice{Voice::Unknown};
    std::thread thread;

    // The game's thread only.
    // TORIVELA_SPEECH_LOG: each request and each clip started, with the
    // output frame (Mixer::MixedFrames) it came at.
    std::FILE* log = nullptr;
    std::deque<Clip> waiting;
    std::shared_ptr<SoundBuffer> playing;

    // The worker thread only.
    void* speechdLibrary = nullptr;
    void* espeakLibrary = nullptr;
    // Pump checks voice before reading this, so it needs no lock.
    int sampleRate = 22050; // written before voice becomes Espeak
#if TORIVELA_HAVE_SPEECHD
    SPDConnection* connection = nullptr;
    decltype(&spd_open2) open = nullptr;
    decltype(&spd_close) close = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_language) setLanguage = nullptr;
    decltype(&spd_set_voice_rate) setRate = nullptr;
#endif
#if TORIVELA_HAVE_ESPEAK
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setCallback = nullptr;
    decltype(&espeak_SetVoiceByName) setVoice = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_Terminate) terminate = nullptr;
    std::vector<int16_t> synthesised;
    uint64_t synthGeneration = 0;
    // The callback is a captureless lambda and finds its worker here; set only while synth runs.
    static inline Worker* synthesising = nullptr; // espeak-ng has one instance
#endif

    void Run();
    std::string OpenSpeechDispatcher();
    std::string OpenEspeak();
    void Speak(const Request& request);
    void Close();
};

// Returns an empty string on success, otherwise the reason, which Run may put into its combined
// message. OpenEspeak does the same.
std::string NativeSpeech::Worker::OpenSpeechDispatcher() {
#if TORIVELA_HAVE_SPEECHD
    speechdLibrary = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!speechdLibrary) return "libspeechd.so.2 is not installed";
    if (!Resolve(speechdLibrary, "spd_open2", open) ||
        !Resolve(speechdLibrary, "spd_close", close) || !Resolve(speechdLibrary, "spd_say", say) ||
        !Resolve(speechdLibrary, "spd_cancel", cancel) ||
        !Resolve(speechdLibrary, "spd_set_language", setLanguage) ||
        !Resolve(speechdLibrary, "spd_set_voice_rate", setRate))
        return "libspeechd.so.2 lacks a function";
    char* error = nullptr;
    // The null address means the default one, and the 1 asks the library to start the service if
    // it is not running.
    connection = open("torivela", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!connection) {
        std::string why = "the speech-dispatcher service does not answer";
        if (error) {
            why += std::string(" (") + error + ")";
            // The caller owns the error text, so it is freed once copied into why.
            std::free(error);
        }
        return why;
    }
    return {};
#else
    return "built without speech-dispatcher";
#endif
}

std::string NativeSpeech::Worker::OpenEspeak() {
#if TORIVELA_HAVE_ESPEAK
    espeakLibrary = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!espeakLibrary) return "libespeak-ng.so.1 is not installed";
    if (!Resolve(espeakLibrary, "espeak_Initialize", initialize) ||
        !Resolve(espeakLibrary, "espeak_SetSynthCallback", setCallback) ||
        !Resolve(espeakLibrary, "espeak_SetVoiceByName", setVoice) ||
        !Resolve(espeakLibrary, "espeak_SetParameter", setParameter) ||
        !Resolve(espeakLibrary, "espeak_Synth", synth) ||
        !Resolve(espeakLibrary, "espeak_Terminate", terminate))
        return "libespeak-ng.so.1 lacks a function";
    // Synchronous: espeak_Synth returns once the callback has had every sample.
    const int rate = initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, 0);
    // On success espeak_Initialize returns the sample rate in Hz, on failure a negative code.
    if (rate <= 0) return "espeak-ng cannot start (is espeak-ng-data installed?)";
    sampleRate = rate;
    // Called with block after block while synth runs; returning 1 ends the synthesis, 0 lets it go
    // on.
    setCallback([](short* wav, int count, espeak_EVENT*) -> int {
        Worker* self = synthesising;
        if (!self) return 1;
        if (self->generation.load() != self->synthGeneration) return 1; // interrupted
        // The closing call passes a null wav, which adds nothing.
        if (wav && count > 0) self->synthesised.insert(self->synthesised.end(), wav, wav + count);
        return 0;
    });
    return {};
#else
    return "built without espeak-ng";
#endif
}

// With speech-dispatcher this hands the text over and returns; with espeak-ng it blocks the worker
// until the whole text is synthesised or interrupted.
void NativeSpeech::Worker::Speak(const Request& request) {
#if TORIVELA_HAVE_SPEECHD
    if (voice == Voice::SpeechDispatcher) {
        // Must come before the check for empty text: Stop queues a request without text just to
        // reach this cancel.
        if (request.interrupt) cancel(connection);
        if (request.text.empty()) return;
        setLanguage(connection, request.language.c_str());
        setRate(connection, SpeechDispatcherRate(request.rate));
        say(connection, SPD_TEXT, request.text.c_str());
        return;
    }
#endif
#if TORIVELA_HAVE_ESPEAK
    if (voice == Voice::Espeak && !request.text.empty()) {
        // A language without a voice falls back to English instead of keeping the previous
        // request's voice.
        if (setVoice(request.language.c_str()) != EE_OK) setVoice("en");
        setParameter(espeakRATE, EspeakWordsPerMinute(request.rate), 0);
        synthesised.clear();
        synthGeneration = request.generation;
        synthesising = this;
        // The size includes the terminating zero.
        synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
              nullptr, nullptr);
        synthesising = nullptr;
        // Stop may have come after the callback's last check. It can still come between this test
        // and the lock, which is why Pump compares the generation again.
        if (generation.load() != request.generation || synthesised.empty()) return;
        std::lock_guard guard(lock);
        ready.push_back({std::move(synthesised), request.generation});
        synthesised.clear();
    }
#endif
    (void)request;
}

void NativeSpeech::Worker::Close() {
#if TORIVELA_HAVE_SPEECHD
    if (connection) close(connection);
    connection = nullptr;
#endif
#if TORIVELA_HAVE_ESPEAK
    // voice is Espeak only after initialize has succeeded, so terminate is never called on an
    // engine that did not start.
    if (voice == Voice::Espeak) terminate();
#endif
    // The libraries stay loaded: their own threads may still be winding down.
}

void NativeSpeech::Worker::Run() {
    const char* forced = std::getenv("TORIVELA_SPEECH");
    const std::string choice = forced ? forced : "";
    std::string why;
    if (choice == "none") {
        why = "TORIVELA_SPEECH=none";
    } else {
        // Holds why speech-dispatcher is not in use; empty means it opened. Any reason, a
        // deliberate skip included, moves on to espeak-ng.
        std::string speechd = choice == "espeak" ? "skipped (TORIVELA_SPEECH=espeak)"
                              : !systemVoice     ? "not used by a headless run"
                                                 : OpenSpeechDispatcher();
        if (speechd.empty()) {
            voice = Voice::SpeechDispatcher;
        } else {
            const std::string espeak =
                choice == "speechd" ? "skipped (TORIVELA_SPEECH=speechd)" : OpenEspeak();
            if (espeak.empty())
                voice = Voice::Espeak;
            else
                why = "speech-dispatcher: " + speechd + "; espeak-ng: " + espeak;
        }
    }
    // Still Unknown means no voice was opened. The reason is stored before voice becomes None, so
    // a reader that sees None finds it filled in.
    if (voice == Voice::Unknown) {
        std::lock_guard guard(lock);
        reason = why;
        voice = Voice::None;
    }
    while (true) {
        Request request;
        {
            std::unique_lock guard(lock);
            wake.wait(guard, [&] { return quit || !requests.empty(); });
            // Tested before the queue is touched, so requests left over at shutdown are abandoned.
            if (quit) break;
            request = std::move(requests.front());
            requests.pop_front();
        }
        // The lock is already released, so Say and Stop never wait for a synthesis. Without a
        // voice requests are still taken off, which keeps the queue from growing.
        if (voice != Voice::None) Speak(request);
    }
    Close();
}

NativeSpeech::NativeSpeech(Mixer* (*mixer)(), bool systemVoice)
    : worker(std::make_unique<Worker>()) {
    worker->mixerOf = mixer;
    worker->systemVoice = systemVoice;
    if (const char* path = std::getenv("TORIVELA_SPEECH_LOG"); path && *path)
        worker->log = std::fopen(path, "w");
}

// The order matters: the worker must be joined before the Worker it uses is freed. Setting quit
// under the lock means a worker about to wait cannot miss the wake-up.
NativeSpeech::~NativeSpeech() {
    {
        std::lock_guard guard(worker->lock);
        worker->quit = true;
        ++worker->generation; // ends a synthesis under way
    }
    worker->wake.notify_all();
    if (worker->thread.joinable()) worker->thread.join();
    if (worker->playing) worker->playing->Stop();
    if (worker->log) std::fclose(worker->log);
}

void NativeSpeech::Say(const std::string& utf8, const std::string& language, int32_t ratePercent,
                       bool interrupt) {
    // The thread is not joinable until the first Say, so it is started once and then serves every
    // later request.
    if (!worker->thread.joinable()) worker->thread = std::thread([this] { worker->Run(); });
    // Comes before the push: Stop empties the queue, and the new request must carry the raised
    // generation. At generation 4, Stop makes it 5 and the text is queued with 5.
    if (interrupt) Stop();
    if (worker->log) {
        Mixer* mixer = worker->mixerOf ? worker->mixerOf() : nullptr;
        std::fprintf(worker->log, "%llu\t%s\t%s\n",
                     static_cast<unsigned long long>(mixer ? mixer->MixedFrames() : 0),
                     language.c_str(), utf8.c_str());
        std::fflush(worker->log);
    }
    {
        std::lock_guard guard(worker->lock);
        worker->requests.push_back(
            {utf8, language, ratePercent, interrupt, worker->generation.load()});
    }
    worker->wake.notify_one();
}

// Drops speech at every stage: queued, being synthesised, ready, waiting and playing.
void NativeSpeech::Stop() {
    {
        std::lock_guard guard(worker->lock);
        ++worker->generation;
        worker->requests.clear();
        worker->ready.clear();
        // Speech-dispatcher plays outside the mixer, so it has to be told to cancel; that goes
        // through the queue because only the worker thread uses the connection.
        if (worker->voice == Voice::SpeechDispatcher && worker->thread.joinable())
            worker->requests.push_back({{}, {}, 100, true, worker->generation.load()});
    }
    worker->wake.notify_one();
    worker->waiting.clear();
    if (worker->playing) worker->playing->Stop();
    worker->playing.reset();
}

// Moves new clips from ready to waiting under the lock, then starts at most one, and only when the
// previous clip has finished.
void NativeSpeech::Pump() {
    if (worker->voice != Voice::Espeak) return;
    {
        std::lock_guard guard(worker->lock);
        for (Clip& clip : worker->ready) {
            if (clip.generation == worker->generation.load())
                worker->waiting.push_back(std::move(clip));
        }
        worker->ready.clear();
    }
    if (worker->playing && !worker->playing->IsPlaying()) worker->playing.reset();
    if (worker->playing || worker->waiting.empty()) return;
    Mixer* mixer = worker->mixerOf ? worker->mixerOf() : nullptr;
    if (!mixer) {
        // Without a mixer the clips are dropped, so old speech does not burst out when a device
        // appears later.
        worker->waiting.clear();
        return;
    }
    // A reference into the queue, valid only until the pop_front below.
    const Clip& clip = worker->waiting.front();
    // Two bytes a sample: one second at 22050 Hz is 44100 bytes. The 64 MiB cap keeps the size
    // within 32 bits and cuts off the end of a longer clip.
    const auto bytes =
        static_cast<uint32_t>(std::min<size_t>(clip.samples.size() * sizeof(int16_t), 64u << 20));
    worker->playing = mixer->CreateBuffer(Pcm16Format(1, static_cast<uint32_t>(worker->sampleRate)),
                                          bytes, MixGroup::Speech);
    if (worker->playing) {
        worker->playing->Write(0, reinterpret_cast<const uint8_t*>(clip.samples.data()), bytes);
        worker->playing->SetGlobalFocus(true);
        worker->playing->Play(false);
        if (worker->log) {
            std::fprintf(worker->log, "%llu\tplay\t%zu samples\n",
                         static_cast<unsigned long long>(mixer->MixedFrames()),
                         clip.samples.size());
            std::fflush(worker->log);
        }
    }
    // Also reached when no buffer could be created, so a failing clip is skipped and not retried
    // every frame.
    worker->waiting.pop_front();
}

// Also empty while the voice is still Unknown, so the answer can change once the first Say has
// started the worker.
std::string NativeSpeech::Unavailable() const {
    if (worker->voice == Voice::None) {
        std::lock_guard guard(worker->lock);
        return worker->reason;
    }
    // The mixer is asked for on each call, so the answer follows the sound device as it comes and
    // goes.
    if (worker->voice == Voice::Espeak && worker->mixerOf && !worker->mixerOf())
        return "espeak-ng needs a sound device (the game runs with --mute)";
    return {};
}

std::string NativeSpeech::Backend() const {
    switch (worker->voice.load()) {
    case Voice::SpeechDispatcher:
        return "speech-dispatcher";
    case Voice::Espeak:
        return "espeak-ng";
    default:
        return {};
    }
}

} // namespace torivela
