/*
 * Turns the engine's command-line options into an AppConfig and builds their help text, both from
 * one table. Each argument is split at its first '=', looked up by name and stored according to
 * the kind of value its row asks for. An unknown name is at most a warning, while a known option
 * used wrongly adds to `errors` and leaves its setting untouched.
 */
#include "engine/core/app_config.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace {

enum class Value { NONE, TEXT, FRAMES, SEED };

struct Option {
    std::string_view name;
    Value value;
    // What the value stands for in the help text ("=KEY"); empty for switches.
    std::string_view value_hint;
    std::string_view help;
};

// A new NONE or TEXT row also needs its own branch in from_command_line: the last `else` of each
// kind takes whatever name is left, so it would otherwise set `show_version` or `screenshot_path`.
constexpr Option OPTIONS[] = {
    {"--headless", Value::NONE, "", "no window and no sound; frames run as fast as the machine allows"},
    {"--scene", Value::TEXT, "=KEY", "start a level key or scene path on its own"},
    {"--data-dir", Value::TEXT, "=DIR", "keep settings and saves in DIR"},
    {"--quit-after", Value::FRAMES, "=N", "stop after N frames"},
    {"--seed", Value::SEED, "=N", "seed of the random numbers (0 to 18446744073709551615)"},
    {"--screenshot", Value::TEXT, "=FILE", "write the picture as a PNG file when the program stops"},
    {"--help", Value::NONE, "", "print these options"},
    {"--version", Value::NONE, "", "print the version"},
};

// Accepts the text only if the whole of it is a number that fits T: "10x", " 10", "+10" and an
// overflow all fail, as does "-1" for an unsigned T. `out` may have been written even on failure
// ("10x" leaves 10), so callers use it only after true.
template <class T>
bool parse_whole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

AppConfig AppConfig::from_command_line(const CommandLine& command_line,
                                       const std::vector<std::string_view>& other_options) {
    AppConfig config;
    config.command_line = command_line;
    std::set<std::string_view> seen;
    for (const std::string& arg : command_line.engine_args()) {
        const size_t eq = arg.find('=');
        // Without '=' `eq` is npos, and the substring is the whole argument.
        const std::string_view name = std::string_view(arg).substr(0, eq);
        const bool has_value = eq != std::string::npos;
        const std::string value = has_value ? arg.substr(eq + 1) : std::string();
        const auto option = std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                                         [&](const Option& o) { return o.name == name; });
        if (option == std::end(OPTIONS)) {
            // Only the name is compared, so one of the `other_options` is also accepted with a
            // value attached.
            if (std::find(other_options.begin(), other_options.end(), name) == other_options.end()) {
                warning("unknown option '{}' ignored (see --help)", escape_control(arg));
            }
            continue;
        }
        if (!seen.insert(option->name).second) {
            warning("option {} given more than once; the last one counts", option->name);
        }
        // A message stays even when a repeat of the option is good: "--seed=x --seed=5" sets 5 but
        // still leaves an error.
        auto fail = [&](std::string_view what) {
            config.errors.push_back(fmt::format("{}: {}", escape_control(arg), what));
        };
        if (option->value == Value::NONE) {
            if (has_value) {
                fail("takes no value");
            } else if (name == "--headless") {
                config.headless = true;
            } else if (name == "--help") {
                config.show_help = true;
            } else {
                config.show_version = true;
            }
            continue;
        }
        // "--scene=" counts as missing its value, since an empty string in the config means not
        // set.
        if (!has_value || value.empty()) {
            fail(fmt::format("needs a value ({}=...)", option->name));
            continue;
        }
        if (option->value == Value::FRAMES) {
            int64_t frames = 0;
            // Parsed as signed, so "-5" gets through parse_whole and is refused here; a negative
            // count would mean no limit.
            if (parse_whole(value, frames) && frames >= 0) {
                config.quit_after_frames = frames;
            } else {
                fail("the frame count must be a whole number of at least 0");
            }
        } else if (option->value == Value::SEED) {
            uint64_t seed = 0;
            if (parse_whole(value, seed)) {
                config.seed = seed;
            } else {
                fail("the seed must be a whole number from 0 to 18446744073709551615");
            }
        } else if (name == "--scene") {
            config.scene = value;
        } else if (name == "--data-dir") {
            config.data_dir = value;
        } else {
            config.screenshot_path = value;
        }
    }
    return config;
}

std::string AppConfig::options_help() {
    std::string text;
    for (const Option& o : OPTIONS) {
        // Name and hint are joined first so that they are padded as one to 20 columns; the longest
        // now, "--screenshot=FILE", takes 17.
        text += fmt::format("  {:<20}{}\n", fmt::format("{}{}", o.name, o.value_hint), o.help);
    }
    return text;
}

}  // namespace engine
