#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/variant.h"
#include "engine/math/vec2.h"

namespace engine {
class Area2D;
class CollisionShape2D;
class Input;
class InputEvent;
class Node2D;
class RayCast2D;
}  // namespace engine

namespace game {

class Player;
class PlayerBaseState;

// The hero's postures: one state node per posture of each form plus `Locked`. The hero forwards
// input events, frames and physics steps; the current state moves the body and names the next
// state. The machine also owns the checks several states share: crouch obstacle, edge, swim-up,
// the stand-up test with sideways nudges, freeing a hero wedged in solids, the forced stand-up
// under a moving body and the sprint request.
class PlayerStateMachine : public engine::Node {
public:
    // Solids for wedging and the forced stand-up: collision layers 1 and 5.
    static constexpr uint32_t _WEDGE_MASK = 17;
    static constexpr float _LOW_PROBE_HEIGHT = 8.0f;
    static constexpr float _WEDGE_TEST_STEP = 2.0f;
    static constexpr std::array<float, 12> _STAND_UP_NUDGES = {-2, 2, -4, 4, -6, 6, -9, 9, -12, 12, -16, 16};
    // Results the moving-body test asks for.
    static constexpr int MOVING_BODY_QUERY_RESULTS = 8;

    PlayerStateMachine();
    ~PlayerStateMachine() override;

    // ---- Links set by the hero scene ----
    engine::CollisionShape2D* tolvin_collider = nullptr;
    engine::RayCast2D* left_crouch_raycast = nullptr;
    engine::RayCast2D* right_crouch_raycast = nullptr;
    engine::RayCast2D* edge_close_raycast = nullptr;
    engine::RayCast2D* edge_far_raycast = nullptr;
    engine::Area2D* rope_detector = nullptr;
    engine::RayCast2D* left_change_form_raycast = nullptr;
    engine::RayCast2D* right_change_form_raycast = nullptr;
    engine::Node2D* up_fire_point = nullptr;
    engine::Node2D* front_fire_point = nullptr;
    engine::Node2D* crouch_fire_point = nullptr;

    // ---- State slots, bound to the child nodes of these names when the machine is ready ----
    PlayerBaseState* locked_state = nullptr;
    PlayerBaseState* tolvin_idle_state = nullptr;
    PlayerBaseState* tolvin_walk_state = nullptr;
    PlayerBaseState* tolvin_jump_state = nullptr;
    PlayerBaseState* tolvin_fall_state = nullptr;
    PlayerBaseState* tolvin_crouch_state = nullptr;
    PlayerBaseState* tolvin_crouch_walk_state = nullptr;
    PlayerBaseState* tolvin_to_mekk_state = nullptr;
    PlayerBaseState* tolvin_edge_state = nullptr;
    PlayerBaseState* tolvin_landing_state = nullptr;
    PlayerBaseState* tolvin_swiming_state = nullptr;
    PlayerBaseState* tolvin_swiming_idle_state = nullptr;
    PlayerBaseState* tolvin_jump_from_swiming_state = nullptr;
    PlayerBaseState* tolvin_rope_climbing_state = nullptr;
    PlayerBaseState* tolvin_phone_call_state = nullptr;
    PlayerBaseState* tolvin_take_damage_state = nullptr;
    PlayerBaseState* tolvin_dead_state = nullptr;
    PlayerBaseState* mekk_idle_state = nullptr;
    PlayerBaseState* mekk_walk_state = nullptr;
    PlayerBaseState* mekk_jump_state = nullptr;
    PlayerBaseState* mekk_fall_state = nullptr;
    PlayerBaseState* mekk_landing_state = nullptr;
    PlayerBaseState* mekk_crouch_state = nullptr;
    PlayerBaseState* mekk_to_tolvin_state = nullptr;
    PlayerBaseState* mekk_take_damage_state = nullptr;
    PlayerBaseState* mekk_dead_state = nullptr;
    PlayerBaseState* mekk_phone_call_state = nullptr;
    PlayerBaseState* mekk_walk_turn_state = nullptr;
    PlayerBaseState* mekk_fly_state = nullptr;
    PlayerBaseState* mekk_sprint_state = nullptr;

    Player* player = nullptr;
    PlayerBaseState* current_state = nullptr;
    PlayerBaseState* previous_state = nullptr;
    // The state being entered while the old state's exit runs.
    PlayerBaseState* _entering_state = nullptr;
    // The standing body rectangle as last seen (size zero: not seen yet), relative to the hero.
    engine::Vec2 _standing_size;
    engine::Vec2 _standing_offset;
    bool _forced_stand_up = false;

    // Stores the hero, initialises every state child and enters TolvinIdle.
    void init(Player* hero);
    void input(const engine::InputEvent& event);
    void process(double delta);
    void physics_process(double delta);
    // The state entered, or null when nothing changed (no state, or the current one).
    PlayerBaseState* change_state(PlayerBaseState* state, const engine::Variant& params = {});

    // MekkSprint when a sprint toward `move` may start now, else null.
    PlayerBaseState* try_sprint(int move);
    void restore_standing_collider(bool force = false);
    bool resolve_stand_up(uint32_t mask = 0, bool allow_nudge = true);
    bool crouch_is_dead_end();
    void force_stand_up();
    bool crouch_obstacle_check() const;
    // Whether `ray` hits now; a ray that is not cast every step is cast first.
    static bool ray_hits(engine::RayCast2D* ray);
    bool edge_check() const;
    bool swim_up_pressed() const;
    // The input of the tree the machine is in (null outside a tree): what the states read.
    const engine::Input* input() const { return _input; }

    bool is_crouch_state(const PlayerBaseState* state) const;
    bool is_form_change_state(const PlayerBaseState* state) const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;

private:
    struct Probe;

    void remember_standing_shape();
    void unwedge();
    bool standing_box_blocked(engine::Vec2 position, uint32_t mask);
    bool feet_band_blocked(engine::Vec2 position, uint32_t mask);
    bool nudge_path_blocked(engine::Vec2 from, engine::Vec2 to, uint32_t mask);
    bool is_wedged_solid() const;
    bool blocked_by_moving_body();
    bool probe_rect(engine::Vec2 size, engine::Vec2 centre, uint32_t mask, int max_results, bool animatable_only);
    bool standing_shape_known() const;
    uint32_t default_probe_mask() const;

    std::unique_ptr<Probe> _probe;
    const engine::Input* _input = nullptr;
};

}  // namespace game
