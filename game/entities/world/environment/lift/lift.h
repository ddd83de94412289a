#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/core/weak_ref.h"
#include "engine/render/node2d.h"

namespace engine {
class AnimatableBody2D;
class AnimatedSprite2D;
class Area2D;
class AudioStreamPlayer;
}  // namespace engine

namespace game {

class Player;

// A lift that carries the armoured hero up: while he stands on it inside its shaft and pushes
// toward `side_point` (not crouching), it rises to `top_point`'s height; otherwise it sinks back
// to where it was placed. It moves `speed` px/s in whole pixels, carrying the fraction over to
// the next step, and sounds only while rising. The node's origin is the middle of the floor's
// top at the bottom; the map names the two markers (without them it is left out).
class Lift : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/world/enviroment/lift";
    static constexpr const char* SPRITE_SHEET = "sprites/environment/environment";
    static constexpr engine::Vec2 FLOOR_SIZE{32, 8};
    // The hero may stand this far below the floor's top and still count as on it, px.
    static constexpr float STAND_TOLERANCE = 5.0f;
    // The floor counts as away from the bottom beyond this distance, px.
    static constexpr float WORK_DISTANCE = 0.3f;
    // It counts as rising while the target is more than this far above the floor, px.
    static constexpr float RISE_THRESHOLD = 0.5f;

    explicit Lift(std::string name = "Lift");

    double speed = 50.0;  // px/s
    // Paths of the markers, relative to the lift (maps give object references).
    std::string top_point;
    std::string side_point;
    std::string lift_start_sound = "audio/sfx/lift_start";
    std::string lift_sound = "audio/sfx/lift_move";
    double lift_sound_volume_db = -8.0;
    engine::AnimatedSprite2D* animator = nullptr;
    // The hero must be inside it (the shaft, made when ready) and on `lift_area` (the floor).
    engine::Area2D* activate_area = nullptr;
    engine::Area2D* lift_area = nullptr;
    engine::AnimatableBody2D* move_body = nullptr;

    engine::Vec2 bottom_position() const { return _bottom; }
    bool is_sound_on() const { return _sound_on; }
    bool is_rising() const { return _rising; }
    engine::AudioStreamPlayer* start_sound_player() const { return _start_player; }
    engine::AudioStreamPlayer* sound_player() const { return _sound_player; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    // Where the floor heads this step: the top while the hero asks for it, else the bottom.
    engine::Vec2 target() const;
    void move_toward(float target_y, double delta_sec);
    void set_sound(bool on);
    engine::AudioStreamPlayer* make_player(const std::string& path, const char* name);
    void build_shaft(float top_y);

    engine::WeakRef<Player> _player;
    engine::WeakRef<engine::Node2D> _top;
    engine::WeakRef<engine::Node2D> _side;
    engine::AudioStreamPlayer* _start_player = nullptr;
    engine::AudioStreamPlayer* _sound_player = nullptr;
    engine::Vec2 _bottom;
    double _carry = 0.0;
    bool _player_inside = false;
    bool _player_on_lift = false;
    bool _sound_on = false;
    bool _rising = false;
};

}  // namespace game
