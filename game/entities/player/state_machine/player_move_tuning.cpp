/*
 * Resolves tuning keys to config fields once for each form and reads them through the hero's
 * config on demand. The constructor does the lookups by name; the getters then pick the form's row
 * and read the field. The three shared key sets are function-local statics, so a state can keep a
 * pointer to one for the whole run.
 */
#include "game/entities/player/state_machine/player_move_tuning.h"

#include <utility>

#include "game/entities/player/player.h"

namespace game {

namespace {

// The row order must match the index chosen in fields(): 0 for TOLVIN, 1 for MEKK.
constexpr std::array<std::pair<const char*, const char*>, 2> FORM_PREFIXES = {{
    {"tolvin_", "tolvin_water_"},  // Player::Form::TOLVIN
    {"mekk_", "mekk_water_"},      // Player::Form::MEKK
}};

}  // namespace

PlayerMoveTuning::PlayerMoveTuning(std::string speed_key, std::string acceleration_key, std::string deceleration_key)
    : speed_key_(std::move(speed_key)),
      acceleration_key_(std::move(acceleration_key)),
      deceleration_key_(std::move(deceleration_key)) {
    // The parameters were moved from in the initialiser list, so the lookups use the members. With
    // "movement_speed", the first row asks for the "tolvin_" and "tolvin_water_" fields.
    for (size_t form = 0; form < forms_.size(); ++form) {
        const auto& [prefix, water_prefix] = FORM_PREFIXES[form];
        forms_[form] = {PlayerConfig::find_number(prefix, speed_key_), PlayerConfig::find_number(water_prefix, speed_key_),
                        PlayerConfig::find_number(prefix, acceleration_key_),
                        PlayerConfig::find_number(prefix, deceleration_key_)};
    }
}

const PlayerMoveTuning& PlayerMoveTuning::walking() {
    static const PlayerMoveTuning tuning("movement_speed", "movement_acceleration", "movement_deceleration");
    return tuning;
}

const PlayerMoveTuning& PlayerMoveTuning::crouching() {
    // Keys are matched as text, so a renamed config field needs the same spelling here.
    static const PlayerMoveTuning tuning("crouch_speed", "crouch_acceleration", "crouch_decceleration");
    return tuning;
}

const PlayerMoveTuning& PlayerMoveTuning::sprinting() {
    static const PlayerMoveTuning tuning("sprint_movement_speed", "sprint_movement_acceleration",
                                         "sprint_movement_deceleration");
    return tuning;
}

const PlayerMoveTuning::FormFields& PlayerMoveTuning::fields(const Player& hero) const {
    return forms_[hero.current_form == Player::Form::MEKK ? 1 : 0];
}

double PlayerMoveTuning::speed(const Player& hero) const {
    const FormFields& f = fields(hero);
    // Water changes only the speed; a form without a water field keeps its dry speed there.
    if (hero.is_in_water && f.water_speed) return f.water_speed.read(hero.config);
    return f.speed.read(hero.config);
}

double PlayerMoveTuning::acceleration(const Player& hero) const { return fields(hero).acceleration.read(hero.config); }

double PlayerMoveTuning::deceleration(const Player& hero) const { return fields(hero).deceleration.read(hero.config); }

}  // namespace game
