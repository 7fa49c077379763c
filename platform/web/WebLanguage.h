// The page's side of a language switch: the overlay packs of a language other
// than the first one may not have been fetched into /data yet. The page
// answers through `window.torivelaPage.languagePacksReady(code)`: true when
// Data.<code>.tpf, Script.<code>.tpf and Bgm.<code>.tpf are in /data; false
// when they are not (yet) — it may start fetching them, and the player tries
// again once they are in. A page without that hook leaves the answer to the
// game, which looks for the files itself.
#pragma once

#include <optional>
#include <string>

namespace torivela::web {

std::optional<bool> LanguagePacksReady(const std::string& language);

} // namespace torivela::web
