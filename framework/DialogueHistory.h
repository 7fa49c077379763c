// The dialogue history: the last pages of the story as they were shown (the
// speaker, the text without its control codes, the language), for the
// history view. The talk window adds each page it shows.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

struct HistoryPage {
    std::string speaker;
    std::vector<std::string> lines; // Shift-JIS, split at the text's new lines
    std::string language;
};

class DialogueHistory {
public:
    static constexpr size_t Capacity = 50;

    // The language of the pages added from now on.
    void SetLanguage(std::string_view code) { language = code; }
    // Adds a page; the oldest goes when there are more than Capacity.
    void Add(std::string_view speaker, std::string_view text);
    void Clear() { pages.clear(); }

    size_t Size() const { return pages.size(); }
    // Oldest first.
    const HistoryPage& Page(size_t index) const { return pages[index]; }

private:
    std::deque<HistoryPage> pages;
    std::string language = "en";
};

// The text of a page as the reader sees it: the control codes (colour, size,
// pause, voice) dropped, a new line for each "@n". Cells are two bytes, as the
// dialogue lays them out, so a code's '@' is only seen where a cell starts.
std::vector<std::string> PlainLines(std::string_view text);

DialogueHistory& StoryHistory();

} // namespace torivela
