/*
 * Wraps SDL, the C library and the standard clocks behind static calls. Platform names feed the
 * feature tags, and locale texts from SDL or the environment pass through one normaliser. Tick
 * readings come from the steady clock unless a manual value is set, which then holds until it is
 * replaced or cleared. Failures come back as empty, false or fallback values.
 */
#include "engine/platform/os/os.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

namespace {

// Taken during static initialisation, as the zero point of the real tick clock.
const auto g_start = std::chrono::steady_clock::now();

std::string platform_key() {
    std::string out;
    for (char c : OS::name()) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace

std::string OS::name() {
    const std::string sdl = SDL_GetPlatform();
    if (sdl == "Mac OS X") return "macOS";
    if (sdl == "Emscripten") return "Web";
    return sdl;
}

bool OS::has_feature(std::string_view tag) {
    const std::string os = name();
    const bool web = os == "Web";
    const bool mobile = os == "Android" || os == "iOS";
    if (tag == "web") return web;
    if (tag == "mobile") return mobile;
    // Defined as neither of the others, so exactly one of web, mobile and pc holds on a given
    // system.
    if (tag == "pc") return !web && !mobile;
    if (tag == "debug") {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }
    // Only the platform name is lowered, not the tag: "macos" matches on a Mac, "macOS" does not.
    return !tag.empty() && tag == platform_key();
}

bool OS::has_coarse_pointer() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

std::optional<std::string> OS::get_environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

bool OS::set_environment(const std::string& name, const std::string& value) {
    if (name.empty() || name.find('=') != std::string::npos) return false;
    // The final 1 replaces a value that is already set.
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

std::string OS::normalize_locale(std::string_view text) {
    // Drop the encoding and the modifier: "pt_BR.UTF-8@euro" -> "pt_BR".
    const size_t cut = text.find_first_of(".@");
    if (cut != std::string_view::npos) text = text.substr(0, cut);
    if (text == "C" || text == "POSIX") return "en";
    std::string language;
    size_t i = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
        ++i;
    }
    // Only two- or three-letter language codes pass; a word such as "english" gives an empty
    // result.
    if (language.size() < 2 || language.size() > 3) return {};
    if (i < text.size() && (text[i] == '_' || text[i] == '-')) {
        std::string country;
        // Digits are accepted because regions can be numeric: "es-419" becomes "es_419". Reading
        // stops at the next separator, so in "zh-Hant-TW" the part read is "HANT", too long for a
        // country, and the result is just "zh".
        for (++i; i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])); ++i) {
            country.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
        }
        if (country.size() >= 2 && country.size() <= 3) return language + "_" + country;
    }
    return language;
}

std::string OS::system_locale() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string found;
        if (locales[0].language) {
            found = locales[0].language;
            if (locales[0].country) found += std::string("_") + locales[0].country;
        }
        // The strings belong to this SDL block, so they are copied into found before it is freed.
        SDL_free(locales);
        found = normalize_locale(found);
        if (!found.empty()) return found;
    }
    // Follows the POSIX order of precedence. An unset, empty or unusable variable falls through to
    // the next, but "C" normalises to "en" and ends the search.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = get_environment(var); value && !value->empty()) {
            const std::string found = normalize_locale(*value);
            if (!found.empty()) return found;
        }
    }
    return "en";
}

namespace {
std::optional<uint64_t> g_manual_usec;
}

uint64_t OS::ticks_msec() { return ticks_usec() / 1000; }

uint64_t OS::ticks_usec() {
    // Milliseconds derive from this function too, so both units freeze together.
    if (g_manual_usec) return *g_manual_usec;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - g_start)
                                     .count());
}

void OS::set_manual_ticks_usec(std::optional<uint64_t> usec) { g_manual_usec = usec; }

double OS::unix_time() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int OS::local_hour() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // On failure the result is 0, which callers cannot tell from midnight.
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_hour;
}

std::string OS::user_data_dir(const std::string& app_name) {
#ifdef __EMSCRIPTEN__
    // The page mounts IndexedDB's file system here and fills it before the program starts.
    return "/persistent/" + app_name;
#else
    // SDL creates the folder and allocates the returned string, which must go back through
    // SDL_free once copied.
    char* path = SDL_GetPrefPath("", app_name.c_str());
    if (!path) {
        warning("the system gives no user data folder: {}", SDL_GetError());
        return {};
    }
    std::string out(path);
    SDL_free(path);
    return out;
#endif
}

bool OS::is_openable_url(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    if (!scheme) return false;
    const size_t host = url.find("://") + 3;
    if (host >= url.size() || url[host] == '/') return false;
    for (char c : url) {
        // Where char is signed, UTF-8 bytes would be negative without this cast and fail the test
        // against 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '\\') return false;
    }
    return true;
}

bool OS::open_url(const std::string& url) {
    if (!is_openable_url(url)) {
        warning("refusing to open '{}': only http and https addresses are opened", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        warning("cannot open '{}': {}", url, SDL_GetError());
        return false;
    }
    return true;
}

void OS::quit(int exit_code) {
    // With a current tree this returns to the caller, whose code keeps running; std::exit below
    // does not return.
    if (SceneTree* tree = SceneTree::current()) {
        tree->quit(exit_code);
        return;
    }
    std::exit(exit_code);
}

}  // namespace engine
