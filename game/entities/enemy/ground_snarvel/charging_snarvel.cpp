/*
 * Decides when a charge may start: the hero must exist and be alive, the Snarvel on screen, and
 * the distance strictly below check_player_distance, so at exactly 115 px it stays put.
 */
#include "game/entities/enemy/ground_snarvel/charging_snarvel.h"

#include "game/entities/player/player.h"

namespace game {

ChargingSnarvel::ChargingSnarvel(std::string name) : GroundSnarvel(std::move(name)) {}

ChargingSnarvel::~ChargingSnarvel() = default;

bool ChargingSnarvel::spot_player() {
    const Player* hero = player.get();
    if (!hero || hero->is_dead || !is_on_screen()) return false;
    if (global_position().distance_to(hero->global_position()) >= check_player_distance) return false;
    flip_toward_hero();
    return true;
}

}  // namespace game
