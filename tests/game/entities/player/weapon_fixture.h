#pragma once

#include <vector>

#include "engine/render/node2d.h"
#include "game/entities/player/player_weapon_controller.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/global/event_bus.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {

// The armoured hero standing on a floor with a muzzle of the test's own, and the hub events
// through which the armoured-form states report "fire" and the muzzle.
class WeaponFixture : public PlayerFixture {
protected:
    using Type = Global::WeaponType;

    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({0, 120, 400, 16});
        spawn({100, 120});
        hero->current_form = Player::Form::MEKK;
        hero->state_machine->change_state(hero->state_machine->mekk_idle_state);
        muzzle = hero->flip_base->create_child<engine::Node2D>("TestMuzzle");
        muzzle->set_position({10, -14});
        aim({1, 0});
        run_frames(1);
    }

    PlayerWeaponController& weapons() { return *hero->weapon_controller; }
    Weapon& weapon(Type type) { return weapons().weapons.at(type); }
    // What a shooting state reports.
    void aim(engine::Vec2 direction) { EventBus::get().on_player_weapon_fire_point_changed.emit(muzzle, direction); }
    void fire() { EventBus::get().on_player_weapon_fire.emit(); }
    // Whether a shot or droplet left during the last frame (or since the last direct fire()).
    bool just_fired() { return weapons().seconds_since_last_shot() == 0.0; }
    void own(Type type, bool owned = true) { record().weapons[static_cast<int>(type)] = owned; }
    // The projectiles of this use in the spawn container (the tree's root here), not yet spent.
    std::vector<Projectile*> flying() {
        std::vector<Projectile*> out;
        for (engine::Node* child : tree->root()->get_children()) {
            auto* projectile = dynamic_cast<Projectile*>(child);
            if (projectile && !projectile->is_destroyed) out.push_back(projectile);
        }
        return out;
    }

    engine::Node2D* muzzle = nullptr;
};

}  // namespace game::testing
