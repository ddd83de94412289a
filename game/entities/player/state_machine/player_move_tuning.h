#pragma once

#include <array>
#include <string>

#include "game/entities/player/player_config.h"

namespace game {

class Player;

// The three tuning keys of one way of walking ("movement_speed", "movement_acceleration",
// "movement_deceleration" and the crouch and sprint variants) with the fields of the hero's
// tuning table they name in each form, found once: a move state's step reads fields, never
// names. The fields are member pointers, so tuning values changed after the lookup count.
class PlayerMoveTuning {
public:
    PlayerMoveTuning(std::string speed_key, std::string acceleration_key, std::string deceleration_key);

    // The key sets of the move states: walking (the default), the plain crouch walk, and the
    // armoured sprint (also the armoured jump started while sprinting).
    static const PlayerMoveTuning& walking();
    static const PlayerMoveTuning& crouching();
    static const PlayerMoveTuning& sprinting();

    const std::string& speed_key() const { return speed_key_; }
    const std::string& acceleration_key() const { return acceleration_key_; }
    const std::string& deceleration_key() const { return deceleration_key_; }

    // The form's value; the speed in water is the form's water field when the table has one.
    // 0 for a key the table lacks.
    double speed(const Player& hero) const;
    double acceleration(const Player& hero) const;
    double deceleration(const Player& hero) const;

private:
    struct FormFields {
        PlayerConfig::NumberField speed;
        PlayerConfig::NumberField water_speed;
        PlayerConfig::NumberField acceleration;
        PlayerConfig::NumberField deceleration;
    };
    const FormFields& fields(const Player& hero) const;

    std::string speed_key_;
    std::string acceleration_key_;
    std::string deceleration_key_;
    // Indexed by the hero's form.
    std::array<FormFields, 2> forms_;
};

}  // namespace game
