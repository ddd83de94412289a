#pragma once

#include <memory>
#include <string>

#include "engine/render/node2d.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// A barrel standing in a room, not an enemy: the first time an area its trigger admits (the
// hero's) touches it while it is on screen, it lets a mouse out into the room that the camera
// shows or, one time in ten, leaves a small health pickup. Then it is spent until its room
// is rebuilt.
class Barrel : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/mouse_in_barrel/barrel";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/barrel";
    // The pickup a barrel leaves instead of a mouse.
    static constexpr const char* SMALL_HEAL_SCENE = "entities/pickable/small_health_pack/small_health_pack";
    // The chance that a release is the pickup rather than the mouse.
    static constexpr double HEAL_CHANCE = 0.1;

    explicit Barrel(std::string name = "Barrel");
    ~Barrel() override;

    // Exported tunables: the scenes it releases.
    std::string small_heal = SMALL_HEAL_SCENE;
    std::string mouse;
    std::shared_ptr<const engine::AudioStream> spawn_sound;

    // Links.
    engine::Area2D* detect_area = nullptr;
    engine::VisibleOnScreenNotifier2D* visible_on_screen = nullptr;
    engine::Node2D* spawn_point = nullptr;
    engine::AnimatedSprite2D* sprite = nullptr;

    // Set by the release; a spent barrel never releases again.
    bool is_spawned = false;

    bool is_on_screen() const;
    // What a touch does: nothing when spent or off screen, else the release.
    void release();

protected:
    void _ready() override;

private:
    void place_heal();
    void place_mouse();
};

}  // namespace game
