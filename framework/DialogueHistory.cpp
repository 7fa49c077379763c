// The dialogue history ring and the plain text of a page.
#include "framework/DialogueHistory.h"

namespace torivela {

// Reduces page text to plain lines and keeps the newest pages in a bounded queue. Add passes each
// text through PlainLines and stamps the page with the language set at that moment; StoryHistory
// hands out one shared instance.
std::vector<std::string> PlainLines(std::string_view text) {
    // Starting with one line keeps back() valid, and empty text yields a single empty line.
    std::vector<std::string> lines(1);
    size_t pos = 0;
    while (pos < text.size() && text[pos] != '\0') {
        if (text[pos] != '@') {
            if (pos + 1 >= text.size() || text[pos + 1] == '\0') break; // a cell cut short
            lines.back().append(text.substr(pos, 2));
            pos += 2;
            continue;
        }
        // A lone '@' at the end reads as '\0' and takes the default case, which steps past the end
        // and stops the loop.
        const char code = pos + 1 < text.size() ? text[pos + 1] : '\0';
        switch (code) {
        case 'n':
            lines.emplace_back();
            pos += 2;
            break;
        case 'c':
            pos += 3;
            break;
        case 'p':
        case 's':
            pos += 4;
            break;
        case 'v':
            pos += 2;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
                ++pos;
            break;
        default:
            pos += 2;
            break;
        }
    }
    return lines;
}

void DialogueHistory::Add(std::string_view speaker, std::string_view text) {
    pages.push_back({std::string(speaker), PlainLines(text), language});
    while (pages.size() > Capacity)
        pages.pop_front();
}

DialogueHistory& StoryHistory() {
    static DialogueHistory history;
    return history;
}

} // namespace torivela
