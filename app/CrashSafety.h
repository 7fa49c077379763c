// Start-up of the session recording and the crash reports for a native run:
// what is recorded where, the replay command a report gives, and the notice
// of a report that no start has told of yet.
#pragma once

#include "app/Options.h"

#include <string>

namespace torivela {

class GameApp;
class SessionRecorder;

// Fixes the seed before the game starts, so that the recording and a crash
// report can name it: --seed, else the seed a replayed session file names,
// else the calendar time (as the game would take it).
void ResolveSeed(Options& options);

// Records the session into <state>/sessions (unless replaying or
// --no-record), installs the crash handlers writing into <state>/crashes,
// and tells once, on stderr and over the title, of a report written since
// the last start (a replay neither tells nor records). `recorder` must
// outlive the run.
void StartCrashSafety(const std::string& version, GameApp& app, SessionRecorder& recorder);

} // namespace torivela
