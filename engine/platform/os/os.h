#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Facts about the machine and the operating system, and the few requests made to it.
class OS {
public:
    // "Linux", "Windows", "macOS", "Android", "iOS", "Web" or the platform's own name.
    static std::string name();
    // Feature tags: "web", "mobile", "pc" (a desktop system), "debug" (a build with
    // assertions), and the lower-case platform name ("linux", "windows", ...).
    static bool has_feature(std::string_view tag);
    // True in a browser whose main pointer is coarse (a finger on a phone or a tablet).
    static bool has_coarse_pointer();

    // The value of an environment variable, or nullopt when it is not set.
    static std::optional<std::string> get_environment(const std::string& name);
    static bool set_environment(const std::string& name, const std::string& value);

    // The user's preferred locale as "ll" or "ll_CC" ("pt_BR", "de"); "en" when the system
    // gives none or only "C"/"POSIX".
    static std::string system_locale();
    // Normalises a locale text such as "pt-br", "pt_BR.UTF-8@euro" or "C" to "ll" / "ll_CC";
    // empty when it holds no language.
    static std::string normalize_locale(std::string_view text);

    // Monotonic time since the program started, in milliseconds and microseconds. In headless
    // runs it is the frame clock (HeadlessPlatform), in windowed runs the wall clock.
    static uint64_t ticks_msec();
    static uint64_t ticks_usec();
    // Freezes the monotonic clock at `usec` (the headless frame clock, tests stepping it by
    // hand); nothing: the real clock.
    static void set_manual_ticks_usec(std::optional<uint64_t> usec);
    // Wall-clock time: seconds since 1970-01-01 UTC, and the local hour (0-23).
    static double unix_time();
    static int local_hour();

    // The per-user folder where a program may write (e.g. "~/.local/share/<app>/"), created
    // if needed; empty when the system has none.
    static std::string user_data_dir(const std::string& app_name);

    // Copies the user data folder to the browser's lasting storage (IndexedDB) in the background
    // after a durable write; requests made while a copy runs are served by one more copy. Does
    // nothing outside the browser, where files are lasting once flushed.
    static void persist_files();

    // True for an address this program may hand to the browser: http or https, no spaces or
    // control characters.
    static bool is_openable_url(std::string_view url);
    // Opens an http(s) address in the user's browser; false (with a warning) when refused or
    // when the system could not.
    static bool open_url(const std::string& url);

    // Asks the running scene tree to quit after this frame with `exit_code`; with no tree the
    // process ends at once.
    static void quit(int exit_code = 0);
};

}  // namespace engine
