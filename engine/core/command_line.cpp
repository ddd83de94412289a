/*
 * Sorts the program's arguments into engine, game and combined lists at construction, then answers
 * option lookups by scanning them in order. A lookup returns optional text, which to_int and
 * to_real turn into a number.
 */
#include "engine/core/command_line.h"

#include <charconv>

#include "engine/core/log.h"

namespace engine {

CommandLine::CommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    *this = CommandLine(std::move(args));
}

CommandLine::CommandLine(std::vector<std::string> args) {
    bool after_separator = false;
    for (auto& arg : args) {
        // Just the first "--" separates; a later one is an ordinary game argument. "--a -- --b --"
        // gives engine "--a" and game "--b", "--".
        if (!after_separator && arg == "--") {
            after_separator = true;
            continue;
        }
        (after_separator ? user_args_ : engine_args_).push_back(arg);
        all_args_.push_back(std::move(arg));
    }
}

std::optional<std::string> CommandLine::find(const std::vector<std::string>& args,
                                             std::string_view name) {
    for (const auto& arg : args) {
        if (arg == name) return std::string();
        // The strict size test keeps the index of '=' in bounds, and the '=' test stops "--port"
        // from matching "--portable=1". "--port=80" gives "80".
        if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
            arg[name.size()] == '=') {
            return arg.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

std::optional<std::string> CommandLine::engine_option(std::string_view name) const {
    return find(engine_args_, name);
}

std::optional<std::string> CommandLine::user_option(std::string_view name) const {
    return find(user_args_, name);
}

std::optional<std::string> CommandLine::any_option(std::string_view name) const {
    return find(all_args_, name);
}

int64_t CommandLine::to_int(const std::optional<std::string>& value, int64_t fallback) {
    if (!value) return fallback;
    int64_t out = 0;
    const char* end = value->data() + value->size();
    auto [ptr, ec] = std::from_chars(value->data(), end, out);
    // from_chars stops at the first character it cannot use, so "12px" is caught by ptr != end;
    // empty text and overflow set ec. A bare "--name" therefore warns, while an absent option
    // takes the fallback silently.
    if (ec != std::errc() || ptr != end) {
        warning("'{}' is not a whole number; using {}", *value, fallback);
        return fallback;
    }
    return out;
}

double CommandLine::to_real(const std::optional<std::string>& value, double fallback) {
    if (!value) return fallback;
    double out = 0;
    const char* end = value->data() + value->size();
    auto [ptr, ec] = std::from_chars(value->data(), end, out);
    // "1e3" gives 1000; "inf" and "nan" parse too, so the result need not be finite.
    if (ec != std::errc() || ptr != end) {
        warning("'{}' is not a number; using {}", *value, fallback);
        return fallback;
    }
    return out;
}

}  // namespace engine
