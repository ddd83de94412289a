#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/render/node2d.h"
#include "game/global/enemy_damage_target.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class Node;
}  // namespace engine

namespace game {

// One of Grimshank's flying Tavrok robots: it flies straight at the hero through walls and
// floors, explodes when it touches him (hurting him once, or not at all in his invulnerable
// time) and can be shot down (`max_hp`; water only makes it blink). Its explosion hurts nothing;
// it reports `died` once and frees itself after the explosion. No enemy: its end is no kill.
class Tavrok : public engine::Node2D, public EnemyDamageTarget {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/grimshank/tavrok";
    static constexpr const char* SHEET = "sprites/bosses/tavrok";
    static constexpr const char* SOURCE = "grimshank_tavrok";
    static constexpr uint32_t HERO_LAYER = 1u << 1;
    // The hero's projectiles look for enemies here.
    static constexpr uint32_t ENEMY_LAYER = 1u << 2;
    static constexpr double BLINK_SEC = 0.1;

    Tavrok();
    ~Tavrok() override;

    double speed = 64.0;
    int max_hp = 4;
    int contact_damage = 5;
    double knockback = 150.0;
    std::string hurt_sound = "audio/sfx/tavrok_hurt";
    std::string explosion_sound = "audio/sfx/explosion";

    engine::AnimatedSprite2D* animator = nullptr;
    engine::Area2D* hurt_box = nullptr;
    engine::Area2D* contact_area = nullptr;

    // Emitted once, when it explodes.
    engine::Signal<Tavrok*> died;

    // The hero's shots: `amount` off its health (water hits with 0 and only blinks it); at 0 it
    // explodes. Direction and push are ignored.
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 0.0) override;
    // Blows it up (the boss calls it on every robot at his death); a second call does nothing.
    void explode();

    int current_hp() const { return current_hp_; }
    bool is_exploded() const { return exploded_; }

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;

private:
    void on_contact(engine::Node* node);
    void blink();
    engine::Task run_explosion();

    int current_hp_ = 4;
    bool exploded_ = false;
    engine::WeakRef<engine::Node2D> player_;
};

}  // namespace game
