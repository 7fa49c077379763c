// The headless window.
#include "platform/headless/HeadlessWindow.h"

#include <cstdio>

namespace torivela {

// Start only clears the destroyed flag, so PumpEvents returns true again after a Destroy; message
// boxes return at once and leave their text in lastMessage.
std::optional<std::string> HeadlessWindow::Start(const WindowSettings&) {
    destroyed = false;
    return std::nullopt;
}

void HeadlessWindow::ShowMessageBox(const std::string& caption, const std::string& text) {
    lastMessage = text;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace torivela
