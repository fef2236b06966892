/*
 * Formats printf-style messages and hands each finished line to one process-wide destination: the
 * installed sink if there is one, otherwise stderr. log and logAt both go through emit, which
 * formats before it locks and then delivers under the mutex that setLogSink also takes. The stderr
 * threshold is a separate atomic and does not filter what a sink gets. LogCapture is built on
 * setLogSink: it installs a recording sink and puts the earlier one back when destroyed, so nested
 * captures must end in reverse order.
 */
#include "stage/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace stage {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

// The environment variable is read once, on first use. Names must match exactly: "warning" gives
// Warning, while "WARNING" falls back to Info.
std::atomic<LogLevel>& stderrLevel() {
    static std::atomic<LogLevel> level = [] {
        const char* named = std::getenv("STAGE_LOG_LEVEL");
        return named ? logLevelNamed(named, LogLevel::Info) : LogLevel::Info;
    }();
    return level;
}

void emit(LogLevel level, const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up the list it is given, so it works on a copy and leaves args for
    // the real write.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        // The extra byte is the terminator, which lands on the string's own closing null. A
        // negative length from a formatting error skips this and delivers an empty line.
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        // The sink runs with the mutex held, so calls never overlap, but a sink must not log or
        // call setLogSink itself: the mutex is not recursive.
        currentSink()(level, line);
    } else if (level >= stderrLevel().load()) {
        std::fprintf(stderr, "[stage %s] %s\n", levelName(level), line.c_str());
    }
}

} // namespace

std::string escapedForLog(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Doubling the backslash keeps a literal \n in the text distinct from an escaped line
        // break.
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (byte >= 0x20 && byte < 0x7f) {
            escaped += c;
        } else {
            escaped += "\\x";
            // The unsigned byte matters here: 0xc3 gives "\xc3", while a negative char would index
            // outside the digits.
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0f];
        }
    }
    return escaped;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Info, format, args);
    va_end(args);
}

void logAt(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(level, format, args);
    va_end(args);
}

void setStderrLevel(LogLevel level) {
    stderrLevel() = level;
}

LogLevel getStderrLevel() {
    return stderrLevel();
}

LogLevel logLevelNamed(std::string_view name, LogLevel fallback) {
    for (const LogLevel level :
         {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (name == levelName(level)) {
            return level;
        }
    }
    return fallback;
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : shared_(std::make_shared<Shared>()) {
    // The sink shares ownership of the storage instead of pointing at this object, so the lines
    // stay valid as long as either one exists.
    previous_ = setLogSink([shared = shared_](LogLevel, std::string_view line) {
        std::lock_guard lock(shared->mutex);
        shared->lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->lines;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(shared_->mutex);
    for (const auto& line : shared_->lines) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(shared_->mutex);
    shared_->lines.clear();
}

} // namespace stage
