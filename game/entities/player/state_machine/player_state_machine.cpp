/*
 * Owns the hero's current state and carries out the transitions that states ask for by returning a
 * pointer. Ready binds the slots to child nodes, init hands the hero to the states, and from then
 * on input, frames and physics steps go to the current state and its answer to change_state.
 * Before each physics step the machine records the standing rectangle and frees a hero stuck in
 * solids. Those checks, and the stand-up tests that states call, go through one cached shape query
 * and share the remembered size, offset and forced stand-up flag.
 */
#include "game/entities/player/state_machine/player_state_machine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_sound_controller.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"

namespace game {

// The one shape query of the stand-up probes, made on first use and reused, and the last
// probe's answer: a hero at rest asks the same every step, and while nothing near the probed
// box changes in the world the answer stays the same.
struct PlayerStateMachine::Probe {
    engine::PhysicsWorld2D::ShapeQuery query;
    struct Asked {
        const engine::PhysicsWorld2D* world;
        engine::Vec2 size;
        engine::Vec2 centre;
        uint32_t mask;
        int max_results;
        bool animatable_only;
    };
    // False until the first query has run; before that the stored question and answer mean
    // nothing.
    bool known = false;
    Asked asked{};
    // The world's change stamp at the time of the answer, compared on the next identical question.
    uint64_t stamp = 0;
    bool answer = false;
};

PlayerStateMachine::PlayerStateMachine() : engine::Node("StateMachine") {
    // The hero drives the steps.
    set_process(false);
    set_physics_process(false);
}

// Defined here because the unique_ptr can destroy a Probe only where that type is complete.
PlayerStateMachine::~PlayerStateMachine() = default;

void PlayerStateMachine::_enter_tree() { _input = &get_tree()->input(); }

void PlayerStateMachine::_exit_tree() { _input = nullptr; }

void PlayerStateMachine::_ready() {
    const std::pair<PlayerBaseState**, const char*> slots[] = {
        {&locked_state, "Locked"},
        {&tolvin_idle_state, "TolvinIdle"},
        {&tolvin_walk_state, "TolvinWalk"},
        {&tolvin_jump_state, "TolvinJump"},
        {&tolvin_fall_state, "TolvinFall"},
        {&tolvin_crouch_state, "TolvinCrouch"},
        {&tolvin_crouch_walk_state, "TolvinCrouchWalk"},
        {&tolvin_to_mekk_state, "TolvinToMekk"},
        {&tolvin_edge_state, "TolvinEdge"},
        {&tolvin_landing_state, "TolvinLanding"},
        {&tolvin_swiming_state, "TolvinSwiming"},
        {&tolvin_swiming_idle_state, "TolvinSwimingIdle"},
        {&tolvin_jump_from_swiming_state, "TolvinJumpFromSwiming"},
        {&tolvin_rope_climbing_state, "TolvinRopeClimbing"},
        {&tolvin_phone_call_state, "TolvinPhoneCall"},
        {&tolvin_take_damage_state, "TolvinTakeDamage"},
        {&tolvin_dead_state, "TolvinDead"},
        {&mekk_idle_state, "MekkIdle"},
        {&mekk_walk_state, "MekkWalk"},
        {&mekk_jump_state, "MekkJump"},
        {&mekk_fall_state, "MekkFall"},
        {&mekk_landing_state, "MekkLanding"},
        {&mekk_crouch_state, "MekkCrouch"},
        {&mekk_to_tolvin_state, "MekkToTolvin"},
        {&mekk_take_damage_state, "MekkTakeDamage"},
        {&mekk_dead_state, "MekkDead"},
        {&mekk_phone_call_state, "MekkPhoneCall"},
        {&mekk_walk_turn_state, "MekkWalkTurn"},
        {&mekk_fly_state, "MekkFly"},
        {&mekk_sprint_state, "MekkSprint"},
    };
    // The names must match the child nodes. A slot whose child is not found stays null, and a
    // change to it does nothing.
    for (const auto& [slot, name] : slots) *slot = get_node_or_null<PlayerBaseState>(name);
}

// Must run after the slots are bound, or the closing change finds a null idle state and no state
// is entered. The children get their hero first, since entering a state may use him.
void PlayerStateMachine::init(Player* hero) {
    player = hero;
    for (engine::Node* child : get_children()) {
        if (auto* state = dynamic_cast<PlayerBaseState*>(child)) state->init(hero, this);
    }
    change_state(tolvin_idle_state);
}

PlayerBaseState* PlayerStateMachine::change_state(PlayerBaseState* state, const engine::Variant& params) {
    // Lets a state return null to stay as it is, and keeps the current state from being entered
    // twice.
    if (!state || state == current_state) return nullptr;
    if (current_state) {
        previous_state = current_state;
        // Visible only during exit, so that restore_standing_collider can tell whether the hero
        // goes on crouching.
        _entering_state = state;
        current_state->exit();
        _entering_state = nullptr;
    }
    // Set before enter, so code called from there already sees the new state as current.
    current_state = state;
    state->enter(params);
    EventBus::get().on_player_state_changed.emit(previous_state, state);
    // Stopping a crouch walk returns to the crouch state but is not a new crouch, so it is not
    // counted.
    if ((state == mekk_crouch_state || state == tolvin_crouch_state) && previous_state != tolvin_crouch_walk_state) {
        AchievementManager::get().notify_crouch();
    }
    return state;
}

void PlayerStateMachine::input(const engine::InputEvent& event) {
    if (!player || player->is_dead || !current_state) return;
    change_state(current_state->input(event));
}

void PlayerStateMachine::process(double delta) {
    if (!player || !current_state) return;
    change_state(current_state->process(delta));
}

void PlayerStateMachine::physics_process(double delta) {
    if (!player) return;
    // The order matters: unwedge tests the rectangle recorded here, and it may change the state,
    // so the current state is read only afterwards.
    remember_standing_shape();
    unwedge();
    if (!current_state) return;
    PlayerBaseState* next = current_state->physics_process(delta);
    // A state that killed the hero this step does not get to name the next one.
    if (player->is_dead) return;
    change_state(next);
}

// ---- Queries of the states ----

bool PlayerStateMachine::is_crouch_state(const PlayerBaseState* state) const {
    // The null test keeps an unbound slot from matching a null state.
    return state && (state == mekk_crouch_state || state == tolvin_crouch_state || state == tolvin_crouch_walk_state);
}

bool PlayerStateMachine::is_form_change_state(const PlayerBaseState* state) const {
    return state && (state == tolvin_to_mekk_state || state == mekk_to_tolvin_state);
}

PlayerBaseState* PlayerStateMachine::try_sprint(int move) {
    if (move == 0 || !player || !player->is_sprint_available) return nullptr;
    if (!Global::get().is_upgrade_available(Global::UpgradeType::SPRINT)) return nullptr;
    // Asked last, so a request is taken only once direction, availability and upgrade all allow
    // the sprint.
    if (!player->take_sprint_request(move)) return nullptr;
    player->flip(move > 0);
    if (player->sound_controller) player->sound_controller->play_sound(PlayerSoundController::PlayerSounds::MEKK_DASH);
    return mekk_sprint_state;
}

bool PlayerStateMachine::ray_hits(engine::RayCast2D* ray) {
    if (!ray) return false;
    if (!ray->is_enabled()) ray->force_raycast_update();
    return ray->is_colliding();
}

bool PlayerStateMachine::crouch_obstacle_check() const {
    return ray_hits(left_crouch_raycast) || ray_hits(right_crouch_raycast);
}

bool PlayerStateMachine::edge_check() const {
    if (!player || player->is_in_water) return false;
    // An edge needs both rays to miss. A null ray counts as a miss.
    return !ray_hits(edge_close_raycast) && !ray_hits(edge_far_raycast);
}

bool PlayerStateMachine::swim_up_pressed() const {
    return _input && (_input->is_action_pressed("jump") || _input->is_action_pressed("up"));
}

// ---- Standing shape ----

bool PlayerStateMachine::standing_shape_known() const {
    return player && player->collider && player->collider->shape().type() == engine::ShapeType::RECTANGLE &&
           _standing_size != engine::Vec2();
}

uint32_t PlayerStateMachine::default_probe_mask() const {
    return left_crouch_raycast ? left_crouch_raycast->collision_mask : 1u;
}

void PlayerStateMachine::remember_standing_shape() {
    // While crouching or changing form the collider may not have its standing size, and recording
    // it then would spoil every later stand-up test.
    if (!player || !player->collider || is_crouch_state(current_state) || is_form_change_state(current_state)) return;
    const engine::CollisionShape2D& shape = *player->collider;
    if (shape.shape().type() != engine::ShapeType::RECTANGLE) return;
    _standing_size = shape.shape().size();
    _standing_offset = shape.position();
}

void PlayerStateMachine::restore_standing_collider(bool force) {
    if (!standing_shape_known()) return;
    if (!force) {
        // From one crouch state to another the hero stays crouched.
        if (is_crouch_state(_entering_state)) return;
        // With no room to stand the collider is left as it is; only a forced call skips this test.
        if (standing_box_blocked(player->global_position(), _WEDGE_MASK)) return;
    }
    engine::CollisionShape2D* shape = player->collider;
    const engine::Vec2 size = _standing_size;
    const engine::Vec2 offset = _standing_offset;
    // The change is deferred and works on copies, so a later update of the remembered size does
    // not alter it.
    shape->call_deferred([shape, size, offset] {
        shape->set_shape(engine::Shape2D::rectangle(size));
        shape->set_position(offset);
    });
}

// Answers whether a rectangle overlaps anything on the mask, or, with animatable_only, any
// animatable body among the hits returned. One question is remembered, so a probe with other
// arguments replaces it. Callers must make sure that the hero is set.
bool PlayerStateMachine::probe_rect(engine::Vec2 size, engine::Vec2 centre, uint32_t mask, int max_results,
                                    bool animatable_only) {
    engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::of(player->get_tree());
    if (!world) return false;
    if (!_probe) {
        _probe = std::make_unique<Probe>();
        // Without this the hero's own body would block each probe.
        _probe->query.exclude = {player};
        _probe->query.collide_with_bodies = true;
        _probe->query.collide_with_areas = false;
    }
    Probe::Asked asked;
    // Zeroed padding, so that the whole record compares bit for bit.
    std::memset(static_cast<void*>(&asked), 0, sizeof asked);
    asked = {world, size, centre, mask, max_results, animatable_only};
    // Grown by 1 on each side, so a change right beside the probed rectangle also discards the
    // stored answer.
    const engine::Rect2 box = engine::Rect2(centre - size * 0.5f, size).grow(1);
    // Only objects on the mask's layers can change the answer: others moving near the hero (enemies
    // walking by) leave it standing.
    if (_probe->known && std::memcmp(&asked, &_probe->asked, sizeof asked) == 0 &&
        world->unchanged_since(_probe->stamp, box, mask)) {
        return _probe->answer;
    }
    engine::PhysicsWorld2D::ShapeQuery& query = _probe->query;
    query.shape.set_size(size);
    query.transform = engine::Transform2D::translation(centre);
    query.collision_mask = mask;
    const auto hits = world->intersect_shape(query, max_results);
    bool answer = !hits.empty();
    if (animatable_only) {
        answer = std::any_of(hits.begin(), hits.end(), [](const engine::PhysicsWorld2D::ShapeHit& hit) {
            return hit.collider && hit.collider->kind() == engine::CollisionObjectKind::ANIMATABLE;
        });
    }
    _probe->known = true;
    _probe->asked = asked;
    _probe->stamp = world->change_stamp();
    _probe->answer = answer;
    return answer;
}

bool PlayerStateMachine::standing_box_blocked(engine::Vec2 position, uint32_t mask) {
    if (_standing_size.x <= 2 || _standing_size.y <= 2) return false;
    // The box is 1 smaller on each side and raised by 0.5, so touching a floor or wall does not
    // count as blocked. A standing size of 20x40 is probed as 18x38, its bottom 1.5 above the feet
    // and its top 0.5 below the head.
    return probe_rect(_standing_size - engine::Vec2(2, 2), position + _standing_offset + engine::Vec2(0, -0.5f), mask,
                      1, false);
}

bool PlayerStateMachine::feet_band_blocked(engine::Vec2 position, uint32_t mask) {
    if (_standing_size.x <= 2 || _standing_size.y <= 2) return false;
    // The band is 8 high and centred 5 above the soles, so it covers 1 to 9 above them and leaves
    // out the floor.
    const engine::Vec2 centre =
        position + engine::Vec2(_standing_offset.x, _standing_offset.y + _standing_size.y * 0.5f - 5.0f);
    return probe_rect({_standing_size.x - 2, _LOW_PROBE_HEIGHT}, centre, mask, 1, false);
}

bool PlayerStateMachine::nudge_path_blocked(engine::Vec2 from, engine::Vec2 to, uint32_t mask) {
    const float distance = std::abs(to.x - from.x);
    if (distance == 0) return false;
    // Steps of at most 2 keep thin walls from being skipped: a nudge of 9 gives 5 samples 1.8
    // apart, the last at the target. Only the feet band is tested on the way, so a low ceiling in
    // between does not stop the nudge.
    const int samples = static_cast<int>(std::ceil(distance / 2.0f));
    for (int i = 1; i <= samples; ++i) {
        if (feet_band_blocked(from.lerp(to, static_cast<float>(i) / static_cast<float>(samples)), mask)) return true;
    }
    return false;
}

// True means the hero can stand, and he may have been moved sideways to make it so. An unknown
// standing size also gives true, and a mask of 0 takes the crouch ray's mask. Without allow_nudge
// he is never moved.
bool PlayerStateMachine::resolve_stand_up(uint32_t mask, bool allow_nudge) {
    if (!player || _standing_size == engine::Vec2()) return true;
    if (mask == 0) mask = default_probe_mask();
    const engine::Vec2 position = player->global_position();
    if (!standing_box_blocked(position, mask)) return true;
    if (!allow_nudge) return false;
    // Tried from the smallest shift up, left before right: if -2 is blocked and 2 is free, he
    // moves 2 to the right.
    for (const float nudge : _STAND_UP_NUDGES) {
        const engine::Vec2 target = position + engine::Vec2(nudge, 0);
        if (standing_box_blocked(target, mask) || nudge_path_blocked(position, target, mask)) continue;
        player->set_global_position(target);
        return true;
    }
    return false;
}

// Wedged means that a move of 2 left, right and down would each collide. A hero on open ground is
// stopped only downward, so he does not count.
bool PlayerStateMachine::is_wedged_solid() const {
    const engine::Transform2D from = player->global_transform();
    return player->test_move(from, {_WEDGE_TEST_STEP, 0}) && player->test_move(from, {-_WEDGE_TEST_STEP, 0}) &&
           player->test_move(from, {0, _WEDGE_TEST_STEP});
}

bool PlayerStateMachine::blocked_by_moving_body() {
    if (_standing_size.x <= 2 || _standing_size.y <= 2) return false;
    // Several results are asked for because a single one could be a static body that hides the
    // moving one.
    return probe_rect(_standing_size - engine::Vec2(2, 2),
                      player->global_position() + _standing_offset + engine::Vec2(0, -0.5f), _WEDGE_MASK,
                      MOVING_BODY_QUERY_RESULTS, true);
}

void PlayerStateMachine::unwedge() {
    if (!standing_shape_known() || is_crouch_state(current_state)) return;
    // After a forced stand-up the overlap is expected, so nothing is corrected until the standing
    // box is free again.
    if (_forced_stand_up) {
        if (!standing_box_blocked(player->global_position(), _WEDGE_MASK)) _forced_stand_up = false;
        return;
    }
    if (is_form_change_state(current_state)) return;
    if (!standing_box_blocked(player->global_position(), _WEDGE_MASK)) return;
    if (!is_wedged_solid()) return;
    // A sideways nudge is the mildest way out and keeps the state, so it comes before the changes
    // below.
    if (resolve_stand_up(_WEDGE_MASK, true)) return;
    // Under a moving body the hero stays standing and the flag holds off further corrections until
    // it has passed.
    if (blocked_by_moving_body()) {
        _forced_stand_up = true;
        return;
    }
    // MEKK gives up the form, while TOLVIN crouches if on the floor. In the air nothing changes
    // and the next step tests again.
    if (player->current_form == Player::Form::MEKK) {
        change_state(mekk_to_tolvin_state);
    } else if (player->is_on_floor()) {
        change_state(tolvin_crouch_state);
    }
}

// True when a crouching hero has no room to stand and a moving body is among the things in the
// way.
bool PlayerStateMachine::crouch_is_dead_end() {
    if (!standing_shape_known()) return false;
    return standing_box_blocked(player->global_position(), _WEDGE_MASK) && blocked_by_moving_body();
}

void PlayerStateMachine::force_stand_up() {
    // Without the flag, the next unwedge could send the hero straight back to a crouch while the
    // body still overlaps him.
    _forced_stand_up = true;
    restore_standing_collider(true);
}

}  // namespace game
