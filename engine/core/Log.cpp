#include "engine/core/Log.h"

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

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    for (LogLevel l : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (text == LogLevelName(l)) {
            level = l;
            return true;
        }
    }
    return false;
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
        s.capture->_entries.push_back({level, std::string(message), context});
        if (!s.capture->_echo) return;
    }
    if (level < s.minimum) return;
    std::FILE* out = s.file ? s.file : stderr;
    std::fprintf(out, "%s %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
    std::fflush(out);
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

bool Log::OpenFile(const std::string& path) {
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
        if (!out.empty()) out += '\n';
        out += LogLevelName(e.level);
        out += ' ';
        out += e.message;
    }
    return out;
}

}  // namespace Engine
