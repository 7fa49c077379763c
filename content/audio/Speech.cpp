// Running espeak-ng and reading back what it said.
#include "content/audio/Speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

// Turns text into float samples by running espeak-ng as a child process. Speak owns the whole
// path: it reserves a temporary file, has RunProgram wait for the child to write it, then loads
// the file and hands the bytes to ParseSpokenWave. Failures along that path surface as
// std::runtime_error, and the temporary file is removed while the exception unwinds. TrimSilence
// and ShiftPitch then edit a SpokenAudio in place and leave its rate alone.
extern char** environ;

namespace torivela::content {

namespace {

// A fresh temporary file name, removed again when the holder goes.
class TemporaryFile {
public:
    TemporaryFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "torivela-speech-XXXXXX.wav").string();
        // mkstemps replaces the six X's and creates the file, so the name is taken from that
        // moment. The 4 is the length of ".wav", the suffix it must leave untouched.
        const int fd = mkstemps(pattern.data(), 4);
        if (fd < 0)
            throw std::runtime_error(std::string("cannot create a temporary file: ") +
                                     std::strerror(errno));
        // Just the name is needed, because the child opens the file by path.
        close(fd);
        path = pattern;
    }
    ~TemporaryFile() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    // Two holders of one path would both delete the file, so copying is ruled out.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// Runs `args` (args[0] looked up on PATH) with stdin, stdout and stderr on
// /dev/null; returns the exit status, or throws when it cannot start.
int RunProgram(const std::vector<std::string>& args) {
    // The pointers borrow the strings in `args`, which must stay unchanged until the spawn call
    // returns.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so the checks below read
    // `started`.
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started == ENOENT)
        throw std::runtime_error(args[0] + " is not installed (scripts/bootstrap installs it)");
    if (started != 0)
        throw std::runtime_error("cannot run " + args[0] + ": " + std::strerror(started));
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost track of " + args[0]);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Death by a signal becomes 128 plus its number, as shells report it: signal 9 gives 137,
    // which Speak treats as a failure.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

uint32_t Le32(const uint8_t* p) {
    // The top byte is widened to unsigned first, since shifting it as an int could reach the sign
    // bit. The bytes 22 56 00 00 (hex) give 22050.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

SpokenAudio ParseSpokenWave(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("espeak-ng wrote no WAVE file");
    SpokenAudio audio;
    bool haveFormat = false;
    size_t pos = 12;
    while (bytes.size() - pos >= 8) {
        const uint8_t* header = bytes.data() + pos;
        // A declared length beyond the end of the file is cut to the bytes present: 1000 declared
        // with 400 left gives 200 samples.
        const size_t length = std::min<size_t>(Le32(header + 4), bytes.size() - pos - 8);
        const uint8_t* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // The length test comes first because the last field read ends at byte 16. The fields
            // are the format tag (1 is PCM), the channel count and the bits per sample.
            if (length < 16 || Le16(body) != 1 || Le16(body + 2) != 1 || Le16(body + 14) != 16)
                throw std::runtime_error("espeak-ng wrote a format other than 16-bit mono PCM");
            audio.rate = Le32(body + 4);
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Samples mean nothing before their format is known, so "data" ahead of "fmt " ends in
            // the exception below.
            if (!haveFormat) break;
            audio.samples.resize(length / 2);
            for (size_t i = 0; i < audio.samples.size(); ++i)
                audio.samples[i] = static_cast<int16_t>(Le16(body + 2 * i)) / 32768.0f;
            if (audio.rate == 0) break;
            return audio;
        }
        // RIFF pads chunks to an even length without counting the pad byte, so a body of 5 bytes
        // advances by 14.
        pos += 8 + length + (length & 1);
    }
    throw std::runtime_error("espeak-ng wrote a WAVE file without format or data");
}

SpokenAudio Speak(std::string_view text, const SpeechVoice& voice) {
    TemporaryFile output;
    // Out-of-range settings are pulled to the nearest limit, so pitch 120 is passed as "99". The
    // "--" ends the options, which lets a text that begins with a dash be spoken.
    const std::vector<std::string> args = {
        "espeak-ng",
        "-v",
        voice.voice,
        "-p",
        std::to_string(std::clamp(voice.pitch, 0, 99)),
        "-s",
        std::to_string(std::clamp(voice.wordsPerMinute, 80, 450)),
        "-w",
        output.Path(),
        "--",
        std::string(text)};
    const int status = RunProgram(args);
    if (status != 0)
        throw std::runtime_error("espeak-ng failed (exit status " + std::to_string(status) +
                                 ") speaking \"" + std::string(text) + "\" with voice " +
                                 voice.voice);
    std::ifstream in(output.Path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // espeak-ng reports some failures (a bad option) only by writing nothing.
    SpokenAudio audio = ParseSpokenWave(bytes);
    // A well-formed WAVE can still hold no samples, which the parser accepts.
    if (audio.samples.empty())
        throw std::runtime_error("espeak-ng said nothing for \"" + std::string(text) + "\"");
    return audio;
}

void TrimSilence(SpokenAudio& audio, float threshold) {
    Signal& s = audio.samples;
    auto loud = [threshold](float v) { return std::fabs(v) >= threshold; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    // Entirely quiet audio is left as it is, since there is no loud sample to cut around.
    if (first == s.end()) return;
    // base() of the reverse iterator points one past the last loud sample, which suits an
    // exclusive end.
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    const size_t lead = static_cast<size_t>(0.005 * audio.rate);
    // The comparison keeps the unsigned subtraction from wrapping. At 22050 Hz the lead is 110
    // samples, so a first loud sample at 500 starts the cut at 390, and one at 60 starts it at 0.
    const size_t begin = static_cast<size_t>(first - s.begin()) > lead
                             ? static_cast<size_t>(first - s.begin()) - lead
                             : 0;
    const size_t end = std::min(s.size(), static_cast<size_t>(last - s.begin()) + lead);
    s = Signal(s.begin() + static_cast<std::ptrdiff_t>(begin),
               s.begin() + static_cast<std::ptrdiff_t>(end));
}

void ShiftPitch(SpokenAudio& audio, double factor) {
    if (factor <= 0.0 || factor == 1.0 || audio.samples.size() < 2) return;
    const Signal& in = audio.samples;
    // The count keeps read positions before the last sample. From 1001 samples, factor 2 gives 500
    // with the last read at 998; factor 0.5 gives 2000 with the last read at 999.5, halfway
    // between two samples.
    const auto count = static_cast<size_t>(static_cast<double>(in.size() - 1) / factor);
    Signal out(count);
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * factor;
        const auto index = static_cast<size_t>(at);
        const double frac = at - static_cast<double>(index);
        const float next = index + 1 < in.size() ? in[index + 1] : in[index];
        out[i] = static_cast<float>(in[index] * (1.0 - frac) + next * frac);
    }
    audio.samples = std::move(out);
}

} // namespace torivela::content
