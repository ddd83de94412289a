#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/bitmap_font.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/texture.h"

namespace engine {

// Finds and caches the pictures, sprite sheets and fonts of the game by resource path.
//
// A resource path is relative to the assets folder, with or without a leading "res://" and
// "assets/": "sprites/demo/demo" (a compiled sheet: demo.json + demo.png), "ui/icon.png".
// Absolute paths and ".." are refused. Roots are searched in order: "assets" next to the
// executable, "../share/mekkanaut/assets" from the executable's folder (an installed
// program), then the build tree's compiled assets, then the source tree's assets folder.
// Loaded resources stay cached until clear_cache(); a missing one warns once.
class Assets {
public:
    // Adds a folder to search, before the others when `first`.
    static void add_root(std::string folder, bool first = false);
    static std::vector<std::string> roots();
    // Replaces the folders searched and drops the cache (tests and tools).
    static void set_roots(std::vector<std::string> folders);
    // The first of `required` that no root holds, or nothing when every one is found: start-up
    // checks with it that the assets were found at all.
    static std::optional<std::string> first_missing(std::initializer_list<std::string_view> required);

    // The file a resource path names, if it exists under some root.
    static std::optional<std::string> resolve(std::string_view resource_path);

    // A decoded picture (".png" path), or null.
    static std::shared_ptr<const Image> image(std::string_view resource_path);
    // The resource path a cached picture was loaded from ("a/b.png"), or nothing.
    static std::optional<std::string> image_path(const Image* image);
    // A compiled sprite sheet: the path without extension or with ".json"; null when missing.
    static std::shared_ptr<const SpriteFrames> sprite_frames(std::string_view resource_path);
    // A texture: "x.png" for a whole picture, or "sheet#frame" for one frame of a sheet;
    // a sheet path alone gives the first frame of its first animation. Empty when missing.
    static Texture texture(std::string_view resource_path);
    // The compiled bitmap font (by default the Unifont build); null when missing.
    static std::shared_ptr<const BitmapFont> font(std::string_view resource_path = DEFAULT_FONT);

    // Whether the sprite sheet (path with or without ".json") or picture (".png") is decoded in
    // the cache already: lets a test check that a load happens ahead of play, not in a frame.
    static bool is_cached(std::string_view resource_path);

    // Drops every cached resource (textures already handed out stay valid).
    static void clear_cache();

    static constexpr std::string_view DEFAULT_FONT = "fonts/unifont.fnt";
    // The same font with the Japanese forms of the CJK ideographs.
    static constexpr std::string_view JAPANESE_FONT = "fonts/unifont_jp.fnt";
    // The 8-pixel font of the HUD, buttons and speech bubbles (Latin and Cyrillic); font()
    // gives it DEFAULT_FONT as its fallback for every other script.
    static constexpr std::string_view SMALL_FONT = "fonts/small_font.fnt";

    // The normalised resource path ("res://assets/a/b" -> "a/b"), or nothing when it is
    // unsafe (absolute, "..", empty, backslashes).
    static std::optional<std::string> normalize(std::string_view resource_path);
};

}  // namespace engine
