#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

// Receives every logged line; the default sink writes to stderr. Tests install their own to
// check which warnings a piece of code gives.
using LogSink = std::function<void(LogLevel, std::string_view message)>;

// Replaces the sink and returns the previous one; an empty sink restores stderr.
LogSink set_log_sink(LogSink sink);
void log_message(LogLevel level, std::string_view message);
// How many warnings and errors have been logged since start (diagnostics and tests).
size_t warning_count();
size_t error_count();

// Outside text (file contents, names from maps, arguments, server replies) made safe to quote
// in a log line: control bytes (C0, DEL and the C1 controls U+0080..U+009F) and bytes that are
// not well-formed UTF-8 become \xNN, so a quoted text can neither end the line, hide itself
// nor send escape sequences to a terminal. Use it for every such text a warning quotes.
std::string escape_control(std::string_view text);

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    log_message(LogLevel::INFO, fmt::format(format, std::forward<Args>(args)...));
}

// Bad data or a failed operation that the caller skips: the game goes on.
template <class... Args>
void warning(fmt::format_string<Args...> format, Args&&... args) {
    log_message(LogLevel::WARNING, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    log_message(LogLevel::ERROR, fmt::format(format, std::forward<Args>(args)...));
}

// Console output that tools (bots, trainers) always print, whatever the log sink.
// A plain line to standard output.
void print_line(std::string_view text);
// A line with colour markup: "[color=red]...[/color]" (names: black red green yellow blue
// magenta cyan white gray orange) and "[b]...[/b]"; ANSI colours on a terminal, plain text
// otherwise.
void print_rich(std::string_view text);
// A line to standard error.
void print_error(std::string_view text);
// The markup of print_rich turned into ANSI escapes (`ansi` true) or removed.
std::string render_console_markup(std::string_view text, bool ansi);

// Installs a sink for the lifetime of the object and restores the previous one; collects the
// lines it sees.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<std::string>& warnings() const { return warnings_; }
    const std::vector<std::string>& errors() const { return errors_; }
    // True when some warning contains `text`.
    bool has_warning(std::string_view text) const;

private:
    LogSink previous_;
    std::vector<std::string> warnings_;
    std::vector<std::string> errors_;
};

}  // namespace engine
