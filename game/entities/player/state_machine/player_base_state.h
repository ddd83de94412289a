#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/math/vec2.h"
#include "game/entities/player/player_sound_controller.h"

namespace engine {
class InputEvent;
class Node2D;
}  // namespace engine

namespace game {

class Player;
class PlayerStateMachine;

// The base of every hero state: entry and exit, the three steps (each names the next state or
// none to stay), the entry animation, animation-end listening and the muzzle point notices.
class PlayerBaseState : public engine::Node {
public:
    using AnimationFinishedHandler = std::function<void(const std::string&)>;

    explicit PlayerBaseState(std::string name);
    ~PlayerBaseState() override;

    // Emitted only by the form-change states, when the change is over.
    engine::Signal<> change_state_done;

    // Played on entry; set per state node in the hero scene.
    std::string animation_name;
    Player* player = nullptr;
    PlayerStateMachine* state_machine = nullptr;
    std::string current_animation_name;
    engine::Node2D* current_fire_point = nullptr;
    engine::Vec2 current_fire_direciton;

    void init(Player* hero, PlayerStateMachine* machine);

    // `params` is null or a dictionary ("knockback_direction", "knockback_force", "offset",
    // "falls").
    virtual void enter(const engine::Variant& params);
    virtual void exit();
    virtual void _on_enter(const engine::Variant& params);
    virtual void _on_exit();
    virtual PlayerBaseState* input(const engine::InputEvent& event);
    virtual PlayerBaseState* process(double delta);
    virtual PlayerBaseState* physics_process(double delta);

    // Attaches `handler` to the hero's animation-end notice, replacing the one remembered.
    void listen_animation_finished(AnimationFinishedHandler handler);
    void stop_listen_animation_finished();
    // Whether an animation-end notice for `finished_name` concerns this state now: it must be
    // the current state and the name must be `expected_name` (the entry animation when empty;
    // no name at all accepts any).
    bool is_animation_finish_actual(const std::string& finished_name, const std::string& expected_name = "") const;
    void set_debug_state_label(const std::string& text) const;
    // Plays an animation of the hero unless it is empty or already the one started last.
    void play_animation(const std::string& name);
    // Announces a new muzzle point and, separately, a new aim direction.
    void change_fire_point(engine::Node2D* fire_point, engine::Vec2 fire_direction);

    // "falls", "offset", ... of a parameter dictionary; `fallback` when absent or not a dictionary.
    static engine::Variant param(const engine::Variant& params, const char* key, const engine::Variant& fallback = {});

    // Device reads of an action in the input of the machine's tree: held now, pressed or
    // released in the current frame. They read the devices directly, also while input is
    // locked; false while the machine is in no tree.
    bool held(const char* action) const;
    bool pressed(const char* action) const;
    bool released(const char* action) const;
    // Whether player input reaches the hero now (input_locked of Global is clear).
    static bool unlocked();
    // Plays one of the hero's sounds when he has a sound controller.
    void play_sound(PlayerSoundController::PlayerSounds sound) const;

private:
    AnimationFinishedHandler _animation_finished_handler;
    engine::ConnectionId _animation_finished_connection = 0;
};

}  // namespace game
