#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder where the game keeps its files for this user (save file, queues, trainer data).
// Paths inside it are built only from relative names that cannot leave it.
class UserDataDir {
public:
    // Chooses the folder: `override_dir` when not empty (the --data-dir option), else the
    // platform's per-user folder for `app_name`; creates it. False (with a warning) when it
    // cannot be had; paths are refused until a later init succeeds.
    static bool init(const std::string& override_dir, const std::string& app_name);
    static bool is_initialized();
    // The folder, without a trailing slash (empty before init).
    static const std::string& root();

    // True for a relative name of '/'-separated parts, none empty, "." or "..", without NUL,
    // control characters, '\\' or ':' (so no absolute path or drive letter either).
    static bool is_safe_relative_path(std::string_view relative);
    // The full path of `relative` inside the folder; nullopt (with a warning) for an unsafe
    // name or before init.
    static std::optional<std::string> path(std::string_view relative);
    // Creates the folder `relative` and its parents inside the user folder; true when it
    // exists afterwards.
    static bool make_dirs(std::string_view relative);
};

}  // namespace engine
