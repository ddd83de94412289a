#include "game/global/camera_manager.h"

#include "engine/scene/virtual_camera_2d.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"

namespace game {

namespace {
CameraManager* the_register = nullptr;
}

CameraManager::CameraManager() : engine::Node("CameraManager") { the_register = this; }

CameraManager::~CameraManager() {
    if (the_register == this) the_register = nullptr;
}

CameraManager* CameraManager::instance() { return the_register; }

void CameraManager::_ready() {
    auto* bus = EventBus::instance();
    if (!bus) return;
    bus->level_on_level_unloaded.connect(this, [this] { level_unloading_ = true; });
    bus->on_game_ready.connect(this, [this] { level_unloading_ = false; });
}

bool CameraManager::can_camera_shake() const {
    if (level_unloading_ || !current_camera) return false;
    const HeroView view = hero_view ? hero_view() : HeroView{};
    return view.hero && view.hero->is_in_group(GameNames::GROUP_PLAYER) && view.camera;
}

}  // namespace game
