#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace engine {
class Area2D;
class AudioStreamPlayer;
}  // namespace engine

namespace game {

// The armoured form flying on energy: "fly" held rises, else he glides slowly down, steered
// sideways with acceleration; the jet sound follows the rise. Flight ends on the floor (landing),
// on "crouch" (a fall, and a cool-down until he stands on the floor again), when the energy runs
// out, or when his water sensor touches water. Energy drains also while input is locked and
// while the camera pans; a vertical room change holds him still until the camera arrives.
class MekkFly : public PlayerBaseState {
public:
    // The rising and the level jet sounds (looping).
    static constexpr const char* FLY_SOUND = "assets/audio/player/mekk_fly";
    static constexpr const char* FLY_NEUTRAL_SOUND = "assets/audio/player/mekk_fly_neutral";

    MekkFly();

    // The hero's area that senses water (watched while flying only).
    engine::Area2D* water_area = nullptr;
    bool is_rise = false;
    bool need_move = true;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* process(double delta) override;
    PlayerBaseState* physics_process(double delta) override;

    // The jet player (null before the first flight).
    const engine::AudioStreamPlayer* fly_sound_player() const { return _sound; }

private:
    void flight_step(double delta);
    void _play_fly_sound();

    // The rise the jet sound was chosen for; -1 when none plays.
    int _sound_rise = -1;
    engine::AudioStreamPlayer* _sound = nullptr;
};

}  // namespace game
