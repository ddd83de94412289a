#include "engine/render/assets.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Keys are normalised paths, with ".json" included for sheets. A null value records a load that
// failed.
struct Store {
    std::vector<std::string> roots;
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> images;
    std::map<std::string, std::shared_ptr<const SpriteFrames>, std::less<>> sheets;
    std::map<std::string, std::shared_ptr<const BitmapFont>, std::less<>> fonts;
};

// The order here is the search order. A program at /opt/game/bin/run gives /opt/game/bin/assets,
// then /opt/game/share/mekkanaut/assets, then the folders set at build time. If the link can't be
// read, only the latter remain.
std::vector<std::string> default_roots() {
    std::vector<std::string> roots;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An installed or copied program: beside it, or in the share folder of its prefix.
        const fs::path bin = exe.parent_path();
        roots.push_back((bin / "assets").string());
        roots.push_back((bin.parent_path() / "share" / "mekkanaut" / "assets").string());
    }
#ifdef MEKKANAUT_BUILD_ASSET_DIR
    roots.push_back(MEKKANAUT_BUILD_ASSET_DIR);
#endif
#ifdef MEKKANAUT_SOURCE_ASSET_DIR
    roots.push_back(MEKKANAUT_SOURCE_ASSET_DIR);
#endif
    return roots;
}

Store& store() {
    // Built on the first call, so code running during static initialisation can use it too.
    static Store s{default_roots(), {}, {}, {}};
    return s;
}

// Looks a normalised path up in a cache, loading it on first use (a failed load is cached as
// null, so it warns once).
template <class T, class Load>
std::shared_ptr<const T> cached(std::map<std::string, std::shared_ptr<const T>, std::less<>>& cache,
                                const std::string& key, Load load) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const T> value;
    if (auto file = Assets::resolve(key)) {
        // A file that is found but fails to decode leaves `value` null, just like a missing one.
        if (auto loaded = load(*file)) value = std::make_shared<const T>(std::move(*loaded));
    } else {
        warning("resource not found: {}", escape_control(key));
    }
    // Stored only after loading, because a loader may come back here for the same map: the small
    // font loads its fallback that way.
    cache.emplace(key, value);
    return value;
}

}  // namespace

// Keeps the cache, unlike set_roots(): a path looked up before, found or not, keeps its result
// until clear_cache().
void Assets::add_root(std::string folder, bool first) {
    auto& roots = store().roots;
    if (first) {
        roots.insert(roots.begin(), std::move(folder));
    } else {
        roots.push_back(std::move(folder));
    }
}

std::vector<std::string> Assets::roots() { return store().roots; }

void Assets::set_roots(std::vector<std::string> folders) {
    store().roots = std::move(folders);
    // Entries loaded from the old folders must not answer for the new ones.
    clear_cache();
}

// Gives the name back as it was passed in, not normalised. A refused path counts as missing.
std::optional<std::string> Assets::first_missing(std::initializer_list<std::string_view> required) {
    for (std::string_view resource : required) {
        if (!resolve(resource)) return std::string(resource);
    }
    return std::nullopt;
}

std::optional<std::string> Assets::normalize(std::string_view path) {
    // The scheme has to go before the check below, which refuses any colon. Each prefix is removed
    // once, in this order.
    if (path.starts_with("res://")) path.remove_prefix(6);
    if (path.starts_with("assets/")) path.remove_prefix(7);
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // No part between slashes may be "." or "..": split by hand, as a filesystem path would
    // (sounds and sheets are looked up by path each time a thrown body is made).
    for (size_t start = 0; start <= path.size();) {
        // The last part has no slash after it, so `end` becomes the path's size and `start` then
        // passes it, ending the loop. "a/../b" stops at its second part; a name like "a..b" is
        // accepted.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == ".." || part == ".") return std::nullopt;
        start = end + 1;
    }
    return std::string(path);
}

std::optional<std::string> Assets::resolve(std::string_view resource_path) {
    auto rel = normalize(resource_path);
    if (!rel) {
        warning("refusing the resource path '{}'", escape_control(resource_path));
        return std::nullopt;
    }
    // The first root that holds the file wins, so a folder added in front overrides the others.
    // With the error code, a folder that can't be read is passed over instead of throwing.
    for (const auto& root : store().roots) {
        std::error_code ec;
        const fs::path candidate = fs::path(root) / *rel;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

std::shared_ptr<const Image> Assets::image(std::string_view resource_path) {
    auto key = normalize(resource_path);
    if (!key) {
        warning("refusing the resource path '{}'", escape_control(resource_path));
        return nullptr;
    }
    return cached(store().images, *key, [](const std::string& file) { return Image::load_png(file); });
}

std::optional<std::string> Assets::image_path(const Image* image) {
    // Failed loads are cached as null, so a null argument would otherwise match one of them.
    if (!image) return std::nullopt;
    // Compares addresses, not pixels. After clear_cache() a picture still in use is no longer
    // found here.
    for (const auto& [path, cached_image] : store().images) {
        if (cached_image.get() == image) return path;
    }
    return std::nullopt;
}

std::shared_ptr<const SpriteFrames> Assets::sprite_frames(std::string_view resource_path) {
    auto key = normalize(resource_path);
    if (!key) {
        warning("refusing the resource path '{}'", escape_control(resource_path));
        return nullptr;
    }
    // Makes "a/b" and "a/b.json" share one entry.
    if (!key->ends_with(".json")) *key += ".json";
    return cached(store().sheets, *key, [](const std::string& file) { return SpriteFrames::load(file); });
}

// Looks only at the caches, without touching the disk, and answers false to a refused path without
// a warning. Fonts are not covered.
bool Assets::is_cached(std::string_view resource_path) {
    auto key = normalize(resource_path);
    if (!key) return false;
    if (key->ends_with(".png")) return store().images.contains(*key);
    if (!key->ends_with(".json")) *key += ".json";
    return store().sheets.contains(*key);
}

Texture Assets::texture(std::string_view resource_path) {
    const size_t hash = resource_path.find('#');
    if (hash == std::string_view::npos && resource_path.ends_with(".png")) {
        auto img = image(resource_path);
        return img ? Texture(img) : Texture();
    }
    // Without a '#', `hash` is npos and substr() returns the whole path.
    auto sheet = sprite_frames(resource_path.substr(0, hash));
    if (!sheet) return {};
    if (hash != std::string_view::npos) {
        Texture t = sheet->get_frame(resource_path.substr(hash + 1));
        if (!t) warning("sprite sheet {} has no frame '{}'", resource_path.substr(0, hash), resource_path.substr(hash + 1));
        return t;
    }
    // A sheet whose first animation is absent or empty falls back to the first of its frames.
    const SpriteAnimation* first = sheet->first_animation();
    if (first && !first->frames.empty()) return first->frames.front().texture;
    return sheet->frames().empty() ? Texture() : sheet->frames().front().second;
}

std::shared_ptr<const BitmapFont> Assets::font(std::string_view resource_path) {
    auto key = normalize(resource_path);
    if (!key) {
        warning("refusing the resource path '{}'", escape_control(resource_path));
        return nullptr;
    }
    return cached(store().fonts, *key, [&key](const std::string& file) {
        auto font = BitmapFont::load(file);
        // This nested load ends after one step, as DEFAULT_FONT is a different path and gets no
        // fallback here.
        if (font && *key == SMALL_FONT) font->set_fallback(Assets::font(DEFAULT_FONT));
        return font;
    });
}

// Forgets failed loads as well, so those paths are tried again, and warn again, on next use.
void Assets::clear_cache() {
    Store& s = store();
    s.images.clear();
    s.sheets.clear();
    s.fonts.clear();
}

}  // namespace engine
