#pragma once

#include "game/entities/enemy/ground_snarvel/ground_snarvel.h"

namespace game {

// A rider who charges as soon as he is on screen with a living hero about, turns at every wall
// and stands when he leaves the screen. Every hit that does not kill (water shots included)
// knocks him back in a small hop. He turns to face the hero on his first frame on screen and at
// the start of each charge from standing.
class GrobbScooter : public GroundSnarvel {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/grobb_scooter/grobb_scooter";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/grobb_scooter";

    GrobbScooter();
    ~GrobbScooter() override;

    // Exported tunable: px/s of the knock-back hop, up and along the hit.
    float knokback = 50.0f;

    // Links.
    BaseState* idle_state = nullptr;
    BaseState* run_state = nullptr;

    // On the charge: set by the run, cleared by idle and by death.
    bool is_agro = false;

    // Where a landing leads: the run while on the charge, idle otherwise.
    BaseState* landed_state() const { return is_agro ? run_state : idle_state; }
    // Whether the way ahead along `direction` is blocked: a wall ray, or a wall the last move
    // ran into.
    bool blocked(float direction) const;

protected:
    void _enemy_process(double delta_sec) override;
    float hit_push() const override { return knokback; }

private:
    bool _first_show = false;
};

}  // namespace game
