/*
 * Holds a flag from the level-unloaded signal until the game-ready signal and weighs it with the
 * room camera and the hero to answer whether a shake may start.
 */
#include "game/global/camera_manager.h"

#include "engine/scene/virtual_camera_2d.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"

namespace game {

CameraManager::CameraManager() : engine::Node("CameraManager") {}

CameraManager::~CameraManager() = default;

void CameraManager::_ready() {
    EventBus& bus = EventBus::get();
    bus.level_on_level_unloaded.connect(this, [this] { level_unloading_ = true; });
    bus.on_game_ready.connect(this, [this] { level_unloading_ = false; });
}

bool CameraManager::can_camera_shake() const {
    if (level_unloading_ || !current_camera) return false;
    const HeroView view = hero_view ? hero_view() : HeroView{};
    // The null test on the hero must stay first, since the group check is called through that
    // pointer.
    return view.hero && view.hero->is_in_group(GameNames::GROUP_PLAYER) && view.camera;
}

}  // namespace game
