/*
 * Plays the splash animation of the water sheet as soon as it is ready, and the end of that
 * animation queues the node for deletion.
 */
#include "game/entities/world/environment/water/water_splash.h"

#include "engine/render/assets.h"
#include "game/entities/world/environment/water/water_sheet.h"

namespace game {

WaterSplash::WaterSplash() : engine::AnimatedSprite2D("WaterSplash") { set_scene_file_path(SCENE_PATH); }

void WaterSplash::_ready() {
    set_sprite_frames(engine::Assets::sprite_frames(WATER_SHEET));
    animation_finished.connect(this, [this] { queue_free(); });
    play(WATER_SPLASH_ANIMATION);
}

}  // namespace game
