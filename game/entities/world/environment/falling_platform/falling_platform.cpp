/*
 * Holds a rigid body frozen and releases it some seconds after the hero touches the thin strip on
 * its top. Touches by bodies and by areas lead to the same handler, which starts the shaking and
 * launches a coroutine that waits and then defers a call to fall. Several countdowns may run at
 * once, and _fallen makes sure the release and the freeing are set up only once. The shaking sound
 * goes through the audio manager's loop playback, so it is stopped both by the fall and on leaving
 * the tree.
 */
#include "game/entities/world/environment/falling_platform/falling_platform.h"

#include "engine/audio/audio_library.h"
#include "engine/core/task.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/player/player.h"
#include "game/global/audio_manager.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
// An empty path gives no clip, and the callers then skip the sound.
AudioManager::Clip load_clip(const std::string& path) {
    return path.empty() ? nullptr : engine::AudioLibrary::get().load(path);
}
}  // namespace

FallingPlatform::FallingPlatform(std::string name) : engine::RigidBody2D(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    set_freeze(true);
    set_collision_layer(1);
    set_collision_mask(0);
    collider = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(SIZE));
    animator = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    // Touches of the hero's body or hurt box on the top of the platform.
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(0);
    detect_area->set_collision_mask(Player::BODY_LAYER);
    detect_area->set_monitorable(false);
    // The strip is 30 by 4 px and centred at y = -6, so it spans -8 to -4 and rests on the
    // platform's top edge.
    detect_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({SIZE.x - 2, 4}))
        ->set_position({0, -SIZE.y * 0.5f - 2});
}

void FallingPlatform::_ready() {
    animator->play("platform");
    detect_area->body_entered.connect(this, [this](engine::Node2D* body) { on_touch(body); });
    detect_area->area_entered.connect(this, [this](engine::Area2D* area) { on_touch(area); });
}

void FallingPlatform::on_touch(engine::Node* other) {
    // If the hero's body and one of his areas both carry the tag, each of them starts a countdown
    // of its own.
    if (!other || !ObjectTag::get(other, GameNames::TAG_PLAYER_ROOT)) return;
    animator->play("start");
    if (auto* audio = AudioManager::instance()) {
        if (auto clip = load_clip(shaking_sound)) audio->play_loop_audio(clip);
    }
    // The values are passed as parameters, not captured: the closure dies at the end of this
    // statement, while parameters are kept in the coroutine's frame.
    run_task([](FallingPlatform* self, double seconds) -> engine::Task {
        co_await engine::wait_seconds(seconds, false);
        self->call_deferred([self] { self->fall(); });
    }(this, fall_timer));
}

void FallingPlatform::fall() {
    // Touches at 0 s and 1 s with a 3 s timer call this at 3 s and 4 s. The second call skips the
    // release, but still runs the sound part below.
    if (!_fallen) {
        _fallen = true;
        set_freeze(false);
        set_sleeping(false);
        set_z_index(FALLING_Z_INDEX);
        // Off every layer and mask, so it drops through everything; its shape stays enabled
        // because the world only moves rigid bodies that have one.
        set_collision_layer(0);
        set_collision_mask(0);
        run_task([](FallingPlatform* self) -> engine::Task {
            co_await engine::wait_seconds(FREE_AFTER_FALL_SEC, false);
            self->queue_free();
        }(this));
    }
    if (auto* audio = AudioManager::instance()) {
        audio->stop_loop_audio();
        if (auto clip = load_clip(falling_sound)) audio->play_audio(clip);
    }
}

void FallingPlatform::_exit_tree() {
    auto* audio = AudioManager::instance();
    if (!audio || shaking_sound.empty()) return;
    // Leaving the tree before the fall would leave the loop running. A different loop that has
    // since taken over is left alone.
    if (audio->is_loop_audio_playing(load_clip(shaking_sound))) audio->stop_loop_audio();
}

}  // namespace game
