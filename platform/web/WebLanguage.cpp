// Asking the page for a language's overlay packs.
#include "platform/web/WebLanguage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// 1 ready, 0 not ready, -1 the page has no hook.
EM_JS(int, WebLanguagePacksReady, (const char* language), {
    const page = window.torivelaPage;
    if (!page || typeof page.languagePacksReady != = 'function') return -1;
    return page.languagePacksReady(UTF8ToString(language)) ? 1 : 0;
});

namespace torivela::web {

std::optional<bool> LanguagePacksReady(const std::string& language) {
    const int answer = WebLanguagePacksReady(language.c_str());
    if (answer < 0) return std::nullopt;
    return answer == 1;
}

} // namespace torivela::web
