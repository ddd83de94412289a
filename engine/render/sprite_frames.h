#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// One frame of an animation: its picture and its relative duration (1 = one tick at the
// animation's speed in frames per second).
struct SpriteFrame {
    Texture texture;
    double duration = 1.0;
};

// A named animation: frames, speed in frames per second and whether it loops.
struct SpriteAnimation {
    std::string name;
    double fps = 5.0;
    bool loop = true;
    std::vector<SpriteFrame> frames;
};

// The frames and animations of a sprite sheet. Sheets compiled from .pix files are loaded
// from their JSON description (see docs/SPRITES.md); code can also build one by hand.
class SpriteFrames {
public:
    // Sheet descriptions larger than this are not read (bytes).
    static constexpr size_t MAX_DESCRIPTION_BYTES = 4u << 20;
    // Adds or replaces an animation.
    void add_animation(SpriteAnimation animation);
    bool has_animation(std::string_view name) const { return get_animation(name) != nullptr; }
    const SpriteAnimation* get_animation(std::string_view name) const;
    std::vector<std::string> animation_names() const;
    // Animations are only ever added or replaced in place: their number tells whether one
    // looked up before is still where it was.
    size_t animation_count() const { return animations_.size(); }
    // Counts the animations added or replaced: what was read from the sheet is still good
    // while this stays the same.
    uint64_t animation_changes() const { return animation_changes_; }
    // The first animation of the sheet (what a sprite plays when none is named), or null.
    const SpriteAnimation* first_animation() const;

    // Named pictures of the sheet, whether or not an animation uses them.
    void add_frame(std::string name, Texture texture);
    // The named picture, or an empty texture.
    Texture get_frame(std::string_view name) const;
    const std::vector<std::pair<std::string, Texture>>& frames() const { return frames_; }

    // Reads a sheet description: {"image": file next to the JSON, "frames": {name: [x, y, w,
    // h]}, "animations": {name: {"fps": n, "loop": b, "frames": [{"frame": name, "duration":
    // n}]}}}. Bad entries are skipped with a warning; nothing when the file or its picture
    // cannot be read.
    static std::optional<SpriteFrames> load(const std::string& json_path);

private:
    std::vector<SpriteAnimation> animations_;
    uint64_t animation_changes_ = 0;
    std::vector<std::pair<std::string, Texture>> frames_;
};

}  // namespace engine
