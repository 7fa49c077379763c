// Fetching a language's overlay packs before the game switches to it.
//
// The page fetches the overlays of the language the visit starts in (?lang=,
// the kept choice, the browser's preference). A switch while the game runs
// (the options panel's language item) calls FetchLanguage first: the page
// fetches the missing overlays into /data with the progress bar on its cover,
// keeps the choice for later visits, and `done(true)` runs on the main thread
// once the packs are there (`done(false)` when the fetch failed; the page
// shows why). Only then may the game open Data.<lang>.tpf and Script.<lang>.tpf.
#pragma once

#include <functional>
#include <string>

namespace torivela::web {

void FetchLanguage(const std::string& language, std::function<void(bool ready)> done);

} // namespace torivela::web
