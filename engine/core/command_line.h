#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The program's arguments: engine options stand before a lone "--", game options after it.
// Options look like "--name" or "--name=value".
class CommandLine {
public:
    CommandLine() = default;
    CommandLine(int argc, const char* const* argv);
    explicit CommandLine(std::vector<std::string> args);

    // Arguments before "--" (the program name excluded).
    const std::vector<std::string>& engine_args() const { return engine_args_; }
    // Arguments after "--".
    const std::vector<std::string>& user_args() const { return user_args_; }
    // Every argument on both sides, without the separator.
    const std::vector<std::string>& all_args() const { return all_args_; }

    // Looks an option up among the engine arguments. "--name" alone gives an empty value.
    std::optional<std::string> engine_option(std::string_view name) const;
    std::optional<std::string> user_option(std::string_view name) const;
    // Looks an option up among all arguments (switches read from both sides).
    std::optional<std::string> any_option(std::string_view name) const;
    bool has_engine_flag(std::string_view name) const { return engine_option(name).has_value(); }
    bool has_any_flag(std::string_view name) const { return any_option(name).has_value(); }

    // Reads an option's value as a number; gives `fallback` (with a warning) when it is not one.
    static int64_t to_int(const std::optional<std::string>& value, int64_t fallback);
    static double to_real(const std::optional<std::string>& value, double fallback);

private:
    static std::optional<std::string> find(const std::vector<std::string>& args,
                                           std::string_view name);
    std::vector<std::string> engine_args_;
    std::vector<std::string> user_args_;
    std::vector<std::string> all_args_;
};

}  // namespace engine
