#pragma once

#include "engine/physics/area_2d.h"
#include "game/entities/bosses/level_5/arcwright/shock_contact.h"

namespace game {

// The live wires of Arcwright's room: switched on by the room controller while the power runs,
// they shock the hero inside every `damage_cooldown`. Their shape is set where they are placed.
class ElectrifiedWires : public engine::Area2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/electrified_wires";
    static constexpr const char* SOURCE = "arcwright_wires";

    ElectrifiedWires();

    double damage = 4;
    double knockback = 160;
    double damage_cooldown = 0.3;

    // Detection follows at the end of the physics step; switching off forgets the hero inside.
    void set_active(bool active);
    bool is_active() const { return active_; }
    const ShockContact& contact() const { return contact_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    void shock();

    ShockContact contact_;
    bool active_ = false;
};

}  // namespace game
