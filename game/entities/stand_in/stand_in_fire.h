#pragma once

#include "engine/physics/area_2d.h"
#include "game/global/douse_target.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

// Stand-in: a fire to put out with the water cannon until the world's real fires are in. An
// area tagged "fire_root" on the hit-target layer; each douse weakens it (it shrinks with its
// strength), it grows back after a quiet spell and goes out for good at 0. It does not burn.
class StandInFire : public engine::Area2D, public DouseTarget {
public:
    static constexpr const char* SCENE_PATH = "stand_in/fire";
    static constexpr uint32_t COLLISION_LAYER = 1u << 5;

    StandInFire();

    double health = 20.0;
    double douse_per_hit = 4.0;
    double regrow_delay = 1.5;        // s
    double regrow_per_second = 6.0;

    double strength() const { return _strength; }
    bool is_out() const { return _out; }
    int douse_count() const { return _douses; }

    void douse(double amount = -1.0) override;

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    void _apply_size();

    engine::AnimatedSprite2D* _sprite = nullptr;
    double _strength = 20.0;
    double _quiet_left = 0.0;
    int _douses = 0;
    bool _out = false;
};

}  // namespace game
