// The holdable clock.
#include "platform/web/WebClock.h"

namespace torivela::web {

// Subtracts finished holds from real time: held at 1000 and released at 1500, the clock reads 1000
// at both moments.
uint32_t WebClock::Milliseconds() {
    return (held ? heldAt : real.Milliseconds()) - heldFor;
}

void WebClock::Hold(bool on) {
    if (on == held) return;
    const uint32_t now = real.Milliseconds();
    if (on)
        heldAt = now;
    else
        heldFor += now - heldAt;
    held = on;
}

} // namespace torivela::web
