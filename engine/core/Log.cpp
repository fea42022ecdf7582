/*
 * Turns log entries into single lines and prints them to one process-wide sink. Every entry passes
 * through Write, which hands it to the innermost capture first, then drops it if it is below the
 * minimum level, then escapes and prints it. The sink, the minimum level and the capture pointer
 * share one function-local static, which is built on first use, so logging also works while other
 * statics are being initialized.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
struct LogState {
    std::FILE* file = nullptr;  // null: standard error
    LogLevel minimum = LogLevel::Info;
    LogCapture* capture = nullptr;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// Compares with the names LogLevelName prints, so the two cannot drift apart. The match is exact
// and case-sensitive, and level keeps its old value on failure.
bool ParseLogLevel(std::string_view text, LogLevel& level) {
    for (LogLevel l : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (text == LogLevelName(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

std::string OneLine(std::string_view text, std::size_t maxBytes) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    std::size_t i = 0;
    // The limit applies to the escaped output: 1500 newlines stop at 2000 bytes after the first
    // 1000 of them. An escape begun just below the limit is completed, so out can pass maxBytes by
    // up to three bytes before the note is added.
    for (; i < text.size() && out.size() < maxBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // C1 controls (U+0080 to U+009F; NEL among them) come as C2 80..9F.
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || c1) {
            // For a C1 pair the second byte is the code, and the increment consumes it: C2 85
            // becomes \x85.
            const unsigned char code = c1 ? static_cast<unsigned char>(text[++i]) : c;
            out += "\\x";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    // Leftover input decides, not the output's length, so a text that exactly fills maxBytes gets
    // no note.
    if (i < text.size()) {
        // Back to the start of a UTF-8 character.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "... (cut; " + std::to_string(text.size()) + " bytes in all)";
    }
    return out;
}

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& s = State();
    if (s.capture) {
        // Stored before the level test and the escaping, so a capture holds the raw message at any
        // level.
        s.capture->_entries.push_back({level, std::string(message), context});
        if (!s.capture->_echo) return;
    }
    // Relies on the enumerators standing in order of severity.
    if (level < s.minimum) return;
    std::FILE* out = s.file ? s.file : stderr;
    const std::string line = OneLine(message);
    std::fprintf(out, "%s %s\n", LogLevelName(level), line.c_str());
    // Flushed line by line, so the last entry has left the buffer if the process ends abruptly.
    std::fflush(out);
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

bool Log::OpenFile(const std::string& path) {
    // The new file is opened before the old one is closed, which is what lets a failure keep the
    // current sink.
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = f;
    return true;
}

void Log::UseStandardError() {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

// Captures form a stack linked through _outer, so they must be destroyed in reverse order of
// construction, as scoped locals are.
LogCapture::LogCapture(bool echo) : _outer(State().capture), _echo(echo) {
    State().capture = this;
}
LogCapture::~LogCapture() {
    State().capture = _outer;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : _entries) n += e.message == text ? 1 : 0;
    return n;
}

int LogCapture::CountContaining(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : _entries)
        n += (e.level == level && e.message.find(text) != std::string::npos) ? 1 : 0;
    return n;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return CountContaining(level, text) > 0;
}

std::string LogCapture::Text() const {
    std::string out;
    for (const auto& e : _entries) {
        // Each line starts with a level name, so out is empty only before the first entry.
        if (!out.empty()) out += '\n';
        out += LogLevelName(e.level);
        out += ' ';
        out += OneLine(e.message);
    }
    return out;
}

}  // namespace Engine
