/*
 * Defines Weapon's constructor and destructor out of line, with audio_stream.h included.
 */
#include "game/entities/player/weapons/weapon.h"

#include "engine/audio/audio_stream.h"

namespace game {

Weapon::Weapon() = default;

Weapon::~Weapon() = default;

}  // namespace game
