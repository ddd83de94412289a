#include "engine/io/user_data_dir.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/platform/os/os.h"

namespace engine {

namespace {

std::string g_root;

// Creates each missing folder along an absolute or relative path.
bool make_path(const std::string& full) {
    for (size_t at = 1; at <= full.size(); ++at) {
        if (at != full.size() && full[at] != '/') continue;
        const std::string part = full.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            warning("cannot create the folder '{}': {}", part, std::strerror(errno));
            return false;
        }
    }
    struct stat st {};
    return ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool UserDataDir::init(const std::string& override_dir, const std::string& app_name) {
    std::string dir = override_dir.empty() ? OS::user_data_dir(app_name) : override_dir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.empty() || dir.find('\0') != std::string::npos || !make_path(dir)) {
        warning("no user data folder: files will not be saved");
        g_root.clear();
        return false;
    }
    g_root = std::move(dir);
    return true;
}

bool UserDataDir::is_initialized() { return !g_root.empty(); }

const std::string& UserDataDir::root() { return g_root; }

bool UserDataDir::is_safe_relative_path(std::string_view relative) {
    if (relative.empty()) return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F || c == '\\' || c == ':') return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> UserDataDir::path(std::string_view relative) {
    if (g_root.empty()) {
        warning("no user data folder for '{}'", relative);
        return std::nullopt;
    }
    if (!is_safe_relative_path(relative)) {
        // Print the name safely: it may hold control characters.
        std::string shown;
        for (char c : relative) {
            const auto u = static_cast<unsigned char>(c);
            shown += (u < 0x20 || u == 0x7F) ? fmt::format("\\x{:02x}", u) : std::string(1, c);
        }
        warning("refusing the path '{}': it must stay inside the user data folder", escape_control(shown));
        return std::nullopt;
    }
    return g_root + "/" + std::string(relative);
}

bool UserDataDir::make_dirs(std::string_view relative) {
    const auto full = path(relative);
    return full && make_path(*full);
}

}  // namespace engine
