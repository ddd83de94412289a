#pragma once

#include <string>

#include "engine/math/vec2.h"
#include "engine/physics/area_2d.h"
#include "game/entities/enemy/hazard_contact.h"

namespace game {

class Player;

// A strip of thorns: hurts the hero's body while it stays on them (first frame, then every
// 0.1 s) and marks him as on spikes. Where `steel_wheel_avoid` is set, the armoured form with
// the steel wheel crosses unharmed; a spared hit does not restart the countdown, so a change
// back to the plain form on the thorns is hit at once.
class Thorns : public engine::Area2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/thorns/thorns";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/thorns";
    static constexpr const char* DAMAGE_SOURCE = "spikes";
    // One drawn tuft of thorns; a strip shows as many as its width holds.
    static constexpr float TUFT_WIDTH = 8.0f;
    static constexpr engine::Vec2 DEFAULT_SIZE{32, 8};

    explicit Thorns(std::string name = "Thorns");

    int damage = 2;
    double knockback = 30.0;
    bool steel_wheel_avoid = false;
    // The strip's extent (a map rectangle gives it), centred on the node.
    engine::Vec2 size = DEFAULT_SIZE;

    const HazardContact& contact() const { return contact_; }
    // Whether the hero of the moment takes nothing here.
    bool spares(const Player& hero) const;

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _exit_tree() override;

private:
    void set_hero_on_spikes(bool on);

    HazardContact contact_;
};

}  // namespace game
