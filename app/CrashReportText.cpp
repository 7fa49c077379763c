// Formatting a crash report with async-signal-safe code only.
#include "app/CrashReportText.h"

#include <csignal>

namespace torivela {

namespace {

// Appends to a fixed buffer; what does not fit is dropped.
struct Writer {
    char* out;
    size_t capacity;
    // Never passes capacity, as each write tests it first. No NUL is added, so the caller needs
    // this count to know where the text ends.
    size_t size = 0;

    void Text(const char* text) noexcept {
        if (!text) return;
        for (; *text && size < capacity; ++text)
            out[size++] = *text;
    }
    void Number(int64_t value) noexcept {
        char digits[24];
        int n = 0;
        // Work on the negative side so that the smallest value has a magnitude.
        int64_t v = value < 0 ? value : -value;
        // The body runs once even for zero, which gives "0". The digits come out lowest first (-42
        // stores '2', then '4'), so the last loop copies them backwards.
        do {
            digits[n++] = static_cast<char>('0' - v % 10);
            v /= 10;
        } while (v);
        if (value < 0 && size < capacity) out[size++] = '-';
        while (n && size < capacity)
            out[size++] = digits[--n];
    }
};

} // namespace

const char* CrashSignalName(int signal) noexcept {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Numbers without a case, such as 1 and 3, read "other"; the report prints the number beside the
// name, so it is not lost.
const char* CrashSceneName(int32_t scene) noexcept {
    switch (scene) {
    case 0:
        return "boot";
    case 2:
        return "title";
    case 4:
        return "stage";
    case 5:
        return "quit";
    default:
        return "other";
    }
}

size_t FormatCrashReport(const CrashFacts& facts, char* out, size_t capacity) noexcept {
    Writer w{out, capacity};
    w.Text("torivela crash report\nversion: ");
    w.Text(facts.version);
    w.Text("\nsignal: ");
    w.Number(facts.signal);
    w.Text(" ");
    w.Text(CrashSignalName(facts.signal));
    w.Text("\nframe: ");
    w.Number(facts.frame);
    w.Text("\nscore: ");
    w.Number(facts.score);
    w.Text("\nscene: ");
    w.Number(facts.scene);
    w.Text(" ");
    w.Text(CrashSceneName(facts.scene));
    w.Text("\nreplay: ");
    if (facts.replayCommand && *facts.replayCommand) {
        w.Text(facts.replayCommand);
        w.Text(" --frames ");
        w.Number(facts.replayFrames > 0 ? facts.replayFrames : facts.frame);
    } else {
        w.Text("none (");
        w.Text(facts.noReplayReason);
        w.Text(")");
    }
    // Ends with a newline because the handler writes the backtrace's lines straight after these
    // bytes.
    w.Text("\nbacktrace:\n");
    return w.size;
}

void FormatUtcStamp(int64_t seconds, char* out) noexcept {
    // Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates towards zero, so a time before 1970 leaves a negative rest: -1 becomes
    // day -1, second 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Counts from 0000-03-01 instead. With years starting in March, the leap day falls at the
    // year's end and shifts no other month.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365: the era's last day, 146096, gives 145999 /
    // 365 = 399, where a plain division would give 400.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and each five from there span 153 days. For 1970-01-01
    // dayOfYear is 306, so mp is 10, the day 1 and the month 1.
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // The clamp keeps both halves of the year to two digits, so the stamp stays at 15 characters.
    if (year < 0) year = 0;
    if (year > 9999) year = 9999;
    const int64_t fields[] = {year / 100,  year % 100,     month,    day,
                              rest / 3600, rest / 60 % 60, rest % 60};
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        if (i == 4) out[n++] = '-';
        out[n++] = static_cast<char>('0' + fields[i] / 10);
        out[n++] = static_cast<char>('0' + fields[i] % 10);
    }
    out[n] = '\0';
}

std::string ShellWord(const std::string& word) {
    // An empty word must be quoted as '', or the shell would drop it from the command.
    bool safe = !word.empty();
    for (char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '-' || c == '_' ||
                           c == '+' || c == ',' || c == ':' || c == '=';
        if (!plain) safe = false;
    }
    if (safe) return word;
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

} // namespace torivela
