#pragma once

#include <string>

#include "engine/math/vec2.h"
#include "game/entities/player/player_sound_controller.h"
#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The knock-back of a hit, shared by both forms: input stays locked while the hero blinks and
// slides along the push for a short moment; then the form's state decides where he goes on.
// Entered only by the hero's damage call, with "knockback_direction".
class PlayerTakeDamageState : public PlayerBaseState {
public:
    // Braking of the push, px/s per second.
    static constexpr double KNOCKBACK_BRAKE = 300.0;

    explicit PlayerTakeDamageState(std::string name) : PlayerBaseState(std::move(name)) {}

    // Seconds before the state decides where to go, and of the hurt blink.
    double fallback_time = 0.25;
    double invulnerable_time = 1.0;

    void exit() override;

protected:
    // Starts the knock-back along `push`: the hurt sound, the blink, the lock, invulnerability.
    void begin_knockback(engine::Vec2 push, PlayerSoundController::PlayerSounds sound);
    // One step of the push under `gravity`: its sideways part dies away, the body slides with it
    // and keeps what the slide leaves. True once the fall-back time is over.
    bool knockback_over(double gravity, double delta);

private:
    engine::Vec2 _velocity;
    double _timer = 0.0;
};

}  // namespace game
