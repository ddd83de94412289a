#pragma once

#include <string>

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The armoured form crouched on its wheel: a lower body and hurt box, a muzzle low in front
// (the bomb rolls out ahead and down), turning without moving. "jump" on land drops through
// thin platforms; letting go of "crouch" stands up where there is room, and under a ceiling too
// low for the armour with the hero nearly still he changes into the smaller plain form.
class MekkCrouch : public PlayerBaseState {
public:
    // The collider mode last applied: none, on the plain wheel, on the steel wheel on spikes.
    enum ColliderMode { COLLIDER_NONE = -1, COLLIDER_NORMAL = 0, COLLIDER_STEEL = 1 };
    // Horizontal speed below which a trapped hero changes form, px/s.
    static constexpr float TRAPPED_SPEED = 1.0f;

    MekkCrouch();

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

    int collider_mode() const { return _collider_mode; }

private:
    void aim_by_weapon();
    void _apply_crouch_collider();
    bool _is_trapped_under_obstacle();

    std::string used_animation_name;
    int _collider_mode = COLLIDER_NONE;
};

}  // namespace game
