#pragma once

#include <memory>
#include <string>

#include "game/entities/enemy/enemy.h"

namespace game {

class HeavyStone;

// A big Snarvel that stands and stomps: each stomp shakes the camera and drops a stone onto
// the hero from 220 px above him. The first stomp comes 1 s after he is on screen with the
// hero known, each later one `stomp_cooldown` after the last stomp ended. He turns his whole
// body toward the hero.
class SnarvelHeavy : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_heavy/snarvel_heavy";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_heavy";
    static constexpr double FIRST_STOMP_SEC = 1.0;
    static constexpr engine::Vec2 STONE_OFFSET{-5, -220};
    static constexpr double STONE_LIFE_SEC = 3.0;
    static constexpr int STONE_Z_INDEX = 100;
    static constexpr int STONE_BREAK_DAMAGE = 10;
    static constexpr int STONE_MAX_CONTACTS = 10;
    // The frame of "stomp" on which the foot comes down.
    static constexpr int STOMP_FRAME = 1;

    SnarvelHeavy();

    int stone_damage = 2;
    double stomp_cooldown = 2.0;
    std::shared_ptr<const engine::AudioStream> stomp_sound;
    std::string stone_scene = "entities/destructible/stone/stone";

    double stomp_timer() const { return stomp_timer_; }
    bool can_stomp() const { return can_stomp_; }

protected:
    void _enemy_ready() override;
    void _enemy_process(double delta_sec) override;

private:
    void stomp();
    void on_frame_changed();
    void on_animation_finished();
    void drop_stone();
    void on_stone_contact(const engine::WeakRef<HeavyStone>& stone, engine::Node2D* body);

    double stomp_timer_ = FIRST_STOMP_SEC;
    bool can_stomp_ = true;
};

}  // namespace game
