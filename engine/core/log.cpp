#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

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

LogSink set_log_sink(LogSink sink) {
    std::lock_guard lock(g_sink_mutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void log_message(LogLevel level, std::string_view message) {
    if (level == LogLevel::WARNING) ++g_warnings;
    if (level == LogLevel::ERROR) ++g_errors;
    std::lock_guard lock(g_sink_mutex);
    if (g_sink) {
        g_sink(level, message);
    } else {
        write_stderr(level, message);
    }
}

size_t warning_count() { return g_warnings.load(); }
size_t error_count() { return g_errors.load(); }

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
