#pragma once

#include <array>
#include <string>

#include "engine/math/vec2.h"
#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The armoured form standing still: it brakes to a stop and aims ahead or, with "up", above;
// "jump" jumps, "crouch" crouches, a direction walks (or turns first, or sprints after a double
// tap), "form_toggle" changes back into the plain form. Left alone for a while he plays one of
// three special idles, never the same twice running. Scripted scenes hand the hero back by
// entering it.
class MekkIdle : public PlayerBaseState {
public:
    static constexpr std::array<const char*, 3> SPECIAL_IDLE_ANIMATIONS = {"mekk_idle_hello", "mekk_idle_go",
                                                                           "mekk_idle_race"};

    MekkIdle();

    // Seconds of standing alone before a special idle starts.
    double special_idle_wait_time = 6.0;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

    bool is_special_idle_playing() const { return _special_playing; }
    // The special idle played last; empty before the first.
    const std::string& last_special_idle() const { return _last_special; }

private:
    void pose(double delta);
    bool _should_suppress_special_idle() const;
    void _start_special_idle();
    const char* _pick_special_idle();
    // The special idle ended by itself.
    void _stop_special_idle();
    // A shot, "up", a lock or a dialog cuts the special idle short.
    void _interrupt_special_idle();
    void _restore_sprite_offset();

    std::string used_animation_name;
    double idle_timer = 0.0;
    bool _special_playing = false;
    std::string _last_special;
    engine::Vec2 _saved_sprite_offset;
    bool _sprite_offset_saved = false;
};

}  // namespace game
