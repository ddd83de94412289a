/*
 * Holds a sheet's named pictures and animations in two lists searched by name, and fills them from
 * a JSON description. load() reads the text, checks it, loads the one picture, cuts the named
 * frames from it and then builds the animations out of those frames. Failure of the file, the
 * description or the picture ends the load with nothing, while a bad frame or animation is left
 * out and the rest goes on.
 */
#include "engine/render/sprite_frames.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/durable_file.h"

namespace engine {

void SpriteFrames::add_animation(SpriteAnimation animation) {
    // Raised for a replacement too, which animation_count() alone would not show.
    ++animation_changes_;
    for (auto& a : animations_) {
        if (a.name == animation.name) {
            // Replacing keeps the element's address, but its old frames are gone. The push_back
            // below may move the whole list, so pointers from get_animation() do not outlive it.
            a = std::move(animation);
            return;
        }
    }
    animations_.push_back(std::move(animation));
}

const SpriteAnimation* SpriteFrames::get_animation(std::string_view name) const {
    for (const auto& a : animations_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

std::vector<std::string> SpriteFrames::animation_names() const {
    std::vector<std::string> names;
    for (const auto& a : animations_) names.push_back(a.name);
    return names;
}

const SpriteAnimation* SpriteFrames::first_animation() const {
    return animations_.empty() ? nullptr : &animations_.front();
}

// Animations hold their own Texture objects, so replacing a named picture does not alter
// animations already built from it.
void SpriteFrames::add_frame(std::string name, Texture texture) {
    for (auto& f : frames_) {
        if (f.first == name) {
            f.second = std::move(texture);
            return;
        }
    }
    frames_.emplace_back(std::move(name), std::move(texture));
}

Texture SpriteFrames::get_frame(std::string_view name) const {
    for (const auto& f : frames_) {
        if (f.first == name) return f.second;
    }
    return {};
}

std::optional<SpriteFrames> SpriteFrames::load(const std::string& json_path) {
    const auto text = DurableFile::read_definition(json_path, MAX_DESCRIPTION_BYTES, "sprite sheet");
    if (!text) return std::nullopt;
    // Exceptions are off, so broken JSON comes back as a discarded value. The ordered type keeps
    // the file's key order, which makes first_animation() the first one written there.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("image") || !doc["image"].is_string()) {
        warning("the sprite sheet {} is not a sheet description", json_path);
        return std::nullopt;
    }
    const std::string image_name = doc["image"].get<std::string>();
    // The name is joined to the description's own folder, so separators, an empty name and the
    // parent folder are refused.
    if (image_name.find('/') != std::string::npos || image_name.find('\\') != std::string::npos ||
        image_name.empty() || image_name == "..") {
        warning("the sprite sheet {} names its picture outside its folder", json_path);
        return std::nullopt;
    }
    const auto image_path = std::filesystem::path(json_path).parent_path() / image_name;
    auto image = Image::load_png(image_path.string());
    if (!image) return std::nullopt;
    // The textures cut below share this one image, which lives as long as the last owner.
    auto shared = std::make_shared<const Image>(std::move(*image));

    SpriteFrames sheet;
    // Frames come before animations, which look them up by name.
    if (doc.contains("frames") && doc["frames"].is_object()) {
        for (const auto& [name, rect] : doc["frames"].items()) {
            // Whole numbers only: [0, 0, 16.0, 16] is refused.
            const bool ok = rect.is_array() && rect.size() == 4 &&
                            std::all_of(rect.begin(), rect.end(), [](const auto& v) { return v.is_number_integer(); });
            if (!ok) {
                warning("sprite sheet {}: frame '{}' is not [x, y, w, h]", json_path, name);
                continue;
            }
            sheet.add_frame(name, Texture(shared, {rect[0].get<int>(), rect[1].get<int>(), rect[2].get<int>(),
                                                   rect[3].get<int>()}));
        }
    }
    if (doc.contains("animations") && doc["animations"].is_object()) {
        for (const auto& [name, a] : doc["animations"].items()) {
            if (!a.is_object() || !a.contains("frames") || !a["frames"].is_array()) {
                warning("sprite sheet {}: animation '{}' has no frame list", json_path, name);
                continue;
            }
            SpriteAnimation anim;
            anim.name = name;
            // A missing or wrongly typed fps or loop keeps the default, 5 and true.
            if (a.contains("fps") && a["fps"].is_number()) anim.fps = a["fps"].get<double>();
            if (a.contains("loop") && a["loop"].is_boolean()) anim.loop = a["loop"].get<bool>();
            for (const auto& f : a["frames"]) {
                if (!f.is_object() || !f.contains("frame") || !f["frame"].is_string()) continue;
                Texture t = sheet.get_frame(f["frame"].get<std::string>());
                if (!t.is_valid()) {
                    warning("sprite sheet {}: animation '{}' names a missing frame", json_path, name);
                    continue;
                }
                double duration = 1.0;
                if (f.contains("duration") && f["duration"].is_number()) duration = f["duration"].get<double>();
                // Zero or negative durations become 1, so each stored frame lasts some time.
                anim.frames.push_back({t, duration > 0 ? duration : 1.0});
            }
            // Added even when no frame was usable, so users of an animation must expect an empty
            // frame list.
            sheet.add_animation(std::move(anim));
        }
    }
    return sheet;
}

}  // namespace engine
