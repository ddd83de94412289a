#pragma once

#include <functional>

#include "engine/core/node.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"
#include "game/global/service.h"

namespace engine {
class VirtualCamera2D;
}

namespace game {

// Which room camera and which room have the view now, which had it before the last hand-over,
// and whether a camera shake may start. The camera zones, boss arenas and the hero's dead
// states write it; the room controller and everything that shakes the camera read it. Fields
// are not cleared on a level unload: readers get null once their objects are freed.
class CameraManager : public engine::Node, public Service<CameraManager> {
public:
    // The hero as the shake gate sees him: his node (the PlayerInstance slot) and his own camera.
    struct HeroView {
        engine::Node* hero = nullptr;
        engine::Node* camera = nullptr;
    };

    CameraManager();
    ~CameraManager() override;

    engine::WeakRef<engine::VirtualCamera2D> current_camera;
    engine::WeakRef<engine::VirtualCamera2D> previous_camera;
    // The rooms whose cameras these are (room nodes; any node until rooms have a class).
    engine::WeakRef<engine::Node> current_room;
    engine::WeakRef<engine::Node> previous_room;
    // World positions of the rooms' camera-zone shapes.
    engine::Vec2 current_room_center;
    engine::Vec2 previous_room_center;

    // How the gate finds the hero; the hero's body installs it. Unset: there is no hero.
    std::function<HeroView()> hero_view;

    // False while a level unloads (until the game is ready again), without a live room
    // camera, without a live hero in the group "player", or without the hero's own camera.
    bool can_camera_shake() const;
    bool is_level_unloading() const { return level_unloading_; }

protected:
    void _ready() override;

private:
    bool level_unloading_ = false;
};

}  // namespace game
