#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine log: printf-style, one line per call. Lines go to the current
// sink, or to stderr when none is set. Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Text from outside (a link or a name a server sent) as it may stand in a
// line: printable ASCII stays, a backslash doubles, line breaks and tabs
// read \n, \r and \t, and every other byte (control characters, anything
// past ASCII) reads \xHH. So a text can neither end the line nor pass for
// another one.
std::string escapedForLog(std::string_view text);

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink and returns the previous one. An empty sink means stderr.
LogSink setLogSink(LogSink sink);

// The least level that reaches stderr; a sink hears every line whatever its
// level. Info unless the environment's STAGE_LOG_LEVEL names another
// ("debug", "info", "warning" or "error"), read at the first line logged.
void setStderrLevel(LogLevel level);
LogLevel getStderrLevel();
// The level a name stands for, or `fallback` for a name that is none.
LogLevel logLevelNamed(std::string_view name, LogLevel fallback);

// Collects every line logged while it lives; restores the previous sink when
// it goes. For tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    void clear();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    LogSink previous_;
};

} // namespace stage
