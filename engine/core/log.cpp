/*
 * Routes log messages to the installed sink, or to standard error when there is none, and counts
 * warnings and errors on the way. It also escapes control bytes, turns console markup into ANSI
 * codes and prints plain lines, which bypass both the sink and the counters. One mutex covers
 * replacing the sink and calling it. ScopedLogCapture borrows the sink for its lifetime and puts
 * the previous one back, so nested captures must end in reverse order.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace engine {

namespace {

std::mutex g_sink_mutex;
LogSink g_sink;
std::atomic<size_t> g_warnings{0};
std::atomic<size_t> g_errors{0};

void write_stderr(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::WARNING ? "WARNING: "
                         : level == LogLevel::ERROR ? "ERROR: "
                                                    : "";
    fmt::print(stderr, "{}{}\n", prefix, message);
}

}  // namespace

// Once this returns, no call to the previous sink is still running, because log_message holds the
// same mutex during the call. An empty sink brings back standard error.
LogSink set_log_sink(LogSink sink) {
    std::lock_guard lock(g_sink_mutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void log_message(LogLevel level, std::string_view message) {
    if (level == LogLevel::WARNING) ++g_warnings;
    if (level == LogLevel::ERROR) ++g_errors;
    // The lock is held while the sink runs and is not recursive, so a sink must not log or call
    // set_log_sink itself.
    std::lock_guard lock(g_sink_mutex);
    if (g_sink) {
        g_sink(level, message);
    } else {
        write_stderr(level, message);
    }
}

std::string escape_control(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned char c) {
        constexpr char HEX[] = "0123456789abcdef";
        out += "\\x";
        out += HEX[c >> 4];
        out += HEX[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) {
                escape(c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The length of a well-formed sequence starting here, or 0.
        const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // Continuation bytes, 0xC0, 0xC1 and 0xF5 upwards have length 0. The bounds test comes
        // first so that the loop cannot read past the end.
        bool whole = length != 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // Only a whole sequence has a second byte to look at (a lone 0xC2 may end the text).
        const bool c1_control = whole && length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        // U+0080 to U+009F are control characters encoded as 0xC2 plus a second byte, so both
        // bytes are escaped: C2 9B gives "\xc2\x9b". A broken sequence advances by one byte so
        // that the next is judged afresh: E2 28 gives "\xe2(".
        if (!whole || c1_control) {
            escape(c);
            if (c1_control) escape(static_cast<unsigned char>(text[i + 1]));
            i += c1_control ? 2 : 1;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

size_t warning_count() { return g_warnings.load(); }
size_t error_count() { return g_errors.load(); }

namespace {

struct ConsoleColor {
    std::string_view name;
    std::string_view ansi;
};

constexpr ConsoleColor CONSOLE_COLORS[] = {
    {"black", "30"}, {"red", "31"},     {"green", "32"}, {"yellow", "33"}, {"blue", "34"},
    {"magenta", "35"}, {"cyan", "36"},  {"white", "37"}, {"gray", "90"},   {"orange", "38;5;208"},
};

}  // namespace

std::string render_console_markup(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            const size_t close = text.find(']', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                std::string_view code;
                bool known = false;
                // Code 0 resets every attribute, so [/b] inside a colour ends the colour too.
                if (tag == "/color" || tag == "/b") {
                    code = "0";
                    known = true;
                } else if (tag == "b") {
                    code = "1";
                    known = true;
                } else if (tag.substr(0, 6) == "color=") {
                    for (const auto& c : CONSOLE_COLORS) {
                        if (c.name == tag.substr(6)) {
                            code = c.ansi;
                            known = true;
                        }
                    }
                }
                // An unknown tag falls through and emits its '[' alone, so scanning resumes right
                // after it: "[x[b]" keeps "[x" and still reads [b]. Without `ansi` a known tag is
                // dropped.
                if (known) {
                    if (ansi) out += fmt::format("\033[{}m", code);
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

void print_line(std::string_view text) { fmt::print(stdout, "{}\n", text); }

void print_rich(std::string_view text) {
    fmt::print(stdout, "{}\n", render_console_markup(text, isatty(STDOUT_FILENO) != 0));
}

void print_error(std::string_view text) { fmt::print(stderr, "{}\n", text); }

// The sink keeps `this`, so the object must stay at its address until the destructor has restored
// the previous sink. Messages of other levels are dropped while it is installed.
ScopedLogCapture::ScopedLogCapture() {
    previous_ = set_log_sink([this](LogLevel level, std::string_view message) {
        if (level == LogLevel::WARNING) warnings_.emplace_back(message);
        if (level == LogLevel::ERROR) errors_.emplace_back(message);
    });
}

ScopedLogCapture::~ScopedLogCapture() { set_log_sink(std::move(previous_)); }

bool ScopedLogCapture::has_warning(std::string_view text) const {
    for (const auto& w : warnings_) {
        if (w.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
