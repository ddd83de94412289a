/*
 * Holds the armoured form's energy, lowers it on each spend and refills it frame by frame.
 * Refilling waits for two things: the one-shot timer that a spend restarts, and the cool-down that
 * `_process` counts down. `init` has to run first, since `_process` does nothing without a hero;
 * level changes then go out on the event bus.
 */
#include "game/entities/player/player_energy_controller.h"

#include <algorithm>

#include "engine/core/timer.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_config.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/player_sound_controller.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"

namespace game {

PlayerEnergyController::PlayerEnergyController() : engine::Node("EnergyController") {}

PlayerEnergyController::~PlayerEnergyController() = default;

void PlayerEnergyController::init(Player* hero) {
    player = hero;
    const PlayerConfig& config = hero->config;
    PlayerData* record = Global::get().player_data.get();
    current_energy = record ? record->current_energy : config.mekk_max_energy;
    max_energy = config.mekk_max_energy;
    energy_regeneration_rate = config.mekk_energy_restore_per_second;
    energy_restore_cooldown = config.mekk_energy_cooldown;
    EventBus::get().on_player_energy_max_changed.emit(max_energy);
    // A stored level above the table's maximum, say 120 against 100, is cut to 100 here and in the
    // record too.
    if (current_energy > max_energy) {
        current_energy = max_energy;
        if (record) record->current_energy = static_cast<int>(max_energy);
    }
    announce_energy();
    // The HUD of a level is made after the hero: it hears the bar's maximum and level once it is
    // in place.
    EventBus::get().on_game_ready.connect(this, [this] {
        EventBus::get().on_player_energy_max_changed.emit(max_energy);
        announce_energy();
    });
}

void PlayerEnergyController::_process(double delta_sec) {
    if (!player) return;
    // `init` loads this cool-down as well, so regeneration also waits after the hero is placed,
    // not just after the bar runs empty.
    if (energy_restore_cooldown > 0) {
        is_restore_enabled = false;
        energy_restore_cooldown -= delta_sec;
    } else if (!restore_timer || restore_timer->is_stopped()) {
        is_restore_enabled = true;
    }
    // At the default rate of 10 per second, a frame of 1/60 s adds about 0.17.
    if (is_restore_enabled) restore_energy(energy_regeneration_rate * delta_sec);
}

void PlayerEnergyController::restore_energy(double value) {
    // Tested before the energy rises, so the warning goes off on the first frame that starts
    // above the threshold.
    if (is_energy_low && max_energy > 0 && current_energy / max_energy > LOW_ENERGY_RATIO) set_low(false);
    if (current_energy < max_energy) {
        current_energy = std::min(current_energy + value, max_energy);
        announce_energy();
    }
}

void PlayerEnergyController::spend_energy(double value) {
    // Spending from an empty bar is ignored, so it does not restart the pause or the cool-down.
    if (current_energy <= 0) return;
    // Clamping gives exactly 0.0 when the cost exceeds the rest, which the equality test below
    // relies on.
    current_energy = std::max(current_energy - value, 0.0);
    if (!restore_timer) {
        restore_timer = create_child<engine::Timer>("RestoreTimer");
        restore_timer->one_shot = true;
    }
    is_restore_enabled = false;
    restore_timer->start(RESTORE_PAUSE_SEC);
    // With a maximum of 100, a level of 24 raises the warning and 25 does not; the flag keeps it
    // from being sent again on later spends.
    if (max_energy > 0 && current_energy / max_energy < LOW_ENERGY_RATIO && !is_energy_low) set_low(true);
    if (current_energy == 0) {
        // An empty bar takes the low warning back; the sound and the longer block on regeneration
        // take its place.
        set_low(false);
        if (player && player->sound_controller) {
            player->sound_controller->play_sound(PlayerSoundController::PlayerSounds::MEKK_NO_ENERGY);
        }
        energy_restore_cooldown = player ? player->config.mekk_energy_cooldown : RESTORE_PAUSE_SEC;
    }
    announce_energy();
}

void PlayerEnergyController::set_low(bool low) {
    is_energy_low = low;
    EventBus::get().on_player_energy_low.emit(low);
}

void PlayerEnergyController::announce_energy() const {
    EventBus::get().on_player_energy_changed.emit(current_energy, max_energy);
}

}  // namespace game
