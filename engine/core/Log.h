#pragma once
// The game's log: one line per entry, "LEVEL MESSAGE", to standard error by
// default or to a file. Tests install a capture to read what was logged.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The longest message a log line carries; the rest is cut.
inline constexpr std::size_t kMaxLogLineBytes = 2000;

// text made safe to print as one line: control characters (line breaks
// above all: outside input must not forge lines) written as \n, \r, \t or
// \xNN, and anything past maxBytes cut at a character boundary, with a note
// of the full length. Every log entry goes through it.
std::string OneLine(std::string_view text, std::size_t maxBytes = kMaxLogLineBytes);
// "info", "warning", "error"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& level);

struct LogEntry {
    LogLevel level;
    std::string message;
    const Object* context;  // only for identity checks; may be gone
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Entries below this level are dropped (the capture still sees them).
    static void SetMinimumLevel(LogLevel level);
    // Appends to FILE; returns false (and keeps the current sink) when it
    // cannot be opened.
    static bool OpenFile(const std::string& path);
    static void UseStandardError();
};

// Records every entry while alive; nests (the innermost capture records).
// Capturing also keeps entries off the normal sink unless echo is set.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // Number of entries whose message equals text (at any level).
    int Count(std::string_view text) const;
    // Number of entries whose message contains text at the given level.
    int CountContaining(LogLevel level, std::string_view text) const;
    bool Has(LogLevel level, std::string_view text) const;
    // The lines as they would be written, joined with newlines.
    std::string Text() const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
    LogCapture* _outer;
    bool _echo;
};

}  // namespace Engine
