/*
 * Alternates random pauses with single runs of the sprite along a path of markers. _ready collects
 * the markers and leaves the node switched off; set_active(true) then starts with a pause, not a
 * run. _process counts the pause down, begin_run measures the path, and place_at turns progress
 * into a position until progress reaches 1 and the next pause begins.
 */
#include "game/entities/bosses/level_5/arcwright/wire_spark.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_sound.h"

namespace game {

WireSpark::WireSpark() : engine::Node2D("WireSpark") {
    set_scene_file_path(SCENE_PATH);
    sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    sprite->set_autoplay("spark");
}

void WireSpark::_ready() {
    path_.clear();
    if (points_root) {
        for (engine::Node* child : points_root->get_children()) {
            if (auto* point = dynamic_cast<engine::Node2D*>(child)) path_.push_back(point);
        }
    }
    // The two end markers serve only when the root gave fewer than two points, too few for a
    // single stretch.
    if (path_.size() < 2 && start_point && end_point) path_ = {start_point, end_point};
    set_active(false);
}

void WireSpark::set_active(bool active) {
    active_ = active;
    set_visible(active);
    set_process(active);
    // Hidden even when switching on, because the sprite shows only during a run.
    if (sprite) sprite->set_visible(false);
    if (active) begin_pause();
}

void WireSpark::begin_pause() {
    running_ = false;
    engine::SceneTree* tree = get_tree();
    const double draw = tree ? tree->rng().randf() : 0.5;
    // With 2.5 and 5.0 a draw of 0.5 gives 3.75 s; a maximum below the minimum counts as the
    // minimum.
    pause_left_ = min_interval + (std::max(max_interval, min_interval) - min_interval) * draw;
    if (sprite) sprite->set_visible(false);
}

void WireSpark::begin_run() {
    running_ = true;
    progress_ = 0.0;
    lengths_.clear();
    total_length_ = 0;
    // Lengths are measured anew for each run, so markers moved since the last one are respected.
    // lengths_[i] spans path_[i] to path_[i + 1].
    for (size_t i = 1; i < path_.size(); ++i) {
        lengths_.push_back(path_[i - 1]->global_position().distance_to(path_[i]->global_position()));
        total_length_ += lengths_.back();
    }
    if (sprite) sprite->set_visible(true);
    play_arcwright_sound(spark_sound);
    place_at(0.0);
}

void WireSpark::_process(double delta_sec) {
    if (!active_) return;
    if (!running_) {
        pause_left_ -= delta_sec;
        if (pause_left_ <= 0) begin_run();
        return;
    }
    // The lower limit keeps a travel_time of 0 from dividing by zero.
    progress_ += delta_sec / std::max(travel_time, MIN_TRAVEL_SEC);
    if (progress_ >= 1.0) {
        begin_pause();
        return;
    }
    place_at(progress_);
}

void WireSpark::place_at(double progress) {
    if (!sprite || lengths_.empty()) return;
    float remaining = static_cast<float>(progress) * total_length_;
    for (size_t i = 0; i < lengths_.size(); ++i) {
        // With stretches of 30 and 70, progress 0.5 leaves 50: the first takes off 30, and the
        // second is entered at 20 / 70, about 0.29. The last stretch accepts any rest, so rounding
        // cannot run past the end.
        if (lengths_[i] >= remaining || i + 1 == lengths_.size()) {
            // Two markers on the same spot make a stretch of length 0, which gives t = 0 without a
            // division.
            const float t = lengths_[i] > 0 ? std::clamp(remaining / lengths_[i], 0.0f, 1.0f) : 0.0f;
            const engine::Vec2 a = path_[i]->global_position();
            sprite->set_global_position(a + (path_[i + 1]->global_position() - a) * t);
            return;
        }
        remaining -= lengths_[i];
    }
}

}  // namespace game
