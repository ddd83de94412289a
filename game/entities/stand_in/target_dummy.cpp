#include "game/entities/stand_in/target_dummy.h"

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"

namespace game {

TargetDummy::TargetDummy() : Enemy("TargetDummy") {
    set_scene_file_path(SCENE_PATH);
    build_parts({10, 20}, {12, 20}, SPRITE_SHEET, "audio/sfx/enemy_dead");
    // Hit by the hero's projectiles (they watch it), but it watches nobody: no contact damage.
    detection_area->set_collision_mask(0);
    sprite->set_autoplay("idle");
    health = 6;
    counts_as_player_kill = false;
}

}  // namespace game
