// The page's side of a language switch: window.torivelaPage.fetchLanguage.
#include "platform/web/WebLanguage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <map>

namespace {

std::map<int, std::function<void(bool)>> pending;
int nextRequest = 1;

} // namespace

extern "C" {

// Called by the page when the fetch of request `id` is over.
EMSCRIPTEN_KEEPALIVE void torivela_language_fetched(int id, int ready) {
    const auto it = pending.find(id);
    if (it == pending.end()) return;
    const auto done = std::move(it->second);
    pending.erase(it);
    done(ready != 0);
}

} // extern "C"

EM_JS(void, WebFetchLanguage, (const char* language, int id), {
    const lang = UTF8ToString(language);
    const page = window.torivelaPage;
    const fetched = page && page.fetchLanguage ? page.fetchLanguage(lang) : Promise.resolve(false);
    fetched.then(
        function(ok) { Module._torivela_language_fetched(id, ok ? 1 : 0); },
        function() { Module._torivela_language_fetched(id, 0); });
});

namespace torivela::web {

void FetchLanguage(const std::string& language, std::function<void(bool ready)> done) {
    const int id = nextRequest++;
    pending[id] = std::move(done);
    WebFetchLanguage(language.c_str(), id);
}

} // namespace torivela::web
