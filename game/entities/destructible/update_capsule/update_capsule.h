#pragma once

#include <string>

#include "engine/core/weak_ref.h"
#include "game/entities/destructible/destructible.h"

namespace game {

// A capsule holding one upgrade part. Each time it comes on screen it checks the player record:
// once its part has been collected it shows itself spent ("dead": no collision, drawn behind),
// else it is armed again (solid, whole health). Broken, it plays its opening and, if it is
// still on screen when that ends, releases its part at `spawn_point`. Leaving the screen frees
// a released part still lying there and cuts a running opening short, so that nothing spawns.
class UpdateCapsule : public Destructible {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/update_capsule/update_capsule";
    // Armed: layers 1 and 7 (solid, hit by shots), looking for layers 1 and 2.
    static constexpr uint32_t ARMED_LAYER = 65;
    static constexpr uint32_t ARMED_MASK = 3;
    static constexpr int Z_INDEX_SPENT = -5;
    // Where the part appears, above the capsule's foot, px.
    static constexpr engine::Vec2 SPAWN_OFFSET{0, -12};
    static constexpr int NO_UPDATE_TYPE = -1;

    UpdateCapsule();

    // The upgrade (a value of Global::UpgradeType); NO_UPDATE_TYPE takes the one of `pickup_type`.
    int update_type = NO_UPDATE_TYPE;
    // The part it holds (a pickup kind value, 4 to 27).
    int pickup_type = 4;
    // The part's pickup scene; empty takes the scene of `pickup_type`.
    std::string update_to_spawn;
    // A node path to a marker where the part appears; empty uses the capsule's own point.
    std::string spawn_point;
    engine::AnimatedSprite2D* animator = nullptr;

    // The upgrade and part scene it stands for, after the defaults above.
    int effective_update_type() const;
    std::string effective_update_to_spawn() const;
    // Whether the player record marks its part collected.
    bool is_part_collected() const;
    bool is_spent() const { return _spent; }
    // The part it released and that still exists, or null.
    engine::Node* spawned_part() const { return _spawned.get(); }

    void set_shader_intensity(float value) override;

protected:
    void _ready() override;
    void destroy_step() override;

private:
    void on_screen_entered();
    void on_screen_exited();
    void finish_opening();
    engine::Vec2 spawn_position() const;

    bool _spent = false;
    bool _opening = false;
    engine::WeakRef<engine::Node> _spawned;
};

}  // namespace game
