#pragma once

#include <memory>
#include <string>

#include "engine/core/weak_ref.h"
#include "engine/render/node2d.h"
#include "game/global/douse_target.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class Tween;
}  // namespace engine

namespace game {

class Player;

// A fire on the floor. It burns the hero while he stands in it (at once on entry, then every
// `damage_cooldown`), shrinks with each douse of the water cannon, grows back after
// `regrow_delay` of quiet and goes out for good at or below `extinguish_ratio` of its
// strength, counting once toward the fire-fighting achievement. The node's origin is the
// middle of the fire's base: it shrinks toward the floor.
class Fire : public engine::Node2D, public DouseTarget {
public:
    static constexpr const char* SCENE_PATH = "entities/world/enviroment/fire/fire";
    static constexpr const char* SPRITE_SHEET = "sprites/environment/environment";
    // The area is found by the hero's body (layer 2) and is a target of his projectiles.
    static constexpr uint32_t TARGET_LAYER = 1u << 5;
    static constexpr engine::Vec2 AREA_SIZE{14, 18};
    // The scale a fire that goes out shrinks to before it is freed.
    static constexpr float OUT_SCALE = 0.01f;
    static constexpr const char* OUT_SOUND = "audio/sfx/fire_out";

    explicit Fire(std::string name = "Fire");
    ~Fire() override;

    double health = 20.0;          // strength, also its starting maximum
    int damage = 2;                // per burn
    double knockback = 160.0;      // force of a burn
    double damage_cooldown = 0.1;  // s between burns while the hero stays inside
    double shrink_time = 0.12;     // s of a scale change
    double extinguish_ratio = 0.15;
    double douse_per_hit = 4.0;    // strength a douse without an amount removes
    double regrow_delay = 1.5;     // s of quiet after a douse before it grows back
    double regrow_rate = 6.0;      // strength per s
    engine::Area2D* damage_area = nullptr;
    engine::AnimatedSprite2D* sprite = nullptr;

    // Weakens the fire; a negative amount means `douse_per_hit`. Water calls it on the tag
    // "fire_root" of what it hits.
    void douse(double amount = -1.0) override;

    double strength() const { return _strength; }
    double max_health() const { return _max_health; }
    bool is_out() const { return _out; }
    bool is_player_inside() const { return _player_inside; }
    double regrow_delay_left() const { return _regrow_left; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    void on_body_entered(engine::Node2D* body);
    void on_body_exited(engine::Node2D* body);
    // Burns `target` if the fire still burns and the target takes damage.
    void burn(engine::Node2D* target);
    void go_out();
    void tween_scale(float ratio);
    void stop_tween();

    engine::WeakRef<Player> _player;
    std::shared_ptr<engine::Tween> _scale_tween;
    double _strength = 20.0;
    double _max_health = 20.0;
    double _inside_timer = 0.0;
    double _regrow_left = 0.0;
    bool _player_inside = false;
    bool _out = false;
};

}  // namespace game
