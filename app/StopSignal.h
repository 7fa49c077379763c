// SIGINT and SIGTERM end the game the way Escape does: the frame pump sees
// the request at the end of a frame and switches to the quit, so the score,
// a recording and the state dump are all written as on any other quit.
#pragma once

namespace torivela {

// Installs the handlers. A second signal before the game has ended ends the
// process at once, for a game that no longer runs frames.
void CatchStopSignals();
bool StopRequested();

} // namespace torivela
