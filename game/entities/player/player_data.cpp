#include "game/entities/player/player_data.h"

namespace game {

PlayerData::PlayerData() = default;

}  // namespace game
